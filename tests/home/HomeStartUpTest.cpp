// The three kinds of home creation (launch, a new home view pushed, a return by pop), the login
// request and the silent re-login, the rating prompt, the back key and the tab change.
#include "HomeFixture.h"

#include "model/UserProfile.h"
#include "platform/navigator/TabbedApplication.h"
#include "platform/services/ClassDashboard.h"
#include "views/InfoPage.h"
#include "views/Login.h"
#include "views/MinimalScreen.h"
#include "views/SettingsPage.h"

#include <QLabel>

namespace {

// The launch happens in every row. NewPush then pushes a second home over the launched one, while
// Pop pushes the Login screen and goes back from it, which makes a home of its own.
enum class Creation { Launch, NewPush, Pop };

// The counts run over the whole test, the launch included, and not just over the creation under
// test. For "newPush" that gives 2 launches and 2 login requests: one from the launched home and
// one from the pushed home.
struct StartUpRow {
    const char *name;
    Creation creation;
    bool registered;
    bool fromPop;
    bool ratingSetUp;
    int launches;      // the rating prompt's launch count after the creation
    int loginRequests; // dialog 48 shown, in all
    int reLogins;      // login posts on the wire, in all
    int historicQuestionNumber;
};

class StartUp : public HomeFixture, public ::testing::WithParamInterface<StartUpRow>
{
};

TEST_P(StartUp, ControllerRatingLoadUpAndLogin)
{
    const StartUpRow &row = GetParam();
    storeChoiceAndSections(QStringLiteral("AQA"), {QStringLiteral("Rivers"), QStringLiteral("Coasts")});
    // The silent re-login needs a registered profile and stored credentials with the same
    // username, so both are written before the launch reads them.
    if (row.registered) {
        UserProfile profile;
        profile.setUsername(QStringLiteral("oldform"));
        profile.setRegistered(true);
        files().saveData({QVariant::fromValue(profile)}, PellitonHomeView::MEMBER_PROFILE_FILENAME);
        credentials->entries.insert(
            platform::credentials::CredentialStore::ENTRY,
            platform::credentials::CredentialStore::serialise({"oldform", "rivers2014"}));
    }
    launch();
    settle();
    // The re-login's reply is stored before the next creation reads the profile.
    if (row.registered) {
        // The profile saved above sets no first name, so reading "Tom" proves that the login reply
        // has been stored over it. Without this wait the second home could read the old profile
        // while the first login is still under way.
        ASSERT_TRUE(testsupport::waitFor([&] {
            const QVariantList stored = files().readData(PellitonHomeView::MEMBER_PROFILE_FILENAME);
            return !stored.isEmpty() &&
                   stored.first().value<UserProfile>().firstName() == QLatin1String("Tom");
        }));
    }
    // Set only after the launched home has settled, so the number checked at the end shows what
    // the second creation did to it: 5 when it was left alone, 0 after a pop.
    controller()->setHistoricQuestionNumber(5);
    PellitonHomeView *view = home();
    if (row.creation == Creation::NewPush) {
        app->navigator(0)->pushView<PellitonHomeView>(controller());
        // The pushed home is taken only when home() gives another object than before and the
        // transition has ended; earlier, `view` could still be the launched one.
        testsupport::waitFor(
            [&] { return home() != view && home() && !app->navigator(0)->isTransitioning(); });
        view = home();
    } else if (row.creation == Creation::Pop) {
        view = popBackFrom([&] { app->navigator(0)->pushView<Login>(controller()); });
    }
    ASSERT_TRUE(view);
    settle();
    // Waits for as many posts as the row expects, so a row with 0 goes on at once. One login too
    // many is caught not here but by the exact count below.
    testsupport::waitFor(
        [&] { return int(server.requestsOfKind(QStringLiteral("web")).size()) >= row.reLogins; }, 2000);

    EXPECT_NE(OneTimeOperations::sharedInstance(), nullptr);
    EXPECT_EQ(view->startedFromPop(), row.fromPop);
    EXPECT_EQ(view->ratingPromptSetUp(), row.ratingSetUp);
    EXPECT_EQ(platform::Rating::instance()->launchCount(), row.launches);
    // `shown` still holds dialogs that have closed, unlike openDialog(), so the requests of both
    // homes are counted: the "pop" row finds 2 although the first dialog went with the launched
    // home.
    int shown48 = 0;
    for (const auto &d : dialogs->shown)
        shown48 += d.id == 48 ? 1 : 0;
    EXPECT_EQ(shown48, row.loginRequests);
    const auto posts = server.requestsOfKind(QStringLiteral("web"));
    int logins = 0;
    for (const auto &p : posts) {
        if (p.method != QLatin1String("getWooSubscriptions.php"))
            continue;
        ++logins;
        EXPECT_EQ(p.formValue(QStringLiteral("username")), QStringLiteral("oldform"));
        EXPECT_EQ(p.formValue(QStringLiteral("password")), QStringLiteral("rivers2014"));
    }
    EXPECT_EQ(logins, row.reLogins);
    // The popped load-up resets the review position; the initial load-up leaves it.
    EXPECT_EQ(controller()->historicQuestionNumber(), row.historicQuestionNumber);
    // Either load-up builds the page from the stored list, without a sections call.
    EXPECT_TRUE(view->sectionsPageShown());
    EXPECT_TRUE(calls(QStringLiteral("getSectionsByBoard")).isEmpty());
    EXPECT_EQ(controller()->theCurrentView(), view->identity());
    EXPECT_FALSE(controller()->doingAssignment());
    EXPECT_TRUE(controller()->significantEventAble());
}

// Reading "pop" through the test: the launch counts 1 and asks for the login once; the popped home
// asks again, which makes 2, adds no launch and sets the 5 back to 0. "popRegistered" has 2 login
// posts in place of the 2 dialogs.
INSTANTIATE_TEST_SUITE_P(
    Home, StartUp,
    ::testing::Values(StartUpRow{"launch", Creation::Launch, false, false, true, 1, 1, 0, 5},
                      StartUpRow{"launchRegistered", Creation::Launch, true, false, true, 1, 0, 1, 5},
                      StartUpRow{"newPush", Creation::NewPush, false, false, true, 2, 2, 0, 5},
                      StartUpRow{"newPushRegistered", Creation::NewPush, true, false, true, 2, 0, 2, 5},
                      StartUpRow{"pop", Creation::Pop, false, true, false, 1, 2, 0, 0},
                      StartUpRow{"popRegistered", Creation::Pop, true, true, false, 1, 0, 2, 0}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(HomeFixture, LoginRequestLeadsToTheLoginScreen)
{
    launch();
    ASSERT_TRUE(dialogs->openDialog(48));
    EXPECT_EQ(dialogs->openDialog(48)->message, Constants::LOGIN_REQUEST_BODY);
    ASSERT_TRUE(dialogs->close(48, 0));
    EXPECT_TRUE(waitForView<Login>());
}

TEST_F(HomeFixture, ScreensStandingInShowTheirTitleAndAHomeButtonThatLeadsBack)
{
    launch();
    ASSERT_TRUE(dialogs->cancel(48));
    app->navigator(0)->pushView(
        [] {
            return new MinimalScreen(QStringLiteral("StandIn"), QStringLiteral("Progress charts"),
                                     QStringLiteral("Not available yet."));
        },
        controller());
    ASSERT_TRUE(waitForView<MinimalScreen>());
    auto *title = app->navigator(0)->findChild<QLabel *>(QStringLiteral("actionBarTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text().toStdString(), "Progress charts");
    // The label's centre is relative to the label, so it is mapped to the app window before it is
    // compared with the window's middle. In a window 320 wide, 158 to 162 would pass.
    const int middle = title->mapTo(app.get(), title->rect().center()).x();
    EXPECT_NEAR(middle, app->width() / 2, 2);
    auto *homeButton = app->navigator(0)->findChild<QToolButton *>(QStringLiteral("homeButton"));
    ASSERT_TRUE(homeButton);
    EXPECT_TRUE(homeButton->isVisible());
    homeButton->click();
    EXPECT_TRUE(waitForView<PellitonHomeView>());
}

TEST_F(HomeFixture, CancelledLoginRequestStaysHome)
{
    launch();
    PellitonHomeView *view = home();
    ASSERT_TRUE(dialogs->cancel(48));
    QTest::qWait(30);
    EXPECT_EQ(home(), view);
}

// The dialog is open only while a home that asks for it is in front: a tab change or a push closes
// it, and the return to the tab or a pop brings it up again. The test relies on no registered
// profile being stored, since a registered user gets no login request.
TEST_F(HomeFixture, LoginRequestGoesWithTheHomeThatAskedForIt)
{
    storeChoiceAndSections(QStringLiteral("AQA"), {QStringLiteral("Rivers")});
    launch();
    ASSERT_TRUE(dialogs->openDialog(48));
    // Another tab, or another screen of this tab, does not keep the home's dialog over it.
    app->setSelectedIndex(1);
    EXPECT_EQ(dialogs->openDialog(48), nullptr);
    app->setSelectedIndex(0);
    ASSERT_TRUE(dialogs->openDialog(48));
    click(home()->helpButton());
    ASSERT_TRUE(waitForView<InfoPage>());
    EXPECT_EQ(dialogs->openDialog(48), nullptr);
    // The home that the pop makes asks again, and the left screen's clean-up leaves that one open.
    app->navigator(0)->popView();
    ASSERT_TRUE(waitForView<PellitonHomeView>());
    QTest::qWait(30);
    EXPECT_TRUE(dialogs->openDialog(48));
}

// The profile belongs to "sam" and the credentials to "alex", so no login is posted. As the
// profile is registered, the login request does not open either.
TEST_F(HomeFixture, StoredCredentialsOfAnotherUserAreNotSent)
{
    UserProfile profile;
    profile.setUsername(QStringLiteral("sam"));
    profile.setRegistered(true);
    files().saveData({QVariant::fromValue(profile)}, PellitonHomeView::MEMBER_PROFILE_FILENAME);
    credentials->entries.insert(platform::credentials::CredentialStore::ENTRY,
                                platform::credentials::CredentialStore::serialise({"alex", "other"}));
    launch();
    settle();
    // The checks below are for things that must not happen and so cannot be waited for; a fixed 50
    // ms gives a late post the time to show up.
    QTest::qWait(50);
    EXPECT_TRUE(server.requestsOfKind(QStringLiteral("web")).isEmpty());
    EXPECT_EQ(dialogs->openDialog(48), nullptr);
}

TEST_F(HomeFixture, BackKeyDoesNothingOnTheHomeScreen)
{
    launch();
    PellitonHomeView *view = home();
    EXPECT_TRUE(app->backKey());
    QTest::qWait(20);
    EXPECT_EQ(home(), view);
    EXPECT_FALSE(view->cleanedUp());
}

// The same view object lives through the tab change: leaving empties it, and the return fills it
// again under a new identity. The checks that follow each setSelectedIndex() directly have no wait
// before them, so the clean-up and the restart must be complete when that call returns.
TEST_F(HomeFixture, TabChangeCleansUpAtOnceAndTheReturnStartsAfresh)
{
    storeChoiceAndSections(QStringLiteral("AQA"), {QStringLiteral("Rivers"), QStringLiteral("Coasts")});
    launch();
    settle();
    server.clearRequests();
    PellitonHomeView *view = home();
    const QString first = view->identity();
    app->setSelectedIndex(1);
    EXPECT_TRUE(view->cleanedUp());
    EXPECT_TRUE(view->sectionButtons().isEmpty());
    ASSERT_TRUE(testsupport::waitFor([&] { return !calls(QStringLiteral("getLastUpdate")).isEmpty(); }));
    app->setSelectedIndex(0);
    EXPECT_FALSE(view->cleanedUp());
    EXPECT_NE(view->identity(), first);
    EXPECT_EQ(controller()->theCurrentView(), view->identity());
    EXPECT_EQ(view->sectionButtons().size(), 2);
}

TEST_F(HomeFixture, ActionBarButtonsOpenHelpAndCharts)
{
    storeChoiceAndSections(QStringLiteral("OCR"), {QStringLiteral("Rivers")});
    launch();
    // Emptied so that the list read back below must have been written after this point, on the way
    // to the help page. Only a board was chosen, so the other two places hold empty strings.
    files().saveData({}, PellitonHomeView::OPTIONS_UPDATE_FILENAME);
    click(home()->helpButton());
    EXPECT_TRUE(waitForView<InfoPage>());
    EXPECT_EQ(files().readData(PellitonHomeView::OPTIONS_UPDATE_FILENAME),
              (QVariantList{QStringLiteral("OCR"), QString(), QString()}));
    app->navigator(0)->popView();
    ASSERT_TRUE(waitForView<PellitonHomeView>());
    click(home()->chartButton());
    EXPECT_TRUE(waitForView<SettingsPage>());
}

// Both stored lists have one entry where a whole one has three. The missing options read as empty
// strings, and a class link with nothing but a name makes no class-dashboard user.
TEST_F(HomeFixture, ShortStoredListsReadSafely)
{
    files().saveData({QStringLiteral("AQA")}, PellitonHomeView::OPTIONS_UPDATE_FILENAME);
    files().saveData({QStringLiteral("Sam")}, QStringLiteral("ZZISH_CREDENTIALS"));
    auto *dashboard = new platform::RecordingClassDashboard;
    platform::ClassDashboard::setInstance(dashboard);
    launch(QSize(320, 480), [] { EditionSettings::setValue(QStringLiteral("zzish"), true); });
    EXPECT_EQ(Constants::BOARD_CHOICE, QStringLiteral("AQA"));
    EXPECT_EQ(Constants::TIER1_CHOICE, QString());
    EXPECT_EQ(Constants::CHOSEN_OPTIONS_ARRAY, (QStringList{QStringLiteral("AQA"), QString(), QString()}));
    EXPECT_TRUE(controller()->zzishUser().isEmpty());
    ASSERT_TRUE(testsupport::waitFor([&] { return !calls(QStringLiteral("getSectionsByBoard")).isEmpty(); }));
    EXPECT_EQ(calls(QStringLiteral("getSectionsByBoard"))[0].args, QVariantList{QStringLiteral("AQA")});
    settle();

    // A whole class link makes the class-dashboard user.
    files().saveData({QStringLiteral("Sam"), QStringLiteral("CLASS1"), QStringLiteral("sam01")},
                     QStringLiteral("ZZISH_CREDENTIALS"));
    launch(QSize(320, 480), [] { EditionSettings::setValue(QStringLiteral("zzish"), true); });
    EXPECT_FALSE(controller()->zzishUser().isEmpty());
    EXPECT_EQ(controller()->zzishClassCode(), QStringLiteral("CLASS1"));
    bool created = false;
    bool named = false;
    // Looks for the two calls among whatever else was recorded, in any order. The link's third
    // entry, "sam01", goes to createUser, and its first, "Sam", is the name given to setUserName.
    for (const auto &c : dashboard->calls) {
        created = created || (c.operation == QLatin1String("createUser") && c.args.value(0) == "sam01");
        named = named || (c.operation == QLatin1String("setUserName") && c.args.value(1) == "Sam");
    }
    EXPECT_TRUE(created);
    EXPECT_TRUE(named) << "the user is shown under the link's display name";
    platform::ClassDashboard::setInstance(new platform::ClassDashboard);
}

struct RatingRow {
    const char *name;
    int button;
    bool autoPrompt;
    int eventsUntilPrompt;
    bool storeOpened;
};

class RatingChoice : public HomeFixture, public ::testing::WithParamInterface<RatingRow>
{
};

TEST_P(RatingChoice, AnswersChangeThePrompting)
{
    launch();
    platform::Rating *rating = platform::Rating::instance();
    EXPECT_EQ(rating->significantEventsUntilPrompt(), 2);
    EXPECT_EQ(rating->daysUntilPrompt(), -1);
    // The limit is 2 events, so the first must not open the prompt and the second must.
    rating->userDidSignificantEvent();
    EXPECT_EQ(dialogs->openDialog(platform::Rating::DIALOG_ID), nullptr);
    rating->userDidSignificantEvent();
    const platform::DialogRequest *prompt = dialogs->openDialog(platform::Rating::DIALOG_ID);
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->title, QStringLiteral("How are we doing?"));
    EXPECT_EQ(prompt->buttons, (QStringList{QStringLiteral("Sure"), QStringLiteral("No thanks"),
                                            QStringLiteral("Another time")}));
    ASSERT_TRUE(dialogs->close(platform::Rating::DIALOG_ID, GetParam().button));
    EXPECT_EQ(rating->autoPrompt(), GetParam().autoPrompt);
    EXPECT_EQ(rating->significantEventsUntilPrompt(), GetParam().eventsUntilPrompt);
    EXPECT_EQ(!opened.isEmpty(), GetParam().storeOpened);
    // "No thanks" and "Another time" start the event count again at 0, so the next prompt needs a
    // full new run of events. "Sure" turns the automatic prompt off instead.
    if (GetParam().button != 0) {
        EXPECT_EQ(rating->significantEventCount(), 0);
    }
    // The counts outlive the run.
    launch();
    EXPECT_EQ(rating->autoPrompt(), GetParam().autoPrompt);
}

// "noThanks" raises the limit from 2 to 10 events, while "anotherTime" keeps it at 2; both leave
// the automatic prompt on and open no store. "sure" opens the store and ends the prompting, with
// the limit still at 2.
INSTANTIATE_TEST_SUITE_P(Home, RatingChoice,
                         ::testing::Values(RatingRow{"sure", 0, false, 2, true},
                                           RatingRow{"noThanks", 1, true, 10, false},
                                           RatingRow{"anotherTime", 2, true, 2, false}),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
