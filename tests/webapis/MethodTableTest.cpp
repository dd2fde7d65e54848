// Every operation of the seven groups, sent to Python's XML-RPC server: the method and the
// parameters as the server decoded them, the parse function and event type the request carries,
// and the login object the reply becomes.
#include "BlogPeerFixture.h"

#include "core/webapis/wordpress/Authors.h"
#include "core/webapis/wordpress/Blogs.h"
#include "core/webapis/wordpress/Categories.h"
#include "core/webapis/wordpress/Comments.h"
#include "core/webapis/wordpress/Pages.h"
#include "core/webapis/wordpress/Posts.h"
#include "core/webapis/wordpress/Tags.h"
#include "core/webapis/wordpress/WPServiceRequest.h"

#include <QJsonDocument>
#include <QTimeZone>

#include <functional>

namespace {

using namespace webapis::wordpress;
using blogtest::BlogPeerTest;

// The zone is fixed to UTC so that the expected date strings do not change with the machine's own
// zone.
QDateTime utc(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc());
}

// Sets three fields only. The others keep their defaults, which categoryJson has to spell out,
// such as an id of 0 and empty strings.
Category rivers()
{
    Category category;
    category.categoryName = QStringLiteral("Rivers");
    category.slug = QStringLiteral("rivers");
    category.parentId = 2;
    return category;
}

// The content holds "&", "<" and ">", which XML must escape. Since the server's decoded value is
// compared, they have to arrive as the same plain characters.
Comment remark()
{
    Comment comment;
    comment.content = QStringLiteral("Clear notes & <good> diagrams");
    comment.author = QStringLiteral("Ann");
    comment.date_created_gmt = utc(2024, 3, 1, 9, 30);
    return comment;
}

// Covers nested values: a list of strings, and a list holding one struct with fields of its own.
// Both dates are left unset and are expected as empty strings.
Page coasts()
{
    Page page;
    page.title = QStringLiteral("Coasts");
    page.userid = 3;
    page.categories = QVariantList{QStringLiteral("Physical")};
    CustomField level;
    level.id = 1;
    level.key = QStringLiteral("level");
    level.value = QStringLiteral("GCSE");
    page.custom_fields = QList<CustomField>{level};
    return page;
}

// Month, day, hour and minute are all different numbers, 5, 6, 7 and 8, so any two of them swapped
// would show in the result.
Post floods()
{
    Post post;
    post.title = QStringLiteral("Floods");
    post.dateCreated = utc(2024, 5, 6, 7, 8);
    post.mt_allow_comments = 1;
    return post;
}

// These texts must name every member that is sent, defaults included, because whole objects are
// compared and one extra or absent key fails the row. The order of the keys does not matter, as
// JSON objects compare by key. A field added to one of the structs and sent needs adding here too.
const char *categoryJson = R"({"categoryId": 0, "categoryName": "Rivers", "description": "", "htmlUrl": "",
    "isPrimary": false, "name": "", "parentId": 2, "rssUrl": "", "slug": "rivers"})";

// The server's record gives a date as an object with a "dateTime" member, which tells a real
// XML-RPC date from a string that merely looks like one. Here 1 March 2024, 09:30 becomes
// 20240301T09:30:00.
const char *commentJson = R"({"author": "Ann", "author_email": "", "author_ip": "", "author_url": "",
    "comment_id": "", "comment_parent": 0, "content": "Clear notes & <good> diagrams",
    "date_created_gmt": {"dateTime": "20240301T09:30:00"}, "link": "", "parent": "", "post_id": "",
    "post_title": "", "status": "", "user_id": ""})";

const char *pageJson =
    R"({"categories": ["Physical"], "custom_fields": [{"id": 1, "key": "level", "value": "GCSE"}],
    "dateCreated": "", "date_created_gmt": "", "description": "", "excerpt": "", "link": "",
    "mt_allow_comments": 0, "mt_allow_pings": 0, "page_id": 0, "page_status": "", "permaLink": "",
    "text_more": "", "title": "Coasts", "userid": 3, "wp_author": "", "wp_author_display_name": "",
    "wp_author_id": "", "wp_page_order": "", "wp_page_parent_id": "", "wp_page_parent_title": "",
    "wp_password": "", "wp_slug": ""})";

