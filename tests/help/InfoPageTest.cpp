// The help screen driven as a user does: the button column under each condition, the silent
// re-login, every button's handler, the home button, both orientations and the clean-up.
#include "../home/HomeFixture.h"

#include "components/NotepadStretch.h"
#include "model/FacebookShare.h"
#include "model/UserProfile.h"
#include "platform/display/TextField.h"
#include "platform/navigator/TabbedApplication.h"
#include "platform/services/Analytics.h"
#include "views/DashboardLogin.h"
#include "views/InfoPage.h"
#include "views/Login.h"

#include <QScrollArea>

namespace {

const QString student = QStringLiteral("student1");
const QString studentPassword = QStringLiteral("Revise+Pass&1=%é ok");

// The stored state a test starts from. None means that neither a profile nor credentials are
// written.
enum class Profile { None, Unregistered, Registered };

class HelpFixture : public HomeFixture
{
protected:
    void SetUp() override
    {
        HomeFixture::SetUp();
        sharing = platform::RecordingSocialSharing::install();
        // The install call returns a pair of which only the tracker is needed; the other half is
        // dropped.
        std::tie(tracker, std::ignore) = platform::RecordingAnalytics::install(true);
    }
    void TearDown() override
    {
        // The base goes first, so any sharing or tracking call made while it clears up still
        // reaches a recorder. After that the static instances are emptied so that none of them
        // lasts into the next test.
        HomeFixture::TearDown();
        platform::SocialSharing::setInstance(nullptr);
        platform::Analytics::setTracker(nullptr);
        platform::Analytics::setBackEnd(nullptr);
        Constants::setRuntimeVersion(QString());
    }

    // Writes the profile and the matching credentials together, because the silent re-login needs
    // both. It must run before openHelp(), which launches the application.
    void storeProfile(Profile profile)
    {
        if (profile == Profile::None)
            return;
        UserProfile p;
        p.setUsername(student);
        p.setRegistered(profile == Profile::Registered);
        files().saveData({QVariant::fromValue(p)}, PellitonHomeView::MEMBER_PROFILE_FILENAME);
        credentials->entries.insert(
            platform::credentials::CredentialStore::ENTRY,
            platform::credentials::CredentialStore::serialise({student, studentPassword}));
    }

    // Launches on the sections page (options stored) or, without options, pushes the help screen
    // as the class-code screen does; returns the help screen once it is current.
    InfoPage *openHelp(bool options = true, QSize size = QSize(320, 480),
                       const std::function<void()> &before = {})
    {
        // A stored choice is what makes the home open on its sections; the two further fields may
        // be empty.
        if (options)
            files().saveData({QStringLiteral("AQA"), QString(), QString()},
                             PellitonHomeView::OPTIONS_UPDATE_FILENAME);
        launch(size);
        settle();
        // Runs when the home has settled but before the help screen is built. Settings changed
        // here therefore affect the help screen without altering how the application started.
        if (before)
            before();
        if (options)
            click(home()->helpButton());
        else
            app->navigator(0)->pushView<InfoPage>(controller(), platform::Transition::SlideRight);
        return waitForView<InfoPage>();
    }
    // Finds a button by its exact label and gives null if the column has none, which a test can
    // rely on only after checking that the page opened.
    PLButton *button(InfoPage *page, const QString &label) const
    {
        for (PLButton *b : page->buttons())
            if (b->getText() == label)
                return b;
        return nullptr;
    }
    // Actions tracked under the help screen's own category, in order. Events from other screens
    // are left out, so tests can compare the complete list.
    QStringList trackedEvents() const
    {
        QStringList out;
        for (const auto &call : tracker->callsOf(QStringLiteral("event")))
            if (call.args.value(0) == InfoPage::TRACKER_CATEGORY)
                out << call.args.value(1);
        return out;
    }
    QList<standin::RecordedRequest> logins() const
    {
        QList<standin::RecordedRequest> out;
        for (const auto &r : server.requestsOfKind(QStringLiteral("web")))
            if (r.method == QLatin1String("getWooSubscriptions.php"))
                out << r;
        return out;
    }

