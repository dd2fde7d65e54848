// Records, their field enumerator and the reply parsers.
#include "core/webapis/wordpress/WPMethodGroupHelper.h"
#include "model/WPUser.h"
#include "util/Enumerator.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace webapis::wordpress;

// Turns the braced pairs into a map. Insertion overwrites, so of two pairs with the same key the
// later one counts. QVariantMap sorts by key, so the order in which a row lists its pairs has no
// effect on a comparison.
QVariantMap map(std::initializer_list<std::pair<QString, QVariant>> entries)
{
    QVariantMap out;
    for (const auto &[key, value] : entries)
        out.insert(key, value);
    return out;
}

// A parse result with every record in it as its property map.
QVariant plain(const QVariant &value)
{
    // Only an exact QVariantList is opened. Its items go through plain() again, so a list inside a
    // list is converted too, with nesting and order kept.
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList out;
        for (const QVariant &item : value.toList())
            out.append(plain(item));
        return out;
    }
    // A record sits in a QVariant as its own struct type and becomes a map through a registered
    // converter. A value that is a map already skips this branch. The map made here is not walked
    // again, so lists inside a record, such as a page's custom_fields, must already hold plain
    // maps for the rows to match.
    if (value.typeId() != QMetaType::QVariantMap && value.canConvert<QVariantMap>())
        return value.toMap();
    // Maps, texts and numbers come through unchanged, so a parser that hands the reply back can be
    // compared with the reply itself.
    return value;
}

TEST(Records, AFreshBlogsPropertyDataHoldsZeroFalseAndEmptyTexts)
{
    const QVariantMap data = Blog().getPropertyData();
    // The whole map is compared, so a field added to Blog's property data fails here until it is
    // listed.
    EXPECT_EQ(data, map({{QStringLiteral("blog_id"), 0},
                         {QStringLiteral("is_admin"), false},
                         {QStringLiteral("url"), QStringLiteral("")},
                         {QStringLiteral("blog_name"), QStringLiteral("")},
                         {QStringLiteral("xmlrpc_url"), QStringLiteral("")}}));
    // QVariant compares numbers of different types by value, so 0 equals false and the map
    // comparison would accept either for the other. These two checks pin down the stored types.
    EXPECT_EQ(data.value(QStringLiteral("blog_id")).typeId(), QMetaType::Int);
    EXPECT_EQ(data.value(QStringLiteral("is_admin")).typeId(), QMetaType::Bool);
}

// Walks one enumerator to its end, then shows that a second one for the same class reuses the list
// stored for the first.
TEST(Records, TheEnumeratorGivesATagsFieldsInCharacterOrderFromOneStoredList)
{
    // A named object rather than a temporary, because target() is compared with its address below.
    const Tag tag;
    Enumerator names = Enumerator::create(tag);
    QStringList given;
    // next() gives an empty optional when the names run out. The loop tests for that and not for
    // the text, so a name without characters would not end it early.
    while (const std::optional<QString> name = names.next())
        given << *name;
    EXPECT_EQ(given,
              (QStringList{QStringLiteral("count"), QStringLiteral("html_url"), QStringLiteral("name"),
                           QStringLiteral("rss_url"), QStringLiteral("slug"), QStringLiteral("tag_id")}));
    // Asking once more after the end still gives nothing: the enumerator does not start over.
    EXPECT_FALSE(names.next());
    EXPECT_EQ(names.target(), &tag);

    const QString key = QStringLiteral("webapis::wordpress::Tag");
    // The create() call above has filled the store for this class, so the key is expected
    // whichever tests ran before. Stopping here keeps a missing key apart from a list that is not
    // shared, as value() would return a default empty list for it.
    ASSERT_TRUE(Enumerator::descriptions().contains(key));
    const Tag second;
    // isSharedWith compares the storage and not the contents. A newly built list with the same six
    // names would fail, so both sides must be implicitly shared copies of one list.
    EXPECT_TRUE(Enumerator::create(second).keys().isSharedWith(Enumerator::descriptions().value(key)));
}