// Whole numbers and strings are kept apart: the unset postid is 0 while the unset userid is an
// empty string, unlike the page above, whose userid is a number.
const char *postJson = R"({"dateCreated": {"dateTime": "20240506T07:08:00"}, "description": "", "link": "",
    "mt_allow_comments": 1, "mt_allow_pings": 0, "mt_convert_breaks": "", "mt_excerpt": "", "mt_keywords": "",
    "mt_text_more": "", "permaLink": "", "postid": 0, "title": "Floods", "userid": ""})";

// "$C", "$M", "$P" and "$S" in a row's parameters stand for the category, comment, page and post
// structs above; the service's blog id is 5, its account "student" / "pa55word".
QJsonArray expand(const char *params)
{
    // The quotes around a placeholder are replaced with it, so an object takes its place and not a
    // string: [5, "student", "pa55word", "$C"] becomes an array of four whose last element is the
    // category object.
    QString text = QString::fromUtf8(params);
    text.replace(QStringLiteral("\"$C\""), QString::fromUtf8(categoryJson))
        .replace(QStringLiteral("\"$M\""), QString::fromUtf8(commentJson))
        .replace(QStringLiteral("\"$P\""), QString::fromUtf8(pageJson))
        .replace(QStringLiteral("\"$S\""), QString::fromUtf8(postJson));
    QJsonParseError error;
    const QJsonArray array = QJsonDocument::fromJson(text.toUtf8(), &error).array();
    // A mistake in a row's text would otherwise appear only as an empty array that matches
    // nothing; this names the parse error and the row's text. EXPECT is used because gtest's
    // ASSERT macros cannot return from a function that has a result.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << " in " << params;
    return array;
}

// One operation and all that is expected of it. `params` is JSON text with placeholders, passed
// through expand() only when the test runs. `operation` is given the service after its blog id has
// been set, and must start exactly one request.
struct MethodRow {
    const char *name;
    std::function<void(WPService &)> operation;
    const char *method;
    const char *params;
    const char *parseFunction;
    const char *eventType;
};

class MethodTableTest : public BlogPeerTest, public ::testing::WithParamInterface<MethodRow>
{
};

// Follows one call from start to end: the operation creates a request, the server records what it
// decoded, and the reply returns as an announcement. The request is examined before the wait and
// the server's record after it, as the call has to reach the server first.
TEST_P(MethodTableTest, SendsTheRowsCallAndAnnouncesItsReply)
{
    // makeService attaches the listeners, so it has to come before the operation or its
    // announcement could be missed. The blog id is also set beforehand, for it is the leading 5 in
    // many of the rows.
    WPService &blog = makeService();
    blog.setBlogId(5);
    const MethodRow &row = GetParam();
    row.operation(blog);

    // The request is made at once and carries the row's parse function and event type.
    const QList<WPServiceRequest *> requests = blog.findChildren<WPServiceRequest *>();
    // Requests are found as QObject children of the service. The ASSERT stops the test here if
    // there is none, before requests[0] is read.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0]->callMethod(), QString::fromLatin1(row.method));
    EXPECT_EQ(requests[0]->parseFunction(), QString::fromLatin1(row.parseFunction));
    EXPECT_EQ(requests[0]->eventType(), QString::fromLatin1(row.eventType));

    // Gives up after ten seconds, and the ASSERT then ends the test so that announced[0] is not
    // read from an empty list.
    ASSERT_TRUE(waitForAnnouncements(1));
    EXPECT_EQ(methodsSeen(), QStringList{QString::fromLatin1(row.method)});
    // paramsOf gives an empty array unless the method was called exactly once, so a repeated call
    // fails the comparison below, whose message prints what the server received.
    const QJsonArray params = paramsOf(QString::fromLatin1(row.method));
    EXPECT_EQ(params, expand(row.params)) << QJsonDocument(params).toJson().toStdString();

    // The wait ends at one announcement or more; this makes it exactly one.
    ASSERT_EQ(announced.size(), 1);
    // Whatever the operation, its reply arrives as a login object through the users-blogs event
    // and not as a "connected" announcement. This holds for every row, even those whose request
    // carries another event type.
    EXPECT_FALSE(announced[0].connected);
    EXPECT_TRUE(announced[0].login.success());
    EXPECT_EQ(announced[0].login.user().accountLevel(), QStringLiteral("subscriber"));
    // The service must be idle again once the reply has been announced.
    EXPECT_FALSE(blog.connecting());
}