    // Both recorders are set in SetUp(). They are not deleted here; TearDown() only clears the
    // installed instances.
    platform::RecordingSocialSharing *sharing = nullptr;
    platform::RecordingAnalytics *tracker = nullptr;
};

// The conditions that shape the column and the labels expected for them, from top to bottom. A
// class code of "notSet" stands for no linked class.
struct ColumnRow {
    const char *name;
    Profile profile;
    bool zzish;
    const char *classCode;
    bool options;
    QStringList labels;
};

class Column : public HelpFixture, public ::testing::WithParamInterface<ColumnRow>
{
};

TEST_P(Column, ButtonsUnderTheirConditionsLaidOutTopToBottom)
{
    const ColumnRow &row = GetParam();
    storeProfile(row.profile);
    // The dashboard switch and class code are set after the launch, since the labels are chosen
    // when the help screen is created.
    InfoPage *page = openHelp(row.options, QSize(320, 480), [&] {
        Constants::ZZISH = row.zzish;
        controller()->setZzishClassCode(QString::fromLatin1(row.classCode));
    });
    ASSERT_TRUE(page);
    EXPECT_EQ(page->buttonLabels(), row.labels);
    const QList<PLButton *> buttons = page->buttons();
    // The loop below reads the expected labels by button index, so the two lists must be equally
    // long.
    ASSERT_EQ(buttons.size(), row.labels.size());
    // Each button is a plain one with its label, as high as its share of the band less 5 sa,
    // one under the other.
    const int n = int(buttons.size());
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(buttons[i]->getText(), row.labels[i]);
        EXPECT_TRUE(buttons[i]->normalBut);
        EXPECT_TRUE(buttons[i]->isVisible());
        // The band of 208 is divided evenly and the position cut to a whole number. With five
        // buttons each share is 41.6, so the fourth starts at 124.8, which becomes 124.
        EXPECT_EQ(buttons[i]->y(), int(208.0 / n * i)) << i;
        // Five buttons give 41.6 less 5, so 36.6. The tolerance of 1 allows for rounding of the
        // drawn height.
        EXPECT_NEAR(buttons[i]->backGroundHeight(), 208.0 / n - 5, 1) << i;
        EXPECT_EQ(buttons[i]->butWidth, 310);
    }
    // On a stage 320 wide, 5 on the left plus 310 leaves the same margin of 5 on the right.
    EXPECT_EQ(page->findChild<QWidget *>(QStringLiteral("butContainer"))->geometry(),
              QRect(5, 224, 310, 208));
    // Only the nine characters up to the at sign are fixed, so what follows them is not compared.
    EXPECT_EQ(controller()->theCurrentView().left(9), QStringLiteral("InfoPage@"));
    EXPECT_FALSE(app->tabBarVisible());
}

// Shared by the rows without a profile and with an unregistered one, because neither counts as
// logged in.
const QStringList noDashboard = {"Log in", "Download other subjects", "Follow us on Twitter",
                                 "Share on Facebook", "Reset options"};

// Three independent conditions act on the list. A registered profile turns "Log in" into "Log
// out", the dashboard switch adds a second entry worded by whether a class is linked, and missing
// options remove "Reset options" from the end. The column therefore has between four and six
// buttons.
INSTANTIATE_TEST_SUITE_P(
    Help, Column,
    ::testing::Values(
        ColumnRow{"noProfile", Profile::None, false, "notSet", true, noDashboard},
        ColumnRow{"unregisteredProfile", Profile::Unregistered, false, "notSet", true, noDashboard},
        ColumnRow{"registeredProfile",
                  Profile::Registered,
                  false,
                  "notSet",
                  true,
                  {"Log out", "Download other subjects", "Follow us on Twitter", "Share on Facebook",
                   "Reset options"}},
        ColumnRow{"noChosenOptions",
                  Profile::None,
                  false,
                  "notSet",
                  false,
                  {"Log in", "Download other subjects", "Follow us on Twitter", "Share on Facebook"}},
        ColumnRow{"dashboardOn",
                  Profile::None,
                  true,
                  "notSet",
                  true,
                  {"Log in", "Connect to Class Dashboard", "Download other subjects", "Follow us on Twitter",
                   "Share on Facebook", "Reset options"}},
        ColumnRow{"dashboardOnWithAClassLinked",
                  Profile::Registered,
                  true,
                  "GEO123",
                  true,
                  {"Log out", "Disconnect from Class Dashboard", "Download other subjects",
                   "Follow us on Twitter", "Share on Facebook", "Reset options"}},
        ColumnRow{"dashboardOnNoOptions",
                  Profile::None,
                  true,
                  "notSet",
                  false,
                  {"Log in", "Connect to Class Dashboard", "Download other subjects", "Follow us on Twitter",
                   "Share on Facebook"}}),
    [](const ::testing::TestParamInfo<ColumnRow> &row) { return std::string(row.param.name); });

