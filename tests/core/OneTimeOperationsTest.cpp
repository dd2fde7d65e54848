/*
 * Checks the shared OneTimeOperations object: the event that follows the closing of a dialog, the
 * services it starts when first made, and its handling of class-code answers. The first
 * sharedInstance call does the set-up and later calls only return the object, so recorders and
 * flags in Constants must be in place before it. Events come back through listeners into a list
 * that the tests compare whole. The fixture drops the instance before and after each test, so that
 * no set-up carries over.
 */
#include "model/OneTimeOperations.h"
#include "model/Constants.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/services/Analytics.h"
#include "platform/services/ClassDashboard.h"

#include <gtest/gtest.h>

using namespace platform;

class OneTimeOperationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reset comes first so that flags changed by an earlier test, such as TEST or ZZISH,
        // are gone before the edition's values are applied.
        Constants::resetToStartValues();
        Constants::applyEditionSettings();
        // With no instance left, the next sharedInstance call goes through the set-up again, under
        // the recorders and flags the test has chosen by then.
        OneTimeOperations::resetForTests();
        dialogs = RecordingDialogBackend::install();
    }
    void TearDown() override
    {
        OneTimeOperations::resetForTests();
        Analytics::setTracker(nullptr);
        Analytics::setBackEnd(nullptr);
        ClassDashboard::setInstance(nullptr);
        Constants::resetToStartValues();
    }
    // Makes the shared instance if there is none yet, so a test must install its recorders and set
    // its flags before calling this. Events raised later are found in the member list.
    QStringList listenAll()
    {
        OneTimeOperations *ops = OneTimeOperations::sharedInstance();
        for (const QString &type :
             {OneTimeOperations::CHECK_LOGIN, OneTimeOperations::CLASS_CODE_ACCEPTED,
              OneTimeOperations::DIALOG_CLOSED, OneTimeOperations::GO_TO_LOGIN_PAGE,
              OneTimeOperations::GO_HOME, OneTimeOperations::GO_HOME2, OneTimeOperations::SEND_CONTENT_ALERT,
              OneTimeOperations::COMPLETE_ASSIGNMENT_EARLY})
            ops->addEventListener(type, &context, [this](const Event &e) { raised << e.type(); });
        return raised;
    }
    RecordingDialogBackend *dialogs = nullptr;
    QObject context;
    // Event types in the order they were raised. Repeats are kept, so an event raised twice fails
    // a comparison with a list of one.
    QStringList raised;
};

// One way of closing a dialog and the event it must raise. For example, id 9 with button 2 expects
// DIALOG_CLOSED, while id 9 with button -1 is cancelled and expects nothing.
struct RouteCase {
    const char *name;
    int id;
    int button;        // -1: cancelled
    const char *event; // "" for none
};

// Takes its parameter through WithParamInterface because the fixture is already a gtest Test;
// TestWithParam would bring in that base a second time.
class DialogRouting : public OneTimeOperationsTest, public ::testing::WithParamInterface<RouteCase>
{
};

TEST_P(DialogRouting, ClosingRaisesItsEvent)
{
    listenAll();
    const RouteCase &c = GetParam();
    // The test shows the dialog itself, so the event can depend only on the id and the way the
    // dialog is closed.
    Dialogs::instance()->showAlert(c.id, "t", "m");
    if (c.button < 0)
        dialogs->cancel(c.id);
    else
        dialogs->close(c.id, c.button);
    const QStringList expected = QString(c.event).isEmpty() ? QStringList() : QStringList{c.event};
    EXPECT_EQ(raised, expected);
}