// An Enumerable made for the sorting test below. Its names all start with "a" and differ from the
// second character on, so that character alone decides their order.
class ThreeNames : public Enumerable
{
public:
    // The store of field names is keyed by qualified class name, so this name must differ from
    // that of any real record, or the two would meet under one key.
    QString qualifiedClassName() const override { return QStringLiteral("test::ThreeNames"); }
    QStringList declaredFieldNames() const override
    {
        // Declared in the exact reverse of the expected order, so an enumerator that merely kept
        // the declaration order would fail.
        return {QStringLiteral("ab"), QStringLiteral("a_b"), QStringLiteral("aB")};
    }
};

TEST(Records, UpperCaseLettersSortBeforeTheUnderscoreAndItBeforeLowerCase)
{
    // Character codes decide: "B" is 66, the underscore 95 and "b" 98, which gives aB, a_b, ab. A
    // sort that ignored case or followed a locale could order them differently.
    EXPECT_EQ(Enumerator::create(ThreeNames()).keys(),
              (QStringList{QStringLiteral("aB"), QStringLiteral("a_b"), QStringLiteral("ab")}));
    // The keys are copied into a list of their own, so they outlive the temporary Page, which is
    // gone at the end of this statement.
    const QStringList pageKeys = Enumerator::create(Page()).keys();
    // An exact count: adding or removing a Page field means changing this number.
    EXPECT_EQ(pageKeys.size(), 23);
    // The names part after "date", where "C" (67) sorts before the underscore (95). The + 1
    // demands that they are direct neighbours. If both were missing, the comparison would be 0
    // against -1 and still fail.
    EXPECT_EQ(pageKeys.indexOf(QStringLiteral("dateCreated")) + 1,
              pageKeys.indexOf(QStringLiteral("date_created_gmt")));
}

TEST(Records, TheDumpListsEveryFieldInNameOrder)
{
    // Only two fields are set, so the dump has to show untouched defaults next to given values.
    Tag tag;
    tag.tag_id = 4;
    tag.name = QStringLiteral("rivers");
    // The header carries the bare class name without its namespaces. Each field follows on a line
    // of its own, indented by three spaces, and the last one ends in a newline too. A text that
    // was never set prints as null, an untouched number as 0.
    EXPECT_EQ(tag.getDump(), QStringLiteral("[object Tag]\n   count:0\n   html_url:null\n   name:rivers\n"
                                            "   rss_url:null\n   slug:null\n   tag_id:4\n"));
}

TEST(Records, ARecordInAVariantConvertsToItsStruct)
{
    // The conversion to a map needs the registered converter; without one, toMap() would return an
    // empty map. Calling it here lets the test pass when it is run alone.
    registerRecordTypes();
    Category category;
    category.categoryId = 3;
    // Going through the variant has to give the same map as asking the record directly, which is
    // what plain() relies on for parse results.
    EXPECT_EQ(QVariant::fromValue(category).toMap(), category.getPropertyData());
}

// One call of the reply parser: the parser's name, the reply it is given and the result it must
// produce.
struct ParseRow {
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // only ASCII letters, digits and underscores.
    const char *name;
    // The name by which parse() picks its parser. With a name that has none, such as editPost, the
    // reply is expected back untouched.
    QString function;
    QVariant reply;
    QVariant expected; // records as their property maps
};

class ParseTest : public ::testing::TestWithParam<ParseRow>
{
};

// Runs once for each row of the Parsers table and goes through the lookup by name, unlike the
// conversion tests further down, which call single parsers directly.
TEST_P(ParseTest, GivesTheRecords)
{
    const WPMethodGroupHelper helper;
    // The result is flattened first because a record in a variant would not compare equal to a
    // property map.
    const QVariant result = plain(helper.parse(GetParam().reply, GetParam().function));
    // Numbers are compared by value here, so a row does not prove that a field has the right
    // numeric type. ConversionTest checks types as well.
    EXPECT_EQ(result, GetParam().expected);
}

// Expected property map of a record: the defaults of T with the given fields replaced. A row
// therefore names just the fields that the parser should fill, and a field changed unexpectedly
// shows up as a difference. A misspelt key would be added as an extra entry and fail the row.
template <class T> QVariantMap fresh(std::initializer_list<std::pair<QString, QVariant>> set = {})
{
    QVariantMap data = T().getPropertyData();
    for (const auto &[key, value] : set)
        data.insert(key, value);
    return data;
}

// Serves as an ordinary struct for parsers that return the reply, and as a reply of the wrong
// shape for parsers that want a list.
const QVariantMap someStruct =
    map({{QStringLiteral("name"), QStringLiteral("x")}, {QStringLiteral("id"), 2}});
