// The login screen driven like a user against the stand-in web site, with the credentials in the
// real Secret Service.
#include "AccountsFixture.h"

#include "platform/services/Analytics.h"
#include "views/InfoPage.h"

#include <QElapsedTimer>
#include <QNetworkReply>
#include <QPointer>

namespace {

using Info = Login::Info;
using standin::Fault;

// The plus, ampersand, equals and percent signs would split or change a form value if they were
// posted unescaped, so comparing the value the site received with this string also checks the
// encoding.
const QString PASSWORD = QStringLiteral("Revise+Pass&1=%\u00e9 ok");

// The profile is the first item of the stored list. An empty list gives a default profile, so
// callers can poll this before anything is stored.
UserProfile storedProfile(DataPersistence &files)
{
    const QVariantList list = files.readData(PellitonHomeView::MEMBER_PROFILE_FILENAME);
    return list.isEmpty() ? UserProfile() : list.first().value<UserProfile>();
}

// The length is what tells the new home from the one made at launch: first home, login screen and
// new home make three. The other conditions hold the test back until the new home is built and its
// transition is over.
bool pushedNewHome(HomeFixture &, PellitonHomeView *home, platform::ViewNavigator *nav)
{
    return home && home->viewCreationComplete() && nav->length() >= 3 && !nav->isTransitioning();
}

class LoginScreen : public AccountsFixture
{
protected:
    // Types the pair with keys, the Tab moving on to the password, and presses the button.
    void logIn(Login *login, const QString &user, const QString &password)
    {
        type(login->userNameField(), user);
        QTest::keyClick(login->userNameField(), Qt::Key_Tab);
        // These key events go straight to the password field, whatever has the focus, so this
        // helper does not prove that the Tab moved on; LoginKeys checks that.
        keys(login->passwordField(), password);
        press(login->mainButton());
    }
    bool waitForNewHome()
    {
        return testsupport::waitFor([&] { return pushedNewHome(*this, home(), app->navigator(0)); });
    }
};

// One member's whole story, in which each stage relies on what the one before stored: log in by
// hand, launch again and be logged in silently, then log out from the login screen reached through
// the help screen.
TEST_F(LoginScreen, FirstLaunchLogsInIsRememberedAndLogsOutFromTheHelpScreen)
{
    launch();
    ASSERT_NE(dialogs->openDialog(PellitonHomeView::LOGIN_REQUEST_DIALOG), nullptr);
    // The login screen is deleted during the test. A QPointer turns null then, which makes the
    // release testable and avoids reading a dangling pointer.
    QPointer<Login> login = loginFromRequest();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->shownInfo(), Info::Start);
    EXPECT_TRUE(login->infoText()->text().contains(QStringLiteral("GCSE forums and special offers")));
    EXPECT_FALSE(app->tabBarVisible());

    type(login->userNameField(), QStringLiteral("student1"));
    QTest::keyClick(login->userNameField(), Qt::Key_Tab);
    EXPECT_EQ(app->focusWidget(), login->passwordField());
    keys(login->passwordField(), PASSWORD);
    QTest::keyClick(login->passwordField(), Qt::Key_Return);
    EXPECT_NE(app->focusWidget(), login->passwordField()) << "Enter closes the keyboard";
    press(login->mainButton());
    // The label and the graphic are checked before waiting, because a successful reply replaces
    // this screen with a new home.
    EXPECT_EQ(login->mainButton()->getText(), Login::CONNECTING_LABEL);
    EXPECT_TRUE(login->connectedGraphic()->spinning());

