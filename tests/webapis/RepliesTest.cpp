// What replies and failures become: a login object on "WPServiceEventGetUsersBlogs".
#include "BlogPeerFixture.h"

#include "../support/TestSupport.h"
#include "core/webapis/MethodGroup.h"
#include "core/webapis/ServiceRequest.h"
#include "core/webapis/events/ServiceEvent.h"
#include "core/webapis/wordpress/Authors.h"
#include "core/webapis/wordpress/Tags.h"
#include "model/EditionSettings.h"

#include <QJsonDocument>
#include <QTcpServer>

namespace {

using testsupport::SilentServer;

using namespace webapis::wordpress;
using blogtest::BlogPeerTest;

// One answer of the peer and the login object that it must turn into.
struct ReplyRow {
    const char *name;
    const char *reply; // what "wp.getTags" answers: {"result": v} or {"fault": [code, text]}
    bool success;
    // Left null in the rows that succeed.
    QString failMessage;
    // Null when the reply names no level; the test tells null from empty.
    QString accountLevel;
};

// Takes the parameter through WithParamInterface because BlogPeerTest is already a googletest
// fixture; TestWithParam would bring in a second Test base.
class ReplyTest : public BlogPeerTest, public ::testing::WithParamInterface<ReplyRow>
{
protected:
    QJsonObject replies() const override
    {
        // Malformed JSON in a row would not be reported here: fromJson() gives a null document and
        // object() an empty object.
        return {{QStringLiteral("wp.getTags"), QJsonDocument::fromJson(GetParam().reply).object()}};
    }
};

// Follows one call from the request to its announcement and reads the login object found there.
TEST_P(ReplyTest, BecomesALoginObject)
{
    WPService &blog = makeService();
    blog.setBlogId(1);
    blog.tags()->getTags();
    ASSERT_TRUE(waitForAnnouncements(1));
    // Exactly one announcement is allowed for one call. Stopping here also protects the access to
    // the first element below.
    ASSERT_EQ(announced.size(), 1);
    const WP_LoginObject &login = announced[0].login;
    EXPECT_EQ(login.success(), GetParam().success);
    EXPECT_EQ(login.failMessage(), GetParam().failMessage);
    EXPECT_EQ(login.user().accountLevel(), GetParam().accountLevel);
    // QString treats null and empty as equal, so the comparison above cannot tell them apart and
    // the null state is checked separately.
    EXPECT_EQ(login.user().accountLevel().isNull(), GetParam().accountLevel.isNull());
}

// The second element of a fault becomes the failure message. A level comes only from a struct's
// own name: the list row holds a struct with a name and still yields none.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyTest,
    ::testing::Values(
        ReplyRow{"fault", R"({"fault": [403, "Incorrect username or password."]})", false,
                 QStringLiteral("Incorrect username or password."), QString()},
        ReplyRow{"struct_with_a_name", R"({"result": {"name": "administrator", "blogid": "1"}})", true,
                 QString(), QStringLiteral("administrator")},
        // Only a fault response fails; a result that happens to be named "Error" is a result.
        ReplyRow{"struct_named_error", R"({"result": {"name": "Error"}})", true, QString(),
                 QStringLiteral("Error")},
        ReplyRow{"struct_without_a_name", R"({"result": {"blogid": "1"}})", true, QString(), QString()},
        ReplyRow{"plain_value", R"({"result": 17})", true, QString(), QString()},
        ReplyRow{"nil", R"({"result": null})", true, QString(), QString()},
        ReplyRow{"list", R"({"result": [{"name": "x"}]})", true, QString(), QString()}),
    [](const auto &row) { return std::string(row.param.name); });

// Every message the process logs while it lives.
class LogCapture
{
public:
    // The handler is process-wide, so messages from outside the code under test are collected as
    // well.
    LogCapture() { _previous = qInstallMessageHandler(&LogCapture::handler); }
    ~LogCapture() { qInstallMessageHandler(_previous); }
    // Static because a message handler is a plain function without an object. The list is not
    // cleared, so a later capture still shows what earlier ones collected.
    static QStringList &messages()
    {
        static QStringList all;
        return all;
    }

private:
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        // Messages are stored and not passed on to the previous handler, so they are not printed
        // during a capture.
        messages() << message;
    }
    QtMessageHandler _previous = nullptr;
};

struct FailureRow {
    const char *name;
    const char *path; // added to the peer's endpoint; empty for the silent server
    QString message;  // the start of the failure's text
};

class TransportFailureTest : public BlogPeerTest, public ::testing::WithParamInterface<FailureRow>
{
};