// Fixed to UTC so that the moment does not depend on the time zone of the machine running the
// tests.
const QDateTime when(QDate(2024, 1, 2), QTime(3, 4, 5), QTimeZone::utc());

// The list parsers give one record per struct, and an empty list when the reply is not a list. In
// parseUsersBlogs the blogid "1" becomes the number 1 in blog_id, while the second struct, with
// only blogid 7, leaves the other fields fresh. Some members are expected to be ignored: parentId,
// name and isPrimary of a category, and comment_parent of a comment. Ids do not share one type:
// postid "21" turns into 21, userid "2" stays text and comment_id 40 becomes the text "40".
INSTANTIATE_TEST_SUITE_P(
    Parsers, ParseTest,
    ::testing::Values(
        ParseRow{"returnStruct", QStringLiteral("returnStruct"), someStruct, someStruct},
        ParseRow{"editPost_has_no_parser", QStringLiteral("editPost"), someStruct, someStruct},
        ParseRow{"parseUsersLogin_of_a_struct", QStringLiteral("parseUsersLogin"), someStruct,
                 QVariantList{}},
        ParseRow{"parseUsersLogin_of_a_list", QStringLiteral("parseUsersLogin"), QVariantList{someStruct},
                 QVariantList{}},
        ParseRow{"parseUsersBlogs", QStringLiteral("parseUsersBlogs"),
                 QVariantList{map({{QStringLiteral("isAdmin"), true},
                                   {QStringLiteral("url"), QStringLiteral("https://blog.example.invalid/")},
                                   {QStringLiteral("blogid"), QStringLiteral("1")},
                                   {QStringLiteral("blogName"), QStringLiteral("Notes")},
                                   {QStringLiteral("xmlrpc"),
                                    QStringLiteral("https://blog.example.invalid/xmlrpc.php")}}),
                              map({{QStringLiteral("blogid"), 7}})},
                 QVariantList{
                     fresh<Blog>({{QStringLiteral("is_admin"), true},
                                  {QStringLiteral("url"), QStringLiteral("https://blog.example.invalid/")},
                                  {QStringLiteral("blog_id"), 1},
                                  {QStringLiteral("blog_name"), QStringLiteral("Notes")},
                                  {QStringLiteral("xmlrpc_url"),
                                   QStringLiteral("https://blog.example.invalid/xmlrpc.php")}}),
                     fresh<Blog>({{QStringLiteral("blog_id"), 7}})}},
        ParseRow{"list_parser_of_a_struct_is_empty", QStringLiteral("parseTags"), someStruct, QVariantList{}},
        ParseRow{"parseSuggestedCategories", QStringLiteral("parseSuggestedCategories"),
                 QVariantList{map({{QStringLiteral("category_id"), QStringLiteral("4")},
                                   {QStringLiteral("category_name"), QStringLiteral("Rivers")}}),
                              map({{QStringLiteral("category_id"), 6},
                                   {QStringLiteral("category_name"), QStringLiteral("Coasts")},
                                   {QStringLiteral("slug"), QStringLiteral("coasts")}})},
                 QVariantList{fresh<Category>({{QStringLiteral("categoryId"), 4},
                                               {QStringLiteral("categoryName"), QStringLiteral("Rivers")}}),
                              fresh<Category>({{QStringLiteral("categoryId"), 6},
                                               {QStringLiteral("categoryName"), QStringLiteral("Coasts")}})}},
        ParseRow{"parseCategories_leaves_parent_name_and_primary_fresh", QStringLiteral("parseCategories"),
                 QVariantList{map({{QStringLiteral("categoryId"), QStringLiteral("3")},
                                   {QStringLiteral("parentId"), QStringLiteral("1")},
                                   {QStringLiteral("description"), QStringLiteral("Water")},
                                   {QStringLiteral("categoryName"), QStringLiteral("Rivers")},
                                   {QStringLiteral("htmlUrl"), QStringLiteral("h")},
                                   {QStringLiteral("rssUrl"), QStringLiteral("r")},
                                   {QStringLiteral("slug"), QStringLiteral("rivers")},
                                   {QStringLiteral("name"), QStringLiteral("n")},
                                   {QStringLiteral("isPrimary"), true}})},
                 QVariantList{fresh<Category>({{QStringLiteral("categoryId"), 3},
                                               {QStringLiteral("description"), QStringLiteral("Water")},
                                               {QStringLiteral("categoryName"), QStringLiteral("Rivers")},
                                               {QStringLiteral("htmlUrl"), QStringLiteral("h")},
                                               {QStringLiteral("rssUrl"), QStringLiteral("r")},
                                               {QStringLiteral("slug"), QStringLiteral("rivers")}})}},
        ParseRow{"parsePage_without_custom_fields", QStringLiteral("parsePage"),
                 map({{QStringLiteral("title"), QStringLiteral("Coasts")},
                      {QStringLiteral("page_id"), QStringLiteral("8")},
                      {QStringLiteral("dateCreated"), when},
                      {QStringLiteral("categories"), QVariantList{QStringLiteral("Physical")}}}),
                 fresh<Page>({{QStringLiteral("title"), QStringLiteral("Coasts")},
                              {QStringLiteral("page_id"), 8},
                              {QStringLiteral("dateCreated"), when},
                              {QStringLiteral("categories"), QVariantList{QStringLiteral("Physical")}},
                              {QStringLiteral("custom_fields"), QVariantList{}}})},
        ParseRow{
            "parsePages_with_custom_fields", QStringLiteral("parsePages"),
            QVariantList{map({{QStringLiteral("custom_fields"),
                               QVariantList{map({{QStringLiteral("id"), QStringLiteral("5")},
                                                 {QStringLiteral("key"), QStringLiteral("level")},
                                                 {QStringLiteral("value"), 2}})}}})},
            QVariantList{fresh<Page>({{QStringLiteral("custom_fields"),
                                       QVariantList{map({{QStringLiteral("id"), 5},
                                                         {QStringLiteral("key"), QStringLiteral("level")},
                                                         {QStringLiteral("value"), 2}})}}})}},
        ParseRow{"parsePosts", QStringLiteral("parsePosts"),
                 QVariantList{map({{QStringLiteral("postid"), QStringLiteral("21")},
                                   {QStringLiteral("userid"), QStringLiteral("2")},
                                   {QStringLiteral("title"), QStringLiteral("Floods")},
                                   {QStringLiteral("dateCreated"), when},
                                   {QStringLiteral("mt_allow_comments"), 1},
                                   {QStringLiteral("mt_keywords"), QStringLiteral("rain")}})},
                 QVariantList{fresh<Post>({{QStringLiteral("postid"), 21},
                                           {QStringLiteral("userid"), QStringLiteral("2")},
                                           {QStringLiteral("title"), QStringLiteral("Floods")},
                                           {QStringLiteral("dateCreated"), when},
                                           {QStringLiteral("mt_allow_comments"), 1},
                                           {QStringLiteral("mt_keywords"), QStringLiteral("rain")}})}},
        ParseRow{"parseTags", QStringLiteral("parseTags"),
                 QVariantList{map({{QStringLiteral("tag_id"), QStringLiteral("4")},
                                   {QStringLiteral("name"), QStringLiteral("rivers")},
                                   {QStringLiteral("count"), 12},
                                   {QStringLiteral("slug"), QStringLiteral("rivers")},
                                   {QStringLiteral("html_url"), QStringLiteral("h")},
                                   {QStringLiteral("rss_url"), QStringLiteral("r")}})},
                 QVariantList{fresh<Tag>({{QStringLiteral("tag_id"), 4},
                                          {QStringLiteral("name"), QStringLiteral("rivers")},
                                          {QStringLiteral("count"), 12},
                                          {QStringLiteral("slug"), QStringLiteral("rivers")},
                                          {QStringLiteral("html_url"), QStringLiteral("h")},
                                          {QStringLiteral("rss_url"), QStringLiteral("r")}})}},
        ParseRow{"parseCommentCount", QStringLiteral("parseCommentCount"),
                 map({{QStringLiteral("approved"), QStringLiteral("5")},
                      {QStringLiteral("awaiting_moderation"), 1},
                      {QStringLiteral("spam"), 0},
                      {QStringLiteral("total_comments"), 6}}),
                 fresh<CommentCount>({{QStringLiteral("approved"), 5},
                                      {QStringLiteral("awaiting_moderation"), 1},
                                      {QStringLiteral("total_comments"), 6}})},
        ParseRow{"parseComments_leaves_comment_parent_fresh", QStringLiteral("parseComments"),
                 QVariantList{map({{QStringLiteral("comment_id"), 40},
                                   {QStringLiteral("date_created_gmt"), when},
                                   {QStringLiteral("content"), QStringLiteral("Clear")},
                                   {QStringLiteral("author_ip"), QStringLiteral("192.0.2.1")},
                                   {QStringLiteral("comment_parent"), 3}})},
                 QVariantList{fresh<Comment>({{QStringLiteral("comment_id"), QStringLiteral("40")},
                                              {QStringLiteral("date_created_gmt"), when},
                                              {QStringLiteral("content"), QStringLiteral("Clear")},
                                              {QStringLiteral("author_ip"), QStringLiteral("192.0.2.1")}})}},
        ParseRow{
            "parseAuthors", QStringLiteral("parseAuthors"),
            QVariantList{map({{QStringLiteral("user_id"), QStringLiteral("2")},
                              {QStringLiteral("user_login"), QStringLiteral("ann")},
                              {QStringLiteral("display_name"), QStringLiteral("Ann")},
                              {QStringLiteral("user_email"), QStringLiteral("ann@example.invalid")},
                              {QStringLiteral("meta_value"), QStringLiteral("m")}})},
            QVariantList{fresh<Author>({{QStringLiteral("user_id"), 2},
                                        {QStringLiteral("user_login"), QStringLiteral("ann")},
                                        {QStringLiteral("display_name"), QStringLiteral("Ann")},
                                        {QStringLiteral("user_email"), QStringLiteral("ann@example.invalid")},
                                        {QStringLiteral("meta_value"), QStringLiteral("m")}})}}),
    [](const auto &row) { return std::string(row.param.name); });

