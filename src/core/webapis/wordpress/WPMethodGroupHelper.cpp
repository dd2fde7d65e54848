/*
 * Turns raw XML-RPC replies into typed records. The constructor registers each parser under a
 * name, and a request names the one to use. List parsers built on eachElement() run an element
 * parser over the entries, and element parsers create a fresh record and copy reply members into
 * it by name. The parsers keep no state, and the registered lambdas wrap their results in a
 * QVariant so that all fit one signature.
 */
#include "core/webapis/wordpress/WPMethodGroupHelper.h"

namespace webapis::wordpress {

namespace {

// Copies the reply's members `from` into the record's fields `to`.
void copyMembers(WPStruct &record, const QVariant &reply,
                 std::initializer_list<std::pair<const char *, const char *>> map)
{
    // A reply that is not a struct gives an empty map, so the record keeps its fresh values.
    const QVariantMap members = reply.toMap();
    for (const auto &[from, to] : map) {
        const auto found = members.constFind(QLatin1String(from));
        // An absent member is skipped rather than assigned as an empty value, which could
        // overwrite the field's default.
        if (found != members.constEnd())
            record.assign(QLatin1String(to), *found);
    }
}

// Copies every member named like one of `fields`.
void copySameNames(WPStruct &record, const QVariant &reply, const QStringList &fields)
{
    // Only the listed names are looked up, so further members of the reply are ignored.
    const QVariantMap members = reply.toMap();
    for (const QString &field : fields) {
        const auto found = members.constFind(field);
        if (found != members.constEnd())
            record.assign(field, *found);
    }
}

// Applies `parseElement` to each entry in order. Entries are not filtered: with the parsers below,
// three entries of which the second is a plain string give three records, the second with fresh
// values.
template <class T> QList<T> eachElement(const QVariant &reply, T (*parseElement)(const QVariant &))
{
    QList<T> records;
    // Tested by exact type, because toList() would also convert some other types, such as a string
    // list.
    if (reply.typeId() != QMetaType::QVariantList)
        return records;
    for (const QVariant &element : reply.toList())
        records.append(parseElement(element));
    return records;
}

// Wraps each record on its own, so the result is a QVariantList whose elements can be read with
// value<T>(), not a QVariant around a QList<T>.
template <class T> QVariant asList(const QList<T> &records)
{
    QVariantList list;
    for (const T &record : records)
        list.append(QVariant::fromValue(record));
    return list;
}

} // namespace

// Names are matched as text, so one registration can serve several constants: "parsePages" covers
// both PARSE_PAGES and PARSE_PAGE_LIST, and "returnStruct" covers NEW_PAGE and DELETE_PAGE among
// others. A constant with new text needs an entry here, or its replies stay unparsed.
WPMethodGroupHelper::WPMethodGroupHelper()
{
    registerRecordTypes();
    addParseFunction(QStringLiteral("returnStruct"), &returnStruct);
    addParseFunction(PARSE_USERS_BLOGS, [](const QVariant &r) { return asList(parseUsersBlogs(r)); });
    addParseFunction(PARSE_USERS_LOGIN, [](const QVariant &r) { return QVariant(parseUsersLogin(r)); });
    addParseFunction(QStringLiteral("parseBlog"),
                     [](const QVariant &r) { return QVariant::fromValue(parseBlog(r)); });
    addParseFunction(PARSE_PAGES, [](const QVariant &r) { return asList(parsePages(r)); });
    addParseFunction(PARSE_PAGE, [](const QVariant &r) { return QVariant::fromValue(parsePage(r)); });
    addParseFunction(QStringLiteral("parseCustomFields"),
                     [](const QVariant &r) { return asList(parseCustomFields(r)); });
    addParseFunction(QStringLiteral("parseCustomField"),
                     [](const QVariant &r) { return QVariant::fromValue(parseCustomField(r)); });
    addParseFunction(PARSE_CATEGORIES, [](const QVariant &r) { return asList(parseCategories(r)); });
    addParseFunction(QStringLiteral("parseCategory"),
                     [](const QVariant &r) { return QVariant::fromValue(parseCategory(r)); });
    addParseFunction(PARSE_SUGGESTED_CATEGORIES,
                     [](const QVariant &r) { return asList(parseSuggestedCategories(r)); });
    addParseFunction(QStringLiteral("parseSuggestedCategory"),
                     [](const QVariant &r) { return QVariant::fromValue(parseSuggestedCategory(r)); });
    // Serves getRecentPostTitles() too, whose constant holds the same text.
    addParseFunction(PARSE_RECENT_POSTS, [](const QVariant &r) { return asList(parsePosts(r)); });
    addParseFunction(PARSE_POST, [](const QVariant &r) { return QVariant::fromValue(parsePost(r)); });
    addParseFunction(PARSE_TAGS, [](const QVariant &r) { return asList(parseTags(r)); });
    addParseFunction(QStringLiteral("parseTag"),
                     [](const QVariant &r) { return QVariant::fromValue(parseTag(r)); });
    addParseFunction(PARSE_COMMENT_COUNT,
                     [](const QVariant &r) { return QVariant::fromValue(parseCommentCount(r)); });
    addParseFunction(PARSE_COMMENTS, [](const QVariant &r) { return asList(parseComments(r)); });
    addParseFunction(PARSE_COMMENT, [](const QVariant &r) { return QVariant::fromValue(parseComment(r)); });
    addParseFunction(PARSE_AUTHORS, [](const QVariant &r) { return asList(parseAuthors(r)); });
    addParseFunction(QStringLiteral("parseAuthor"),
                     [](const QVariant &r) { return QVariant::fromValue(parseAuthor(r)); });
}

QList<Blog> WPMethodGroupHelper::parseUsersBlogs(const QVariant &reply)
{
    return eachElement(reply, &parseBlog);
}

QVariantList WPMethodGroupHelper::parseUsersLogin(const QVariant &)
{
    return {};
}

// Most of the reply's names differ from the field names, hence the pairs: a `blogid` of 5 ends up
// in `blog_id`.
Blog WPMethodGroupHelper::parseBlog(const QVariant &reply)
{
    Blog blog;
    copyMembers(blog, reply,
                {{"isAdmin", "is_admin"},
                 {"url", "url"},
                 {"blogid", "blog_id"},
                 {"blogName", "blog_name"},
                 {"xmlrpc", "xmlrpc_url"}});
    return blog;
}

QList<Page> WPMethodGroupHelper::parsePages(const QVariant &reply)
{
    return eachElement(reply, &parsePage);
}

Page WPMethodGroupHelper::parsePage(const QVariant &reply)
{
    Page page;
    QStringList fields = page.declaredFieldNames();
    // A list of structs needs its own parser to become CustomField records, so the plain copy
    // leaves this name out.
    fields.removeAll(QStringLiteral("custom_fields"));
    copySameNames(page, reply, fields);
    // Assigned in any case: a reply without the member yields an invalid QVariant and from it an
    // empty list, so the optional is set though empty. `categories`, by contrast, stays unset when
    // the reply has none.
    page.custom_fields = parseCustomFields(reply.toMap().value(QStringLiteral("custom_fields")));
    return page;
}

QList<CustomField> WPMethodGroupHelper::parseCustomFields(const QVariant &reply)
{
    return eachElement(reply, &parseCustomField);
}

CustomField WPMethodGroupHelper::parseCustomField(const QVariant &reply)
{
    CustomField field;
    copySameNames(field, reply, field.declaredFieldNames());
    return field;
}

QList<Category> WPMethodGroupHelper::parseCategories(const QVariant &reply)
{
    return eachElement(reply, &parseCategory);
}

Category WPMethodGroupHelper::parseCategory(const QVariant &reply)
{
    Category category;
    // These six names are copied and no others; a further field of Category would keep its fresh
    // value.
    copySameNames(category, reply,
                  {QStringLiteral("htmlUrl"), QStringLiteral("description"), QStringLiteral("rssUrl"),
                   QStringLiteral("categoryId"), QStringLiteral("categoryName"), QStringLiteral("slug")});
    return category;
}

QList<Category> WPMethodGroupHelper::parseSuggestedCategories(const QVariant &reply)
{
    return eachElement(reply, &parseSuggestedCategory);
}

// Fills only the id and the name, from members spelled with underscores: `category_id` goes to
// `categoryId`.
Category WPMethodGroupHelper::parseSuggestedCategory(const QVariant &reply)
{
    Category category;
    copyMembers(category, reply, {{"category_id", "categoryId"}, {"category_name", "categoryName"}});
    return category;
}

QList<Post> WPMethodGroupHelper::parsePosts(const QVariant &reply)
{
    return eachElement(reply, &parsePost);
}

Post WPMethodGroupHelper::parsePost(const QVariant &reply)
{
    Post post;
    copySameNames(post, reply, post.declaredFieldNames());
    return post;
}

QList<Tag> WPMethodGroupHelper::parseTags(const QVariant &reply)
{
    return eachElement(reply, &parseTag);
}

Tag WPMethodGroupHelper::parseTag(const QVariant &reply)
{
    Tag tag;
    copySameNames(tag, reply, tag.declaredFieldNames());
    return tag;
}

// Expects one struct; a list reply gives a record with fresh values.
CommentCount WPMethodGroupHelper::parseCommentCount(const QVariant &reply)
{
    CommentCount count;
    copySameNames(count, reply, count.declaredFieldNames());
    return count;
}

QList<Comment> WPMethodGroupHelper::parseComments(const QVariant &reply)
{
    return eachElement(reply, &parseComment);
}

Comment WPMethodGroupHelper::parseComment(const QVariant &reply)
{
    Comment comment;
    QStringList fields = comment.declaredFieldNames();
    // With this name taken out, the field keeps its fresh value even when the reply carries the
    // member.
    fields.removeAll(QStringLiteral("comment_parent"));
    copySameNames(comment, reply, fields);
    return comment;
}

QList<Author> WPMethodGroupHelper::parseAuthors(const QVariant &reply)
{
    return eachElement(reply, &parseAuthor);
}

Author WPMethodGroupHelper::parseAuthor(const QVariant &reply)
{
    Author author;
    copySameNames(author, reply, author.declaredFieldNames());
    return author;
}

} // namespace webapis::wordpress