// The call is made before there is a connection, so it waits while the service tries to connect.
// The attempt fails, and both the failure and the fate of the waiting call have to be announced.
TEST_P(TransportFailureTest, ReachesTheCallerAndEndsTheAttempt)
{
    SilentServer silent;
    // Installed before the service is made, so that messages from its creation are captured too.
    LogCapture log;
    const QString path = QString::fromLatin1(GetParam().path);
    WPService &blog = makeService(path.isEmpty() ? silent.endpoint() : peer->endpoint() + path);
    // The time appears in the expected text "no reply within 300 ms", so the two must change
    // together.
    blog.setTimeout(300);
    blog.authors()->getAuthors();
    // The attempt is under way as soon as the call returns, before any waiting for announcements.
    EXPECT_TRUE(blog.connecting());

    // The failed user-name check, "connected", then the waiting call dropped.
    ASSERT_TRUE(waitForAnnouncements(3));
    EXPECT_FALSE(announced[0].login.success());
    // Only the start is compared, so a message may go on with further details.
    EXPECT_TRUE(announced[0].login.failMessage().startsWith(GetParam().message))
        << announced[0].login.failMessage().toStdString();
    EXPECT_TRUE(announced[1].connected);
    // The waiting call is not sent after the failure but answered with the fixed not-connected
    // text.
    EXPECT_EQ(announced[2].login.failMessage(), WPMethodGroup::NOT_CONNECTED);
    EXPECT_FALSE(blog.connecting());

    // Neither password may appear in a logged message, even when the connection fails.
    for (const QString &message : LogCapture::messages()) {
        EXPECT_FALSE(message.contains(blogtest::PASSWORD)) << message.toStdString();
        EXPECT_FALSE(message.contains(blogtest::ADMIN_PASSWORD)) << message.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, TransportFailureTest,
    ::testing::Values(FailureRow{"http_error", "missing/", QStringLiteral("HTTP status 404")},
                      FailureRow{"not_xml_rpc", "html/",
                                 QStringLiteral("the reply is not an XML-RPC response")},
                      FailureRow{"no_reply_in_time", "", QStringLiteral("no reply within 300 ms")}),
    [](const auto &row) { return std::string(row.param.name); });

// Loads a plain text page through a method group and checks the order of events: the request's
// load, its completion, then the group's announcement.
TEST_F(BlogPeerTest, APlainRequestAnnouncesTheUsersLoginParseUnderItsName)
{
    WPService &blog = makeService();
    auto *request = new webapis::ServiceRequest(peer->endpoint() + QStringLiteral("page.txt"));
    QStringList seen;
    // The listeners are added before load() so that no event can be missed.
    request->addEventListener(webapis::ServiceEvent::LOAD, request, [&](const platform::Event &e) {
        seen << e.type();
        EXPECT_NE(webapis::ServiceEvent::dataOf(e).value<QObject *>(), nullptr);
    });
    QString loaded;
    request->addEventListener(webapis::ServiceEvent::COMPLETE, request, [&](const platform::Event &e) {
        seen << e.type();
        loaded = request->data().toString();
    });
    QVariant announcedData;
    // This one listens on the method group and not on the request, since the parsed result is
    // announced there.
    blog.tags()->addEventListener(webapis::MethodGroup::PARSE_USERS_LOGIN, &blog,
                                  [&](const platform::Event &e) {
                                      seen << e.type();
                                      announcedData = webapis::ServiceEvent::dataOf(e);
                                  });
    blog.tags()->load(request);
    // The lambdas write to local variables by reference, so the test has to stay in this scope
    // until all three events have arrived.
    ASSERT_TRUE(testsupport::waitFor([&] { return seen.size() == 3; }, 10000));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("serviceEventLoad"), QStringLiteral("serviceEventComplete"),
                                 QStringLiteral("parseUsersLogin")}));
    // The snowman is outside ASCII, so a wrong decoding of the body would show.
    EXPECT_EQ(loaded, QStringLiteral("plain text \u2603"));
    // The users-login parser gives an empty list for this text, as it does for the structs and
    // lists in the record tests.
    EXPECT_EQ(announcedData, QVariant(QVariantList{}));
}

TEST(BlogSettings, TheAdministratorAccountIsEmptyUnlessOverridden)
{
    ASSERT_TRUE(EditionSettings::load());
    EXPECT_EQ(EditionSettings::value(QStringLiteral("blogAdminUsername")), QVariant(QStringLiteral("")));
    EXPECT_EQ(EditionSettings::value(QStringLiteral("blogAdminPassword")), QVariant(QStringLiteral("")));

    // The variable is the setting's key in upper case behind a prefix. It takes effect through the
    // load() that follows.
    qputenv("PELLITON_BLOGADMINUSERNAME", "keeper");
    ASSERT_TRUE(EditionSettings::load());
    // Removed before the check, which shows that the value was taken over during load() and is not
    // read from the environment again.
    qunsetenv("PELLITON_BLOGADMINUSERNAME");
    EXPECT_EQ(EditionSettings::string(QStringLiteral("blogAdminUsername")), QStringLiteral("keeper"));
    // The settings are shared by the whole process, so they are loaded again without the override
    // for the tests that follow.
    EditionSettings::load();
}

} // namespace