    ASSERT_TRUE(waitForNewHome());
    EXPECT_FALSE(login) << "released once the new home is current";
    EXPECT_EQ(shownCount(PellitonHomeView::LOGIN_REQUEST_DIALOG), 1) << "the new home asks no more";
    const UserProfile member = storedProfile(files());
    EXPECT_TRUE(member.registered());
    EXPECT_EQ(member.username(), QStringLiteral("student1"));
    // The first name was not typed anywhere, so it can only have come from the site's reply.
    EXPECT_EQ(member.firstName(), QStringLiteral("Ada"));
    const auto pair = keychain();
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->username, QStringLiteral("student1"));
    EXPECT_EQ(pair->password, PASSWORD);

    // The next launch logs the member in again by itself, without the request (on the sections
    // page this time, where the help screen is within reach).
    settle();
    // Requests of the first launch are dropped here, so that the count of one below belongs to the
    // second launch alone.
    server.clearRequests();
    storeChoiceAndSections(QStringLiteral("AQA"), {QStringLiteral("Rivers")});
    launch();
    ASSERT_TRUE(
        testsupport::waitFor([&] { return posts(QStringLiteral("getWooSubscriptions.php")).size() == 1; }));
    const auto relogin = posts(QStringLiteral("getWooSubscriptions.php")).first();
    EXPECT_EQ(relogin.formValue(QStringLiteral("username")), QStringLiteral("student1"));
    EXPECT_EQ(relogin.formValue(QStringLiteral("password")), PASSWORD);
    EXPECT_EQ(shownCount(PellitonHomeView::LOGIN_REQUEST_DIALOG), 1);
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return controller()->httpService()->listenerCount(HTTPService::MEMBER_PROFILE) == 0; }));

    // Logged in: the stored name, the mask of a stand-in word, "Log out".
    files().saveData({QStringLiteral("Ada Okafor"), QStringLiteral("GEO123"), QStringLiteral("student1")},
                     DashboardLogin::ZZISH_CREDENTIALS);
    // Logging out has to empty these, so they get real values first; on untouched ones the checks
    // after the log-out could pass without any clearing.
    controller()->setZzishUser(QStringLiteral("zzish-user"));
    controller()->setZzishActivity(QStringLiteral("activity-1"));
    controller()->setZzishClassCode(QStringLiteral("GEO123"));
    click(home()->helpButton());
    InfoPage *help = waitForView<InfoPage>();
    ASSERT_TRUE(help);
    ASSERT_FALSE(help->buttons().isEmpty());
    ASSERT_EQ(help->buttons().first()->getText(), InfoPage::LOG_OUT);
    // The help screen logs the member in again as well; let its post reach the site first.
    ASSERT_TRUE(
        testsupport::waitFor([&] { return posts(QStringLiteral("getWooSubscriptions.php")).size() == 2; }));
    click(help->buttons().first());
    login = waitForView<Login>();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->shownInfo(), Info::Welcome);
    EXPECT_EQ(login->infoText()->text(),
              QStringLiteral("Welcome Ada, you are logged in to your Pelliton account"));
    EXPECT_EQ(login->userNameField()->text(), QStringLiteral("student1"));
    EXPECT_EQ(login->passwordField()->text(), Login::SHOWN_PASSWORD);
    // text() holds the fixed word, while displayText() is what is painted: eight mask characters,
    // although the real password has 19, so not even its length shows.
    EXPECT_EQ(login->passwordField()->displayText().size(), 8);
    EXPECT_NE(login->passwordField()->displayText(), Login::SHOWN_PASSWORD);
    EXPECT_FALSE(login->userNameField()->isEnabled());
    EXPECT_FALSE(login->passwordField()->isEnabled());
    EXPECT_EQ(login->mainButton()->getText(), Login::LOG_OUT_LABEL);

    settle();
    // Emptied just before the press, so that a request found afterwards must come from the
    // log-out.
    server.clearRequests();
    press(login->mainButton());
    EXPECT_TRUE(files().readData(PellitonHomeView::MEMBER_PROFILE_FILENAME).isEmpty());
    EXPECT_TRUE(files().readData(DashboardLogin::ZZISH_CREDENTIALS).isEmpty());
    EXPECT_FALSE(keychain());
    EXPECT_TRUE(controller()->zzishUser().isEmpty());
    EXPECT_TRUE(controller()->zzishActivity().isEmpty());
    // The class code goes back to the word notSet and not to an empty string as the other two do.
    EXPECT_EQ(controller()->zzishClassCode(), QStringLiteral("notSet"));
    EXPECT_TRUE(server.requestsOfKind(QStringLiteral("web")).isEmpty()) << "no request to log out";
    EXPECT_EQ(login->shownInfo(), Info::LoggedOut);
    EXPECT_TRUE(login->infoText()->text().endsWith(QStringLiteral("Sign Up Here!")));
    EXPECT_TRUE(login->userNameField()->isEnabled());
    EXPECT_TRUE(login->userNameField()->text().isEmpty());
    EXPECT_TRUE(login->passwordField()->text().isEmpty());
    EXPECT_EQ(login->mainButton()->getText(), Login::CONNECT_LABEL);

    // The member who left was registered: back pops, to the help screen, which now offers to log in.
    click(login->backButton());
    help = waitForView<InfoPage>();
    ASSERT_TRUE(help);
    // Two views mean that the login screen was popped back to the existing help screen; a newly
    // pushed home would have made the stack longer.
    EXPECT_EQ(app->navigator(0)->length(), 2);
    EXPECT_EQ(help->buttons().first()->getText(), InfoPage::LOG_IN);
}