// One value sent through one field of one parser, to show whether it is converted or refused.
struct ConversionRow {
    const char *name;
    // Holds one of the as... helpers below, which give all records the same shape, a property map,
    // whatever struct the parser returns.
    std::function<QVariantMap(const QVariant &)> parse; // parses a struct {field: value}
    QString field;
    QVariant value;
    // Both its value and its type count. For a refused value this is what the field holds in a
    // fresh record, so a refusal shows as a default and not as an error.
    QVariant expected; // the field in the record's property data
    // Rows that leave this out get a null QString, which the test takes as "same name as the
    // field". The flag rows need it, because is_admin is read from isAdmin.
    QString member;    // the reply member, when it is not named like the field
};

class ConversionTest : public ::testing::TestWithParam<ConversionRow>
{
};

// Sends a struct with a single member, so nothing but the row's value can influence the field
// under test.
TEST_P(ConversionTest, ConvertsOrLeavesTheFreshValue)
{
    const QString member = GetParam().member.isEmpty() ? GetParam().field : GetParam().member;
    const QVariant reply = map({{member, GetParam().value}});
    // Looking up a field that the record lacks gives an invalid variant, which fails the type
    // check below, so a misspelt field name is noticed.
    const QVariant got = GetParam().parse(reply).value(GetParam().field);
    EXPECT_EQ(got, GetParam().expected);
    // Equality alone is too lenient: an integer 1 left in is_admin would equal the expected true.
    // The type shows that a conversion took place.
    EXPECT_EQ(got.typeId(), GetParam().expected.typeId());
}