// The number of logins already sent before the help screen opens, so that its own can be told from
// them.
struct ReLoginRow {
    const char *name;
    Profile profile;
    int postsBefore; // the home's own re-login at launch
};

class ReLogin : public HelpFixture, public ::testing::WithParamInterface<ReLoginRow>
{
};

// Opening the help screen with stored credentials sends exactly one more login in the background.
// The reply updates the stored profile but must not change the labels of a screen already showing.
TEST_P(ReLogin, SentWithTheStoredCredentialsAndTheLabelsStay)
{
    const ReLoginRow &row = GetParam();
    storeProfile(row.profile);
    // Waits until the home's own login has been recorded, so it cannot be counted as the one sent
    // by the help screen. With an expected count of 0 this returns at once.
    InfoPage *page = openHelp(true, QSize(320, 480), [&] {
        testsupport::waitFor([&] { return int(logins().size()) == row.postsBefore; });
    });
    ASSERT_TRUE(page);
    // Kept for the comparison after the reply has been handled.
    const QString first = page->buttonLabels().first();
    // One above the earlier count: the first login for the unregistered row, the second for the
    // registered one.
    ASSERT_TRUE(testsupport::waitFor([&] { return int(logins().size()) == row.postsBefore + 1; }));
    EXPECT_EQ(logins().last().formValue(QStringLiteral("username")), student);
    EXPECT_EQ(logins().last().formValue(QStringLiteral("password")), studentPassword);
    // The reply refreshes the stored profile; the screen keeps its labels.
    ASSERT_TRUE(testsupport::waitFor([&] {
        // The profile written by the test has no first name, so "Ada" can only have come from the
        // reply.
        const QVariantList stored = files().readData(PellitonHomeView::MEMBER_PROFILE_FILENAME);
        return !stored.isEmpty() && stored.first().value<UserProfile>().firstName() == QLatin1String("Ada");
    }));
    // This matters most for the unregistered row. The reply makes the stored profile a registered
    // one, for which a newly opened screen would say "Log out", while this one keeps "Log in". The
    // list of labels and the button itself are both checked.
    EXPECT_EQ(page->buttonLabels().first(), first);
    EXPECT_EQ(page->buttons().first()->getText(), first);
}

// At launch the home logs in again only for a registered profile, hence 0 and 1.
INSTANTIATE_TEST_SUITE_P(Help, ReLogin,
                         ::testing::Values(ReLoginRow{"unregistered", Profile::Unregistered, 0},
                                           ReLoginRow{"registered", Profile::Registered, 1}),
                         [](const ::testing::TestParamInfo<ReLoginRow> &row) {
                             return std::string(row.param.name);
                         });

TEST_F(HelpFixture, NoProfileNoReLogin)
{
    ASSERT_TRUE(openHelp());
    // Nothing is expected, so there is no condition to wait for. A fixed 100 ms gives an unwanted
    // login time to reach the server.
    QTest::qWait(100);
    EXPECT_TRUE(logins().isEmpty());
}

// A button that leads to another screen. The dashboard switch is part of the row because the
// dashboard button exists only while it is on.
struct PushRow {
    const char *name;
    const char *label;
    bool zzish;
    const char *screen;
};

class PushingButton : public HelpFixture, public ::testing::WithParamInterface<PushRow>
{
};