struct PressCase {
    const char *name;
    const char *user;
    const char *password;
    Fault fault;
    const char *registrationName; // typed on the registration screen this run
    Info info;                    // what the text shows afterwards
    bool connectionDialog;
    const char *userFieldAfter;
};

class LoginPress : public LoginScreen, public ::testing::WithParamInterface<PressCase>
{
};

TEST_P(LoginPress, RefusalsAndFailuresResetTheForm)
{
    const PressCase &c = GetParam();
    launch();
    Login *login = loginFromRequest();
    ASSERT_TRUE(login);
    // The reset puts this name into the user name field in place of what was typed: in the row
    // with newbie, someone is typed and newbie is there afterwards. With an empty name the field
    // ends up empty.
    controller()->setUserName(QString::fromUtf8(c.registrationName));
    if (c.fault != Fault::None)
        server.setFault(QStringLiteral("getWooSubscriptions.php"), c.fault);
    logIn(login, QString::fromUtf8(c.user), QString::fromUtf8(c.password));
    // The press changes the label to the connecting one, so its return to the connect label marks
    // the point where the reply or the failure has been handled.
    ASSERT_TRUE(testsupport::waitFor([&] { return login->mainButton()->getText() == Login::CONNECT_LABEL; }))
        << "the reset rule";

    EXPECT_EQ(login->shownInfo(), c.info);
    if (c.info == Info::Refused) {
        EXPECT_TRUE(
            login->infoText()->htmlText().contains(QStringLiteral("color=\"#FF0000\"><b>There was a problem "
                                                                  "with your login")));
        EXPECT_FALSE(storedProfile(files()).registered());
    }
    // A refusal is a proper answer from the site and shows in the text alone. The dialog is for a
    // dropped connection, a server error or a reply that is no profile.
    const platform::DialogRequest *dialog = dialogs->openDialog(HTTPService::CONNECTION_ERROR_DIALOG);
    EXPECT_EQ(dialog != nullptr, c.connectionDialog);
    if (dialog) {
        EXPECT_EQ(dialog->title, QStringLiteral("Connection error"));
        EXPECT_EQ(dialog->message, HTTPService::CONNECTION_ERROR_MESSAGE);
        EXPECT_EQ(dialog->buttons, QStringList{QStringLiteral("Close")});
        EXPECT_TRUE(dialogs->close(HTTPService::CONNECTION_ERROR_DIALOG, 0));
    }
    EXPECT_EQ(login->userNameField()->text(), QString::fromUtf8(c.userFieldAfter));
    EXPECT_TRUE(login->passwordField()->text().isEmpty());
    EXPECT_EQ(login->userNameField()->placeholderText(), Login::ENTER_NAME_TEXT);
    EXPECT_EQ(login->passwordField()->placeholderText(), Login::ENTER_CLASS_TEXT);
    EXPECT_TRUE(login->userNameField()->isEnabled());
    EXPECT_TRUE(login->passwordField()->isEnabled());
    EXPECT_EQ(app->navigator(0)->activeView(), login) << "no new home";
}