// Calls the parser for a single struct, not the list parser, so the rows can pass a bare struct.
// Used for the integer and text rows.
QVariantMap asTag(const QVariant &r)
{
    return WPMethodGroupHelper::parseTag(r).getPropertyData();
}
// Used for the flag rows, since is_admin is the boolean field they test.
QVariantMap asBlog(const QVariant &r)
{
    return WPMethodGroupHelper::parseBlog(r).getPropertyData();
}
// Used for the date rows, through date_created_gmt.
QVariantMap asComment(const QVariant &r)
{
    return WPMethodGroupHelper::parseComment(r).getPropertyData();
}
// Used for the list rows. The fields categories and custom_fields react differently to a reply
// that is not a list.
QVariantMap asPage(const QVariant &r)
{
    return WPMethodGroupHelper::parsePage(r).getPropertyData();
}
// Used for the rows about a member that may hold any type of value.
QVariantMap asCustomField(const QVariant &r)
{
    return WPMethodGroupHelper::parseCustomField(r).getPropertyData();
}

// What the rows expect of a text, date, list or free value that was not accepted. It is a QString,
// so the type check wants text even for a date or list field without a value.
const QString empty = QStringLiteral("");

// Integers accept text with spaces around it (" 12 " gives 12) and whole doubles (3.0 gives 3).
// They stay 0 for "12a", for 3.5, for a flag and for 9999999999, which is above the 32-bit limit
// of 2147483647. Flags accept 1 and "true" but not 2. Dates accept the compact form
// 20240102T03:04:05, read as UTC. A text in place of a list leaves categories fresh, whereas
// custom_fields becomes an empty list.
INSTANTIATE_TEST_SUITE_P(
    Fields, ConversionTest,
    ::testing::Values(
        ConversionRow{"integer_from_text", asTag, QStringLiteral("count"), QStringLiteral(" 12 "), 12},
        ConversionRow{"integer_from_bad_text", asTag, QStringLiteral("count"), QStringLiteral("12a"), 0},
        ConversionRow{"integer_from_text_beyond_32_bits", asTag, QStringLiteral("count"),
                      QStringLiteral("9999999999"), 0},
        ConversionRow{"integer_from_whole_double", asTag, QStringLiteral("count"), 3.0, 3},
        ConversionRow{"integer_from_fraction", asTag, QStringLiteral("count"), 3.5, 0},
        ConversionRow{"integer_from_flag", asTag, QStringLiteral("count"), true, 0},
        ConversionRow{"integer_from_nil", asTag, QStringLiteral("count"), QVariant::fromValue(nullptr), 0},
        ConversionRow{"text_from_integer", asTag, QStringLiteral("name"), 5, QStringLiteral("5")},
        ConversionRow{"text_from_struct", asTag, QStringLiteral("name"), QVariantMap{}, empty},
        ConversionRow{"text_from_nil", asTag, QStringLiteral("name"), QVariant::fromValue(nullptr), empty},
        ConversionRow{"flag_from_one", asBlog, QStringLiteral("is_admin"), 1, true,
                      QStringLiteral("isAdmin")},
        ConversionRow{"flag_from_text", asBlog, QStringLiteral("is_admin"), QStringLiteral("true"), true,
                      QStringLiteral("isAdmin")},
        ConversionRow{"flag_from_two", asBlog, QStringLiteral("is_admin"), 2, false,
                      QStringLiteral("isAdmin")},
        ConversionRow{"date_from_date", asComment, QStringLiteral("date_created_gmt"), when, when},
        ConversionRow{"date_from_its_text_form", asComment, QStringLiteral("date_created_gmt"),
                      QStringLiteral("20240102T03:04:05"), when},
        ConversionRow{"date_from_other_text", asComment, QStringLiteral("date_created_gmt"),
                      QStringLiteral("yesterday"), empty},
        ConversionRow{"list_from_text", asPage, QStringLiteral("categories"), QStringLiteral("Physical"),
                      empty},
        ConversionRow{"custom_fields_from_text", asPage, QStringLiteral("custom_fields"), QStringLiteral("x"),
                      QVariantList{}},
        ConversionRow{"any_keeps_a_struct", asCustomField, QStringLiteral("value"), QVariantMap{{empty, 1}},
                      QVariantMap{{empty, 1}}},
        ConversionRow{"any_from_nil", asCustomField, QStringLiteral("value"), QVariant::fromValue(nullptr),
                      empty}),
    [](const auto &row) { return std::string(row.param.name); });

// The level is the reply's "name" member, and everything else leads to a null string. The checks
// use isNull() because an empty but non-null level would be a different answer.
TEST(WPUserTest, TakesItsLevelFromTheReplysName)
{
    EXPECT_EQ(WPUser(QVariantMap{{QStringLiteral("name"), QStringLiteral("editor")}}).accountLevel(),
              QStringLiteral("editor"));
    // A struct without the member gives no level.
    EXPECT_TRUE(WPUser(QVariantMap{{QStringLiteral("blogid"), 1}}).accountLevel().isNull());
    // A reply that is not a struct is accepted by the constructor and also gives no level.
    EXPECT_TRUE(WPUser(QVariant(17)).accountLevel().isNull());
    // The member is present but holds a list, which is not turned into text.
    EXPECT_TRUE(WPUser(QVariantMap{{QStringLiteral("name"), QVariantList{}}}).accountLevel().isNull());
}

} // namespace