TEST_P(PushingButton, OpensItsScreenWithTheController)
{
    const PushRow &row = GetParam();
    InfoPage *page = openHelp(true, QSize(320, 480), [&] { Constants::ZZISH = row.zzish; });
    ASSERT_TRUE(page);
    click(button(page, QString::fromLatin1(row.label)));
    // Waits for the transition to finish as well as for the new screen, so that the pop below
    // starts from a settled navigator.
    ASSERT_TRUE(testsupport::waitFor([&] {
        return activeView() && activeView()->objectName() == QLatin1String(row.screen) &&
               !app->navigator(0)->isTransitioning();
    }));
    // The pushed screen gets the same controller object as its data, not a new one.
    EXPECT_EQ(activeView()->data(), controller());
    // Leads back: the pop hands the controller on.
    app->navigator(0)->popView();
    ASSERT_TRUE(waitForView<InfoPage>());
    // Buttons that only change the screen report nothing, unlike those that open the browser.
    EXPECT_TRUE(trackedEvents().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Help, PushingButton,
    ::testing::Values(PushRow{"logIn", "Log in", false, "Login"},
                      PushRow{"classDashboard", "Connect to Class Dashboard", true, "DashboardLogin"}),
    [](const ::testing::TestParamInfo<PushRow> &row) { return std::string(row.param.name); });

// A button that leaves the application: the runtime it is pressed on, the setting that holds its
// address and the action it reports.
struct BrowserRow {
    const char *name;
    const char *runtime;
    const char *label;
    const char *settingKey;
    const char *tracked;
};

class BrowserButton : public HelpFixture, public ::testing::WithParamInterface<BrowserRow>
{
};

TEST_P(BrowserButton, OpensTheSettingsAddressInTheSystemBrowser)
{
    const BrowserRow &row = GetParam();
    // The runtime version is in place before the screen opens, and with it the choice between the
    // two shop pages.
    InfoPage *page = openHelp(true, QSize(320, 480),
                              [&] { Constants::setRuntimeVersion(QString::fromLatin1(row.runtime)); });
    ASSERT_TRUE(page);
    click(button(page, QString::fromLatin1(row.label)));
    // The address is handed to the browser within the click, so no wait is needed.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl(EditionSettings::string(QString::fromLatin1(row.settingKey))));
    // If the setting were missing, both sides of the comparison above would be empty addresses and
    // still equal. This makes such a gap fail.
    EXPECT_FALSE(opened.first().isEmpty());
    EXPECT_EQ(trackedEvents(), QStringList{QString::fromLatin1(row.tracked)});
    EXPECT_EQ(activeView(), page);
}

// One label leads to different addresses on Android and Apple runtimes but reports the same action
// on both.
INSTANTIATE_TEST_SUITE_P(
    Help, BrowserButton,
    ::testing::Values(BrowserRow{"subjectsOnGooglePlay", "Android", "Download other subjects",
                                 "googlePlayDeveloperPage", "downloadSubjects"},
                      BrowserRow{"subjectsOnApple", "IOS 9.3", "Download other subjects",
                                 "appStoreDeveloperPage", "downloadSubjects"},
                      BrowserRow{"twitter", "Android", "Follow us on Twitter", "twitterPage", "twitter"}),
    [](const ::testing::TestParamInfo<BrowserRow> &row) { return std::string(row.param.name); });

TEST_F(HelpFixture, FacebookShareOpensAtOnceWithALogIn)
{
    InfoPage *page = openHelp();
    ASSERT_TRUE(page);
    click(button(page, InfoPage::SHARE_FACEBOOK));
    const auto shares = sharing->callsOf(QStringLiteral("shareFacebook"));
    ASSERT_EQ(shares.size(), 1);
    // The link and picture are compared with the shared help post, so this test stays right when
    // their values change.
    const platform::FacebookPost help = FacebookShare::helpPost();
    EXPECT_EQ(shares.first().post.title, Constants::APP_NAME);
    EXPECT_EQ(shares.first().post.description, FacebookShare::DESCRIPTION);
    EXPECT_EQ(shares.first().post.link, help.link);
    EXPECT_EQ(shares.first().post.picture, help.picture);
    // The recorder starts out logged in to Facebook, so the share must go ahead without asking.
    EXPECT_TRUE(sharing->callsOf(QStringLiteral("loginFacebook")).isEmpty());
    EXPECT_EQ(trackedEvents(), QStringList{QStringLiteral("facebookShare")});
}

TEST_F(HelpFixture, FacebookShareWithoutALogInAsksForOneFirstAndNotAfterLeaving)
{
    // Only the log-in is taken away; sharing itself stays supported, so the press has to ask for a
    // log-in before anything can be shared.
    sharing->facebookLoggedIn = false;
    InfoPage *page = openHelp();
    ASSERT_TRUE(page);
    click(button(page, InfoPage::SHARE_FACEBOOK));
    const auto logins = sharing->callsOf(QStringLiteral("loginFacebook"));
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins.first().args, QStringList{QStringLiteral("public_profile")});
    EXPECT_TRUE(sharing->callsOf(QStringLiteral("shareFacebook")).isEmpty());
    // A cancelled log-in leaves the screen as it was; the next press starts again.
    sharing->emitLoginCancelled();
    click(button(page, InfoPage::SHARE_FACEBOOK));
    // The recorder keeps every call, so the count goes from 1 to 2 when the cancelled attempt is
    // followed by a new one.
    EXPECT_EQ(sharing->callsOf(QStringLiteral("loginFacebook")).size(), 2);
    sharing->emitLoginCompleted();
    // The share waits for the completed log-in. A single one also shows that the cancelled attempt
    // left nothing behind that would share a second time.
    EXPECT_EQ(sharing->callsOf(QStringLiteral("shareFacebook")).size(), 1);

    // A log-in that completes once another screen is current opens nothing.
    click(button(page, InfoPage::SHARE_FACEBOOK));
    // Leaves the help screen while its third log-in is still open.
    click(button(page, InfoPage::LOG_IN));
    ASSERT_TRUE(waitForView<Login>());
    sharing->emitLoginCompleted();
    // The count stays at the one share from before, although the log-in did complete.
    EXPECT_EQ(sharing->callsOf(QStringLiteral("shareFacebook")).size(), 1);
}