// The last row sets no fault: the user name notjson is what makes the site answer with something
// that is no profile. It must end just like a failed connection, with the start text and the
// dialog.
INSTANTIATE_TEST_SUITE_P(
    Table, LoginPress,
    ::testing::Values(PressCase{"WrongPassword", "student1", "not it", Fault::None, "", Info::Refused, false,
                                ""},
                      PressCase{"WrongPasswordAfterRegistering", "someone", "x", Fault::None, "newbie",
                                Info::Refused, false, "newbie"},
                      PressCase{"DroppedConnection", "student1", "Revise+Pass&1=%\u00e9 ok", Fault::Drop, "",
                                Info::Start, true, ""},
                      PressCase{"ServerError", "student1", "Revise+Pass&1=%\u00e9 ok", Fault::Http500, "",
                                Info::Start, true, ""},
                      PressCase{"ReplyNotAProfile", "notjson", "x", Fault::None, "", Info::Start, true, ""}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(LoginScreen, APressWithAnEmptyFieldDoesNothing)
{
    launch();
    Login *login = loginFromRequest();
    ASSERT_TRUE(login);
    settle();
    server.clearRequests();
    // Covers both fields empty and each one empty by itself, so a check of only one field would
    // fail here.
    for (const auto &[user, password] :
         {std::pair{"", ""}, std::pair{"student1", ""}, std::pair{"", "secret"}}) {
        login->userNameField()->setText(QString::fromUtf8(user));
        login->passwordField()->setText(QString::fromUtf8(password));
        press(login->mainButton());
        EXPECT_EQ(login->mainButton()->getText(), Login::CONNECT_LABEL) << user << "/" << password;
    }
    // A request that must not be sent gives nothing to wait for, so the test allows 100 ms for a
    // stray one to arrive before looking.
    QTest::qWait(100);
    EXPECT_TRUE(posts(QStringLiteral("getWooSubscriptions.php")).isEmpty());
    EXPECT_TRUE(dialogs->shown.size() == 1) << "only the login request";
}

class LoginKeys : public LoginScreen, public ::testing::WithParamInterface<Qt::Key>
{
};

TEST_P(LoginKeys, MoveOnFromTheUserName)
{
    launch();
    Login *login = loginFromRequest();
    ASSERT_TRUE(login);
    type(login->userNameField(), QStringLiteral("student1"));
    QTest::keyClick(login->userNameField(), GetParam());
    EXPECT_EQ(app->focusWidget(), login->passwordField());
    // The key must only move the focus and leave no character behind in the name.
    EXPECT_EQ(login->userNameField()->text(), QStringLiteral("student1"));
}

INSTANTIATE_TEST_SUITE_P(Table, LoginKeys, ::testing::Values(Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab),
                         [](const auto &row) {
                             return std::string(row.param == Qt::Key_Tab     ? "Tab"
                                                : row.param == Qt::Key_Enter ? "Enter"
                                                                             : "Return");
                         });

TEST_F(LoginScreen, AStoredMemberArrivesLoggedInAndTheTextLeadsToRegistration)
{
    // Stored before the launch, so that the application finds the member as it would after an
    // earlier run.
    storeMember(QStringLiteral("oldform"), QStringLiteral("rivers2014"), QStringLiteral("Tom"));
    launch();
    QPointer<Login> login = pushLogin();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->shownInfo(), Info::Welcome);
    EXPECT_EQ(login->userNameField()->text(), QStringLiteral("oldform"));
    EXPECT_EQ(login->mainButton()->getText(), Login::LOG_OUT_LABEL);
    click(login->infoText());
    Register *form = waitForView<Register>();
    ASSERT_TRUE(form);
    EXPECT_FALSE(login) << "the login screen was released";
}

TEST_F(LoginScreen, BackWithoutAMemberOpensANewHomeThatAsksAgain)
{
    launch();
    Login *login = loginFromRequest();
    ASSERT_TRUE(login);
    click(login->backButton());
    ASSERT_TRUE(waitForNewHome());
    // The first request came with the launch and was answered with OK; the second shows that the
    // new home found no member and asked again.
    EXPECT_EQ(shownCount(PellitonHomeView::LOGIN_REQUEST_DIALOG), 2);
}

TEST_F(LoginScreen, HomeOpensANewHome)
{
    launch();
    Login *login = loginFromRequest();
    ASSERT_TRUE(login);
    click(login->homeButton());
    ASSERT_TRUE(waitForNewHome());
}

TEST_F(LoginScreen, TurningAfterARefusalShowsTheStartTextAndKeepsTheFields)
{
    launch();
    Login *login = loginFromRequest();
    ASSERT_TRUE(login);
    logIn(login, QStringLiteral("student1"), QStringLiteral("wrong"));
    ASSERT_TRUE(testsupport::waitFor([&] { return login->shownInfo() == Info::Refused; }));
    // The refusal has emptied the name field, so after the turn it must hold exactly what is typed
    // here.
    type(login->userNameField(), QStringLiteral("ada"));
    // Turning to landscape brings back the start text, so the refusal message does not outlast a
    // change of orientation.
    app->resize(480, 320);
    ASSERT_TRUE(testsupport::waitFor([&] { return login->shownInfo() == Info::Start; }));
    EXPECT_EQ(login->userNameField()->text(), QStringLiteral("ada"));
    EXPECT_EQ(login->mainButton()->getText(), Login::CONNECT_LABEL);
}

TEST_F(LoginScreen, ASecondPressSendsAgainAndTheLatestReplyIsStored)
{
    launch();
    Login *login = loginFromRequest();
    ASSERT_TRUE(login);
    settle();
    server.clearRequests();
    // The first login is slow and refused; the second, sent while it waits, is accepted first.
    server.setFault(QStringLiteral("getWooSubscriptions.php"), Fault::Delay, 1500);
    // This first request takes the 1500 ms delay. The wait that follows makes sure that it has
    // reached the site before the fault is cleared; otherwise it could be answered promptly and
    // the replies would not cross.
    logIn(login, QStringLiteral("student1"), QStringLiteral("wrong"));
    ASSERT_TRUE(
        testsupport::waitFor([&] { return posts(QStringLiteral("getWooSubscriptions.php")).size() == 1; }));
    server.clearFaults();
    // setText replaces the wrong password, whereas typed keys would be added to it.
    login->passwordField()->setText(PASSWORD);
    press(login->mainButton());
    // The button stays usable while a login is under way, which is what makes a second press
    // possible.
    EXPECT_TRUE(login->mainButton()->isEnabled());
    ASSERT_TRUE(waitForNewHome());
    // At least two, because a new home with a stored member may log in by itself too. Index 1 is
    // still the second press, as posts() keeps the order in which the server lists them.
    ASSERT_GE(posts(QStringLiteral("getWooSubscriptions.php")).size(), 2);
    EXPECT_EQ(posts(QStringLiteral("getWooSubscriptions.php"))[1].formValue(QStringLiteral("password")),
              PASSWORD);
    // The slow refusal arrives last and is what is stored; nothing else happens.
    ASSERT_TRUE(testsupport::waitFor([&] { return !storedProfile(files()).registered(); }, 5000));
    EXPECT_EQ(dialogs->openDialog(HTTPService::CONNECTION_ERROR_DIALOG), nullptr);
    // Three views still: the late refusal changes the stored profile but neither pushes nor
    // removes a screen.
    EXPECT_EQ(app->navigator(0)->length(), 3);
}

TEST_F(LoginScreen, AReplyAfterLeavingOnlyChangesTheStoredProfile)
{
    launch();
    Login *login = loginFromRequest();
    ASSERT_TRUE(login);
    // The delay of 500 ms leaves time to go home before the reply arrives.
    server.setFault(QStringLiteral("getWooSubscriptions.php"), Fault::Delay, 500);
    logIn(login, QStringLiteral("student1"), PASSWORD);
    click(login->homeButton());
    ASSERT_TRUE(waitForNewHome());
    // Kept for comparison: if the late reply pushed another home, home() would no longer return
    // this one.
    PellitonHomeView *newHome = home();
    ASSERT_TRUE(testsupport::waitFor([&] { return storedProfile(files()).registered(); }));
    settle();
    QTest::qWait(50);
    EXPECT_EQ(home(), newHome) << "no further home pushed";
    EXPECT_EQ(app->navigator(0)->length(), 3);
    // The screen that was left must not keep listening, or a later connection error would still be
    // handled for it.
    EXPECT_EQ(controller()->httpService()->listenerCount(HTTPService::SHOW_CONNECTION_ERROR), 0);
}

TEST_F(LoginScreen, ALogOutIsNotUndoneByASilentReLoginStillUnderWay)
{
    storeMember(QStringLiteral("student1"), PASSWORD, QStringLiteral("Ada"));
    storeChoiceAndSections(QStringLiteral("AQA"), {QStringLiteral("Rivers")});
    launch();
    // The silent login of the launch has to be out of the way before the fault is set, so that the
    // 600 ms delay falls on the help screen's request alone.
    ASSERT_TRUE(
        testsupport::waitFor([&] { return posts(QStringLiteral("getWooSubscriptions.php")).size() == 1; }));
    settle();
    // The help screen's re-login is slow to come back; the member logs out meanwhile.
    server.setFault(QStringLiteral("getWooSubscriptions.php"), Fault::Delay, 600);
    click(home()->helpButton());
    InfoPage *help = waitForView<InfoPage>();
    ASSERT_TRUE(help);
    ASSERT_TRUE(
        testsupport::waitFor([&] { return posts(QStringLiteral("getWooSubscriptions.php")).size() == 2; }));
    click(help->buttons().first());
    Login *login = waitForView<Login>();
    ASSERT_TRUE(login);
    ASSERT_EQ(login->mainButton()->getText(), Login::LOG_OUT_LABEL);
    // The log-out comes while that request is still open, so its reply arrives when there is no
    // longer a member to update. Storing it would bring the profile back and log the member in
    // again.
    press(login->mainButton());
    // The late reply has come back and been handled once no request of the app is left open
    // (a finished reply is released right after its handler ran).
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return controller()->httpService()->findChildren<QNetworkReply *>().isEmpty(); }, 5000));
    EXPECT_TRUE(files().readData(PellitonHomeView::MEMBER_PROFILE_FILENAME).isEmpty());
    EXPECT_FALSE(keychain());
    EXPECT_EQ(login->shownInfo(), Info::LoggedOut);
    // A login after the log-out is stored as usual.
    server.clearFaults();
    // Another account than before, so the user name stored at the end can only come from this
    // login and not from the late reply.
    logIn(login, QStringLiteral("oldform"), QStringLiteral("rivers2014"));
    ASSERT_TRUE(waitForNewHome());
    EXPECT_EQ(storedProfile(files()).username(), QStringLiteral("oldform"));
}