// Some dialogs route by button: 51 and 52 raise nothing for button 0 and an event for button 1. An
// id without a route, such as 77, raises nothing. The row names become test names and must be
// unique.
INSTANTIATE_TEST_SUITE_P(
    Table, DialogRouting,
    ::testing::Values(
        RouteCase{"connection_error", 0, 0, ""}, RouteCase{"retry_same", 9, 0, "DIALOG_CLOSED"},
        RouteCase{"retry_cancel", 9, 2, "DIALOG_CLOSED"}, RouteCase{"retry_dismissed", 9, -1, ""},
        RouteCase{"please_log_in", 16, 0, "CHECK_LOGIN"}, RouteCase{"missing_details", 36, 0, ""},
        RouteCase{"email_error", 40, 0, ""}, RouteCase{"login_request", 48, 0, "GO_TO_LOGIN_PAGE"},
        RouteCase{"login_request_cancelled", 48, -1, ""}, RouteCase{"connect_class", 49, 0, "GO_HOME"},
        RouteCase{"no_assignments", 50, 0, "GO_HOME2"}, RouteCase{"report_cancel", 51, 0, ""},
        RouteCase{"report_ok", 51, 1, "SEND_CONTENT_ALERT"}, RouteCase{"exit_continue", 52, 0, ""},
        RouteCase{"exit_quit", 52, 1, "COMPLETE_ASSIGNMENT_EARLY"}, RouteCase{"settings_alert", 53, 0, ""},
        RouteCase{"subscription_error", 68, 0, ""}, RouteCase{"welcome", 69, 0, ""},
        RouteCase{"unknown", 77, 1, ""}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(OneTimeOperationsTest, SecondCallReturnsTheSameInstanceWithoutSetUp)
{
    auto [tracker, backEnd] = RecordingAnalytics::install(true);
    OneTimeOperations *first = OneTimeOperations::sharedInstance();
    EXPECT_EQ(OneTimeOperations::sharedInstance(), first);
    // Counted after two sharedInstance calls, so one call each shows that the second did no
    // set-up.
    EXPECT_EQ(tracker->callsOf("create").size(), 1);
    EXPECT_EQ(backEnd->callsOf("init").size(), 1);
    EXPECT_EQ(backEnd->callsOf("init")[0].args.last(), "3.0");
}

TEST_F(OneTimeOperationsTest, NoAnalyticsInTestBuildsOrWhereUnsupported)
{
    auto [tracker, backEnd] = RecordingAnalytics::install(false);
    OneTimeOperations::sharedInstance();
    EXPECT_TRUE(tracker->calls.isEmpty());
    EXPECT_TRUE(backEnd->calls.isEmpty());

    // Without this the next sharedInstance call would return the object already made, and the
    // second half would pass without testing anything.
    OneTimeOperations::resetForTests();
    auto [tracker2, backEnd2] = RecordingAnalytics::install(true);
    // Analytics is supported in this half, so only the TEST flag can be what keeps the recorders
    // empty.
    Constants::TEST = true;
    OneTimeOperations::sharedInstance();
    EXPECT_TRUE(tracker2->calls.isEmpty());
    EXPECT_TRUE(backEnd2->calls.isEmpty());
}

// ZZISH stays at its value from SetUp. Even a successful answer raises nothing, which shows that
// no result listener was registered either.
TEST_F(OneTimeOperationsTest, ClassDashboardOffRegistersNothing)
{
    RecordingClassDashboard *dashboard = RecordingClassDashboard::install();
    listenAll();
    EXPECT_TRUE(dashboard->calls.isEmpty());
    dashboard->emitResult("validateClassCode", 200);
    EXPECT_TRUE(raised.isEmpty());
}

TEST_F(OneTimeOperationsTest, ClassCodeAnswers)
{
    auto [tracker, backEnd] = RecordingAnalytics::install(false);
    RecordingClassDashboard *dashboard = RecordingClassDashboard::install();
    // Set before listenAll, because the instance made there registers with the class dashboard
    // only when this flag is on.
    Constants::ZZISH = true;
    Constants::CLASS_CODE = "ABC123";
    listenAll();
    ASSERT_EQ(dashboard->calls.size(), 1);
    EXPECT_EQ(dashboard->calls[0].operation, "startApplication");

    // A success for another operation must not be taken for an accepted class code.
    dashboard->emitResult("saveUser", 200);
    EXPECT_TRUE(raised.isEmpty());

    // A refused code opens dialog 9 and raises nothing by itself; the routing table above shows
    // that closing it with a button raises DIALOG_CLOSED.
    dashboard->emitResult("validateClassCode", 404);
    ASSERT_NE(dialogs->openDialog(9), nullptr);
    EXPECT_EQ(dialogs->openDialog(9)->title, "Unrecognised Class Code");
    EXPECT_EQ(dialogs->openDialog(9)->message, "Please check the class code that you entered and try again.");
    EXPECT_TRUE(raised.isEmpty());

    // Analytics unsupported: the back-end event still goes out, and the code is accepted.
    dashboard->emitResult("validateClassCode", 200);
    EXPECT_EQ(raised, QStringList{"CLASS_CODE_ACCEPTED"});
    ASSERT_EQ(backEnd->callsOf("backEvent").size(), 1);
    const auto sent = backEnd->callsOf("backEvent")[0];
    EXPECT_EQ(sent.args[0], "ClassCodeAccepted");
    EXPECT_EQ(sent.fields.value("ClassCode").toString(), "ABC123");
    EXPECT_EQ(sent.fields.value("GameIdentifier").toString(), Constants::APP_NAME);
    EXPECT_EQ(sent.fields.value("Platform").toString(), "Google Play");
    EXPECT_TRUE(tracker->callsOf("dimension").isEmpty());
}