// Without support the press is ignored: no log-in is requested, nothing is shared and the screen
// stays.
TEST_F(HelpFixture, WithoutTheSharingExtensionFacebookDoesNothing)
{
    sharing->facebookSupported = false;
    InfoPage *page = openHelp();
    ASSERT_TRUE(page);
    click(button(page, InfoPage::SHARE_FACEBOOK));
    EXPECT_TRUE(sharing->callsOf(QStringLiteral("loginFacebook")).isEmpty());
    EXPECT_TRUE(sharing->callsOf(QStringLiteral("shareFacebook")).isEmpty());
    EXPECT_EQ(activeView(), page);
}

// Resetting clears the stored choice and opens a further home on its options page. It also raises
// a flag under which the start button offers to save new options instead of getting started.
TEST_F(HelpFixture, ResetOptionsEmptiesTheStoredChoiceAndOpensTheOptionsPage)
{
    InfoPage *page = openHelp();
    ASSERT_TRUE(page);
    click(button(page, InfoPage::RESET_OPTIONS));
    PellitonHomeView *fresh = nullptr;
    // The home is looked up afresh on each try, because the new one exists only some time after
    // the click. It is ready when the transition has ended and its creation is complete.
    ASSERT_TRUE(testsupport::waitFor([&] {
        fresh = home();
        return fresh && !app->navigator(0)->isTransitioning() && fresh->viewCreationComplete();
    }));
    EXPECT_TRUE(files().readData(PellitonHomeView::OPTIONS_UPDATE_FILENAME).isEmpty());
    EXPECT_TRUE(Constants::RESETTING_OPTIONS);
    EXPECT_TRUE(fresh->optionsPageShown());
    EXPECT_EQ(fresh->startButton()->getText(), QStringLiteral("Save new options"));
    EXPECT_EQ(trackedEvents(), QStringList{QStringLiteral("restOptions")});
    // The first home, the help screen and the new home: the new one is pushed on top, and nothing
    // below it is removed.
    EXPECT_EQ(app->navigator(0)->length(), 3);

    // Left without saving, the next launch starts on the options page again.
    launch();
    // The emptied choice is on file, so a new start finds no options. The button then shows its
    // first-run wording, not the one used during a reset.
    EXPECT_TRUE(home()->optionsPageShown());
    EXPECT_EQ(home()->startButton()->getText(), QStringLiteral("Let's get started!"));
}