TEST_F(LoginScreen, TheGraphicTurnsThreeTimesInTwoSeconds)
{
    launch();
    Login *login = loginFromRequest();
    ASSERT_TRUE(login);
    EXPECT_FALSE(login->connectedGraphic()->spinning());
    // The delayed reply keeps the screen in its waiting state, so the graphic can finish its turn
    // without being cut short by the result.
    server.setFault(QStringLiteral("getWooSubscriptions.php"), Fault::Delay);
    QElapsedTimer clock;
    // Started before the typing, so the measured time can only be longer than the turn itself and
    // the lower bound below holds on a slow machine too.
    clock.start();
    logIn(login, QStringLiteral("student1"), QStringLiteral("wrong"));
    ASSERT_TRUE(login->connectedGraphic()->spinning());
    // Seen part-way round while it turns, then ending at three whole turns, never sooner than the
    // turn's time (a slow machine can only make it later).
    bool sawPartTurned = false;
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            // Sampled on each poll. Only a value strictly between the start and the full turn,
            // seen while spinning, counts as movement; a jump straight to the end would leave
            // sawPartTurned false.
            const double r = login->connectedGraphic()->rotation();
            if (login->connectedGraphic()->spinning() && r > 0 && r < ConnectionSpinner::TURN_DEGREES)
                sawPartTurned = true;
            return !login->connectedGraphic()->spinning();
        },
        10000));
    EXPECT_GE(clock.elapsed(), ConnectionSpinner::TURN_MS);
    EXPECT_TRUE(sawPartTurned);
    EXPECT_DOUBLE_EQ(login->connectedGraphic()->rotation(), ConnectionSpinner::TURN_DEGREES);
    EXPECT_EQ(login->mainButton()->getText(), Login::CONNECTING_LABEL) << "still waiting for the reply";
}

