#pragma once

#include "core/webapis/MethodGroupHelper.h"
#include "core/webapis/wordpress/Author.h"
#include "core/webapis/wordpress/Blog.h"
#include "core/webapis/wordpress/Category.h"
#include "core/webapis/wordpress/Comment.h"
#include "core/webapis/wordpress/CommentCount.h"
#include "core/webapis/wordpress/CustomField.h"
#include "core/webapis/wordpress/Page.h"
#include "core/webapis/wordpress/Post.h"
#include "core/webapis/wordpress/Tag.h"

namespace webapis::wordpress {

// The blog replies' parse functions. A list parser makes one record per element of the reply
// list, in order (a reply that is not a list gives an empty list); an element parser copies
// members of a reply struct into a fresh record, each converted to its field's type, and a
// member that is missing or does not convert leaves the field's fresh value.
class WPMethodGroupHelper : public MethodGroupHelper
{
public:
    static inline const QString PARSE_USERS_BLOGS = QStringLiteral("parseUsersBlogs");
    static inline const QString PARSE_USERS_LOGIN = QStringLiteral("parseUsersLogin");
    static inline const QString PARSE_PAGE_LIST = QStringLiteral("parsePages");
    static inline const QString PARSE_PAGES = QStringLiteral("parsePages");
    static inline const QString PARSE_PAGE = QStringLiteral("parsePage");
    static inline const QString DELETE_PAGE = QStringLiteral("returnStruct");
    static inline const QString NEW_PAGE = QStringLiteral("returnStruct");
    static inline const QString NEW_POST = QStringLiteral("returnStruct");
    static inline const QString PARSE_RECENT_POSTS = QStringLiteral("parsePosts");
    static inline const QString PARSE_RECENT_POST_TITLES = QStringLiteral("parsePosts");
    // No parse function has this name; parse() returns such replies unchanged.
    static inline const QString EDIT_POST = QStringLiteral("editPost");
    static inline const QString PARSE_POST = QStringLiteral("parsePost");
    static inline const QString NEW_CATEGORY = QStringLiteral("returnStruct");
    static inline const QString DELETE_CATEGORY = QStringLiteral("returnStruct");
    static inline const QString PARSE_POST_CATEGORIES = QStringLiteral("parseCategories");
    static inline const QString PARSE_CATEGORIES = QStringLiteral("parseCategories");
    static inline const QString PARSE_SUGGESTED_CATEGORIES = QStringLiteral("parseSuggestedCategories");
    static inline const QString SET_POST_CATEGORIES = QStringLiteral("returnStruct");
    static inline const QString PARSE_TAGS = QStringLiteral("parseTags");
    static inline const QString PARSE_COMMENT_COUNT = QStringLiteral("parseCommentCount");
    static inline const QString PARSE_COMMENTS = QStringLiteral("parseComments");
    static inline const QString PARSE_COMMENT = QStringLiteral("parseComment");
    static inline const QString EDIT_COMMENT = QStringLiteral("returnStruct");
    static inline const QString DELETE_COMMENT = QStringLiteral("returnStruct");
    static inline const QString NEW_COMMENT = QStringLiteral("returnStruct");
    static inline const QString PARSE_AUTHORS = QStringLiteral("parseAuthors");

    WPMethodGroupHelper();

    static QVariant returnStruct(const QVariant &reply) { return reply; }
    static QList<Blog> parseUsersBlogs(const QVariant &reply);
    // An empty list, whatever the reply.
    static QVariantList parseUsersLogin(const QVariant &reply);
    static Blog parseBlog(const QVariant &reply);
    static QList<Page> parsePages(const QVariant &reply);
    static Page parsePage(const QVariant &reply);
    static QList<CustomField> parseCustomFields(const QVariant &reply);
    static CustomField parseCustomField(const QVariant &reply);
    static QList<Category> parseCategories(const QVariant &reply);
    static Category parseCategory(const QVariant &reply);
    static QList<Category> parseSuggestedCategories(const QVariant &reply);
    static Category parseSuggestedCategory(const QVariant &reply);
    static QList<Post> parsePosts(const QVariant &reply);
    static Post parsePost(const QVariant &reply);
    static QList<Tag> parseTags(const QVariant &reply);
    static Tag parseTag(const QVariant &reply);
    static CommentCount parseCommentCount(const QVariant &reply);
    static QList<Comment> parseComments(const QVariant &reply);
    static Comment parseComment(const QVariant &reply);
    static QList<Author> parseAuthors(const QVariant &reply);
    static Author parseAuthor(const QVariant &reply);
};

} // namespace webapis::wordpress
