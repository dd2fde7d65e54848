/*
 * Feeds JSON replies to UserProfileFactory and checks whether a profile comes out, and with which
 * names and registered flag. The rows cover three outcomes: a registered profile, an unregistered
 * one when the reply carries an error, and none at all when the reply has no usable shape.
 */
#include "model/UserProfileFactory.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// With made set to false the remaining fields are not compared, because there is no profile to
// read them from.
struct FactoryCase {
    const char *name;
    const char *json;
    bool made;
    bool registered;
    const char *firstName;
    const char *lastName;
};

class MakeAUser : public ::testing::TestWithParam<FactoryCase>
{
};

TEST_P(MakeAUser, BuildsTheProfileOfItsRow)
{
    const FactoryCase &c = GetParam();
    const QJsonDocument doc = QJsonDocument::fromJson(c.json);
    // makeAUser() takes a QJsonValue, so the document's top level is wrapped as a list or an
    // object. Text that does not parse would arrive as an empty object.
    const QJsonValue reply = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    const std::optional<UserProfile> p = UserProfileFactory().makeAUser(reply);
    ASSERT_EQ(p.has_value(), c.made);
    // Reached without a profile only when the row expects none, so the test ends here as passed.
    if (!p)
        return;
    EXPECT_EQ(p->registered(), c.registered);
    EXPECT_EQ(p->firstName(), QString::fromUtf8(c.firstName));
    EXPECT_EQ(p->lastName(), QString::fromUtf8(c.lastName));
    // The replies carry no user name, so the factory leaves it empty in both registered and
    // unregistered profiles.
    EXPECT_TRUE(p->username().isEmpty());
}

// In the list form the first name comes from the first element and the last name from the second,
// so "x" and "y" in ListForm are ignored. The object form needs a "subscriptions" member, but its
// value may even be the number 1. An "error" member other than null wins over everything else,
// even when it is false. A missing name becomes empty, while a name that is not text, such as 7,
// gives no profile.
INSTANTIATE_TEST_SUITE_P(
    Replies, MakeAUser,
    ::testing::Values(
        FactoryCase{"ObjectForm",
                    R"({"customer_subscriptions":{"first_name":"A","last_name":"B","subscriptions":[]}})",
                    true, true, "A", "B"},
        FactoryCase{
            "ListForm",
            R"({"customer_subscriptions":[{"first_name":"A","last_name":"x"},{"first_name":"y","last_name":"B"}]})",
            true, true, "A", "B"},
        FactoryCase{
            "ListFormNullSubscriptions",
            R"({"customer_subscriptions":[{"first_name":"A"},{"last_name":"B"}],"subscriptions":null})", true,
            true, "A", "B"},
        FactoryCase{"ErrorWins",
                    R"({"error":"no","customer_subscriptions":{"first_name":"A","subscriptions":[]}})", true,
                    false, "", ""},
        FactoryCase{"ErrorFalseStillCounts", R"({"error":false})", true, false, "", ""},
        FactoryCase{
            "NullErrorIgnored",
            R"({"error":null,"customer_subscriptions":{"first_name":"A","last_name":"B","subscriptions":1}})",
            true, true, "A", "B"},
        FactoryCase{"MissingNamesAreEmpty", R"({"customer_subscriptions":{"subscriptions":[]}})", true, true,
                    "", ""},
        FactoryCase{"Neither", R"({"status":"ok"})", false, false, "", ""},
        FactoryCase{"NullSubscriptionsMember", R"({"customer_subscriptions":null})", false, false, "", ""},
        FactoryCase{"ShortList", R"({"customer_subscriptions":[{"first_name":"A"}]})", false, false, "", ""},
        FactoryCase{"EmptyList", R"({"customer_subscriptions":[]})", false, false, "", ""},
        FactoryCase{"ListOfTexts", R"({"customer_subscriptions":["A","B"]})", false, false, "", ""},
        FactoryCase{"ObjectWithoutSubscriptions",
                    R"({"customer_subscriptions":{"first_name":"A","last_name":"B"}})", false, false, "", ""},
        FactoryCase{"NameNotText",
                    R"({"customer_subscriptions":{"first_name":7,"last_name":"B","subscriptions":[]}})",
                    false, false, "", ""},
        FactoryCase{"TopLevelList", R"([{"first_name":"A"},{"last_name":"B"}])", false, false, "", ""}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