TEST_F(LoginScreen, ScreenViewsWhereTheTrackerRuns)
{
    platform::RecordingAnalytics *tracker = nullptr;
    // The callback is handed to launch() so that the tracker is in place for the start of the
    // application, with the test flag off.
    launch(QSize(320, 480), [&] {
        Constants::TEST = false;
        tracker = platform::RecordingAnalytics::install(true).first;
    });
    Login *login = loginFromRequest();
    ASSERT_TRUE(login);
    click(login->infoText());
    ASSERT_TRUE(waitForView<Register>());
    QStringList views;
    for (const auto &call : tracker->callsOf(QStringLiteral("view")))
        views << call.args.join(QLatin1Char('/'));
    EXPECT_TRUE(views.contains(QStringLiteral("user login"))) << views.join(QLatin1Char(',')).toStdString();
    // The names are easy to mix up: this is the last view recorded once the registration screen
    // has arrived, while user login was recorded earlier.
    EXPECT_EQ(views.last(), QStringLiteral("dashboard login"));
    // The tracker is installed through a static call and outlives this test's variables, so it is
    // switched back for the tests that follow.
    platform::RecordingAnalytics::install(false);
}

TEST_F(LoginScreen, AWelcomeNameFromTheSiteIsShownAsPlainText)
{
    storeMember(QStringLiteral("oldform"), QStringLiteral("rivers2014"), QStringLiteral("<b>Tom</b> & co"));
    launch();
    Login *login = pushLogin();
    ASSERT_TRUE(login);
    // text() gives the content without markup. Had the name gone into the HTML unescaped, its tags
    // would have been taken as formatting and be missing here.
    EXPECT_TRUE(login->infoText()->text().startsWith(QStringLiteral("Welcome <b>Tom</b> & co, you are")));
}

} // namespace