TEST_F(HelpFixture, TheHomeButtonOpensANewHomeOnTheSections)
{
    InfoPage *page = openHelp();
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->homeButton());
    EXPECT_TRUE(page->navigationContent().contains(page->homeButton()));
    // Set to the opposite of what is expected afterwards, so the later check proves that the press
    // cleared it.
    Constants::INITIAL_OPTIONS = true;
    click(page->homeButton());
    PellitonHomeView *fresh = nullptr;
    ASSERT_TRUE(testsupport::waitFor([&] {
        fresh = home();
        return fresh && !app->navigator(0)->isTransitioning() && fresh->viewCreationComplete();
    }));
    EXPECT_FALSE(Constants::INITIAL_OPTIONS);
    // The home is a newly pushed screen, not the earlier one uncovered by a pop, and it receives
    // the controller as its data.
    EXPECT_FALSE(fresh->startedFromPop());
    EXPECT_EQ(fresh->data(), controller());
    EXPECT_EQ(trackedEvents(), QStringList{QStringLiteral("home")});
    // The sections may appear only after the view has been created, so this is waited for
    // separately.
    EXPECT_TRUE(testsupport::waitFor([&] { return fresh->sectionsPageShown(); }));
}

TEST_F(HelpFixture, TheScreenViewIsTrackedAndTheTabBarHiddenWhileItShows)
{
    ASSERT_TRUE(openHelp());
    QStringList views;
    for (const auto &call : tracker->callsOf(QStringLiteral("view")))
        views << call.args.value(0);
    // Other screens report their views to the same tracker, so the list is searched and not
    // compared as a whole.
    EXPECT_TRUE(views.contains(QStringLiteral("info")));
    EXPECT_FALSE(app->tabBarVisible());
    app->navigator(0)->popView();
    ASSERT_TRUE(waitForView<PellitonHomeView>());
    // The tab bar belongs to the home again once the help screen is gone; hiding it must not
    // outlast that screen.
    EXPECT_TRUE(app->tabBarVisible());
}

// A stage size to open at and the one to turn to, which has the same sides exchanged.
struct TurnRow {
    const char *name;
    QSize from;
    QSize to;
};

class Turning : public HelpFixture, public ::testing::WithParamInterface<TurnRow>
{
};