// Where the ids go differs from method to method, and the rows pin it down. Most calls start with
// the blog id 5 and then the account; getPage and editPage put the page id between the two, while
// deletePage puts it last. Calls on an existing post start with the post id and send no blog id.
// The rows with "default" in their names fix what is sent when arguments are left out: 5
// suggestions, 10 comments from offset 0 with an empty status, and 10 recent posts. gtest needs
// each row's name to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Operations, MethodTableTest,
    ::testing::Values(
        MethodRow{"getUsersBlogs", [](WPService &s) { s.blogs()->getUsersBlogs(); }, "extapi.callWpMethod",
                  R"(["siteadmin", "Adm1nPa55", "username_exists", ["student"]])", "", ""},
        MethodRow{"getCategories", [](WPService &s) { s.categories()->getCategories(); }, "wp.getCategories",
                  R"([5, "student", "pa55word"])", "parseCategories", "WPServiceEventGetCategories"},
        MethodRow{"getPostCategories", [](WPService &s) { s.categories()->getPostCategories(17); },
                  "mt.getPostCategories", R"([17, "student", "pa55word"])", "parseCategories",
                  "WPServiceEventGetRecentPostCategories"},
        MethodRow{"setPostCategories",
                  [](WPService &s) {
                      // The braces make a list of one struct, so the expected parameter is an
                      // array with one object in it. The id is given as text and must arrive as
                      // "4", not be turned into a number.
                      s.categories()->setPostCategories(
                          17, {QVariantMap{{QStringLiteral("categoryId"), QStringLiteral("4")}}});
                  },
                  "mt.setPostCategories", R"([17, "student", "pa55word", [{"categoryId": "4"}]])",
                  "returnStruct", "WPServiceEventSetPostCategories"},
        MethodRow{"newCategory", [](WPService &s) { s.categories()->newCategory(rivers()); },
                  "wp.newCategory", R"([5, "student", "pa55word", "$C"])", "returnStruct",
                  "WPServiceEventNewCategory"},
        MethodRow{"deleteCategory", [](WPService &s) { s.categories()->deleteCategory(9); },
                  "wp.deleteCategory", R"([5, "student", "pa55word", 9])", "returnStruct",
                  "WPServiceEventDeleteCategory"},
        MethodRow{"suggestCategories_default_most",
                  [](WPService &s) { s.categories()->suggestCategories(QStringLiteral("riv")); },
                  "wp.suggestCategories", R"([5, "student", "pa55word", "riv", 5])",
                  "parseSuggestedCategories", "WPServiceEventSuggestCategories"},
        MethodRow{"suggestCategories",
                  [](WPService &s) { s.categories()->suggestCategories(QStringLiteral("co"), 2); },
                  "wp.suggestCategories", R"([5, "student", "pa55word", "co", 2])",
                  "parseSuggestedCategories", "WPServiceEventSuggestCategories"},
        MethodRow{"newComment", [](WPService &s) { s.comments()->newComment(12, remark()); }, "wp.newComment",
                  R"([5, "student", "pa55word", 12, "$M"])", "returnStruct", "WPServiceEventNewComment"},
        MethodRow{"editComment", [](WPService &s) { s.comments()->editComment(40, remark()); },
                  "wp.editComment", R"([5, "student", "pa55word", 40, "$M"])", "returnStruct",
                  "WPServiceEventEditComment"},
        MethodRow{"deleteComment", [](WPService &s) { s.comments()->deleteComment(40); }, "wp.deleteComment",
                  R"([5, "student", "pa55word", 40])", "returnStruct", "WPServiceEventDeleteComment"},
        MethodRow{"getComment", [](WPService &s) { s.comments()->getComment(40); }, "wp.getComment",
                  R"([5, "student", "pa55word", 40])", "parseComment", "WPServiceEventGetComment"},
        MethodRow{"getComments_defaults", [](WPService &s) { s.comments()->getComments(12); },
                  "wp.getComments",
                  R"([5, "student", "pa55word", {"postId": 12, "status": "", "offset": 0, "number": 10}])",
                  "parseComments", "WPServiceEventGetComments"},
        MethodRow{
            "getComments",
            [](WPService &s) { s.comments()->getComments(12, QStringLiteral("approve"), 20, 5); },
            "wp.getComments",
            R"([5, "student", "pa55word", {"postId": 12, "status": "approve", "offset": 20, "number": 5}])",
            "parseComments", "WPServiceEventGetComments"},
        MethodRow{"getPageList", [](WPService &s) { s.pages()->getPageList(); }, "wp.getPageList",
                  R"([5, "student", "pa55word"])", "parsePages", "WPServiceEventGetPageList"},
        MethodRow{"getPages", [](WPService &s) { s.pages()->getPages(); }, "wp.getPages",
                  R"([5, "student", "pa55word"])", "parsePages", "WPServiceEventGetPages"},
        MethodRow{"getPage", [](WPService &s) { s.pages()->getPage(8); }, "wp.getPage",
                  R"([5, 8, "student", "pa55word"])", "parsePage", "WPServiceEventGetPage"},
        MethodRow{"newPage", [](WPService &s) { s.pages()->newPage(coasts(), true); }, "wp.newPage",
                  R"([5, "student", "pa55word", "$P", true])", "returnStruct", "WPServiceEventNewPage"},
        MethodRow{"editPage", [](WPService &s) { s.pages()->editPage(8, coasts(), false); }, "wp.editPage",
                  R"([5, 8, "student", "pa55word", "$P", false])", "returnStruct", "WPServiceEventNewPage"},
        MethodRow{"deletePage", [](WPService &s) { s.pages()->deletePage(8); }, "wp.deletePage",
                  R"([5, "student", "pa55word", 8])", "returnStruct", "WPServiceEventDeletePage"},
        MethodRow{"getTags", [](WPService &s) { s.tags()->getTags(); }, "wp.getTags",
                  R"([5, "student", "pa55word"])", "parseTags", "WPServiceEventGetTags"},
        MethodRow{"getAuthors", [](WPService &s) { s.authors()->getAuthors(); }, "wp.getAuthors",
                  R"([5, "student", "pa55word"])", "parseAuthors", "WPServiceEventGetAuthors"},
        MethodRow{"getPost", [](WPService &s) { s.posts()->getPost(21); }, "metaWeblog.getPost",
                  R"([21, "student", "pa55word"])", "parsePost", "WPServiceEventGetPost"},
        MethodRow{"newPost", [](WPService &s) { s.posts()->newPost(floods(), true); }, "metaWeblog.newPost",
                  R"([5, "student", "pa55word", "$S", true])", "returnStruct", "WPServiceEventNewPost"},
        MethodRow{"getRecentPosts_default_count", [](WPService &s) { s.posts()->getRecentPosts(); },
                  "metaWeblog.getRecentPosts", R"([5, "student", "pa55word", 10])", "parsePosts",
                  "WPServiceEventGetRecentPosts"},
        MethodRow{"editPost", [](WPService &s) { s.posts()->editPost(21, floods(), false); },
                  "metaWeblog.editPost", R"([21, "student", "pa55word", "$S", false])", "editPost",
                  "WPServiceEventEditPost"},
        MethodRow{"getRecentPostTitles", [](WPService &s) { s.posts()->getRecentPostTitles(3); },
                  "mt.getRecentPostTitles", R"([5, "student", "pa55word", 3])", "parsePosts",
                  "WPServiceEventGetRecentPostTitles"}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