namespace {

struct InfoCase {
    const char *name;
    Info info;
    const char *plain;
    QStringList markup; // pieces of the HTML, in order
};

class LoginInfoTexts : public ::testing::TestWithParam<InfoCase>
{
};

// Checks each text twice: through a TextField for the words a reader sees, and in the HTML itself
// for the colours, bold runs and breaks, which the plain text loses.
TEST_P(LoginInfoTexts, RunsColoursAndBreaks)
{
    const InfoCase &c = GetParam();
    const QString html = Login::infoHtml(c.info, 12, QStringLiteral("Ada"));
    platform::TextField field;
    field.setHtmlText(html);
    EXPECT_EQ(field.text(), QString::fromUtf8(c.plain));
    qsizetype at = 0;
    for (const QString &piece : c.markup) {
        const qsizetype found = html.indexOf(piece, at);
        EXPECT_GE(found, 0) << piece.toStdString() << " in " << html.toStdString();
        // The search goes on from the start of the piece just found, so the pieces must appear in
        // the listed order. A missing piece gives -1, and the max keeps the position for the rest.
        at = std::max<qsizetype>(at, found);
    }
    EXPECT_EQ(html.count(QStringLiteral("face=\"Helvetica\" size=\"12\"")),
              html.count(QStringLiteral("<font")))
        << "every run in Helvetica at the text size";
}

const char *const black = "color=\"#000000\"";
const char *const blue = "color=\"#0000FF\"";
// Each br tag reads back as one line break, so the four in the refused text match its four
// newlines. In the start text the second blue run holds a single space, which separates the link
// from the black sentence after it.
INSTANTIATE_TEST_SUITE_P(
    Table, LoginInfoTexts,
    ::testing::Values(
        InfoCase{
            "Start",
            Info::Start,
            "Login to your Pelliton account\n\nType your username and password into the following boxes and "
            "then press connect.\n\nIf you don't yet have a FREE Pelliton account then... Sign Up Here! This "
            "will give you access to our GCSE forums and special offers",
            {black, "<b>Login to your Pelliton account</b>", "<br><br>", blue, "<u>Sign Up Here!</u>", blue,
             "> </font>", black, "special offers</font>"}},
        InfoCase{
            "LoggedOut",
            Info::LoggedOut,
            "Login to your Pelliton account\n\nType your username and password into the following boxes and "
            "then press connect.\n\nIf you don't yet have a FREE Pelliton account then... Sign Up Here!",
            {"<b>Login to your Pelliton account</b>", blue, "<u>Sign Up Here!</u></font>"}},
        InfoCase{
            "Refused",
            Info::Refused,
            "There was a problem with your login, please check your credentials and try again\n\n\n\nIf you "
            "don't yet have a FREE Pelliton account then... Sign Up Here!",
            {"color=\"#FF0000\"><b>There was a problem", "<br><br><br><br>", black, blue,
             "<u>Sign Up Here!</u></font>"}},
        InfoCase{"Welcome",
                 Info::Welcome,
                 "Welcome Ada, you are logged in to your Pelliton account",
                 {black, "<b>Welcome Ada, you are logged in to your Pelliton account</b>"}}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