// The column and the text follow each resize, and what the screen shows is saved for a person to
// look at in both orientations.
TEST_P(Turning, LaysTheButtonsAndTheHelpTextOutAgain)
{
    const TurnRow &row = GetParam();
    // A registered profile with options stored gives a column of five buttons.
    storeProfile(Profile::Registered);
    InfoPage *page = openHelp(true, row.from);
    ASSERT_TRUE(page);
    QCoreApplication::processEvents();
    testsupport::saveShot(app->grab().toImage(), QStringLiteral("help-%1-before").arg(row.name),
                          QStringLiteral("help"));
    // Works out the expected layout for a stage size and compares the live screen with it. It runs
    // before and after the turn, so anything left over from the old size shows as a difference.
    auto check = [&](QSize size) {
        InfoScreenOrientationValues v;
        HomeScreenOrientationValues::stageResized(size.width(), size.height(), &v);
        // The average scale is filled in by hand before the layout values are read. It is 1.0 for
        // 320 by 480 and 2.24 for 1024 by 768, and as only the sum of the sides counts, a turn
        // does not change it.
        v.scaleFactorAverage = (size.width() + size.height()) / 800.0;
        const QList<PLButton *> buttons = page->buttons();
        const int n = int(buttons.size());
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(buttons[i]->y(), v.butY(n, i)) << i;
            EXPECT_EQ(buttons[i]->butWidth, v.butWidth()) << i;
        }
        EXPECT_EQ(page->findChild<QWidget *>(QStringLiteral("butContainer"))->pos(),
                  QPoint(v.butGroupX(), v.butContainerY()));
        EXPECT_EQ(page->scroller()->geometry().topLeft(), QPoint(v.textScrollerX(), v.textScrollerY()));
        EXPECT_EQ(page->scroller()->height(), v.scrollerHeight());
        EXPECT_EQ(page->fontSize(), v.infoTextFontSize());
        // The font size is written into the text itself, so a new size means that the text must be
        // built again.
        EXPECT_EQ(page->questionLabel()->htmlText(), InfoPage::helpText(v.infoTextFontSize()));
        // The text stands on the notepad, clear of the buttons.
        const QRect text = page->scroller()->geometry();
        const QRect column = page->findChild<QWidget *>(QStringLiteral("butContainer"))->geometry();
        EXPECT_FALSE(text.intersects(column));
        // The page edge is given relative to the notepad, so the notepad's own position is added
        // before comparing.
        EXPECT_LE(text.right(), int(page->notepad()->x() + page->notepad()->pageRight()));
    };
    check(row.from);
    app->resize(row.to);
    // The stage has to take over the new size before the layout can follow it. The events run
    // after this let any queued layout work finish, so the second check does not read old
    // positions.
    ASSERT_TRUE(testsupport::waitFor([&] { return platform::Stage::instance()->size() == row.to; }));
    QCoreApplication::processEvents();
    check(row.to);
    testsupport::saveShot(app->grab().toImage(), QStringLiteral("help-%1-after").arg(row.name),
                          QStringLiteral("help"));
}

// The two rows turn in opposite directions: the phone from upright to wide, the tablet from wide
// to upright.
INSTANTIATE_TEST_SUITE_P(Help, Turning,
                         ::testing::Values(TurnRow{"phone", {320, 480}, {480, 320}},
                                           TurnRow{"tablet", {1024, 768}, {768, 1024}}),
                         [](const ::testing::TestParamInfo<TurnRow> &row) {
                             return std::string(row.param.name);
                         });

TEST(HelpText, HoldsTheQuestionsAndTheEditionsSentenceAtItsSize)
{
    // This test uses no fixture, so it brings the static constants to a known state and loads the
    // edition's settings itself. The text is built from them.
    Constants::resetToStartValues();
    Constants::applyEditionSettings();
    const QString html = InfoPage::helpText(17);
    EXPECT_TRUE(
        html.startsWith(QStringLiteral("<font face=\"Helvetica\" size=\"17\"><br/><b>Here are a few more "
                                       "questions..</b><br/><br/>")));
    // Every heading must be bold and followed directly by a line break, so the search includes the
    // tags around it.
    for (const char *heading :
         {"What is this?", "How does it work?", "Can I track my progress?",
          "Can I share my results with friends on Facebook and Twitter?",
          "Tell me about the Assignments functionality", "Do I always need to have an internet connection?",
          "And if I have any other questions?"})
        EXPECT_TRUE(html.contains(QStringLiteral("<b>%1</b><br/>").arg(QString::fromLatin1(heading))))
            << heading;
    // The application name, number of questions and syllabus come from the edition's values, so
    // the sentence is put together from them here too and holds for each edition.
    EXPECT_TRUE(html.contains(QStringLiteral("It's the Pelliton ") + Constants::APP_NAME +
                              QStringLiteral(" App! Over ") + Constants::NUMBER_OF_QUESTIONS +
                              QStringLiteral(" original multiple choice questions ") + Constants::SYLLABUS));
    EXPECT_TRUE(html.contains(QStringLiteral("<br/>Pelliton have ")));
    EXPECT_TRUE(html.contains(EditionSettings::string(QStringLiteral("supportEmail"))));
    EXPECT_TRUE(html.endsWith(QStringLiteral("<br/><br/></font>")));
    // The constants are static, so the start values are restored for the tests that follow.
    Constants::resetToStartValues();
}

} // namespace
