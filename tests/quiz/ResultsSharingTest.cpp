#include "QuizTestSupport.h"

#include "controller/PellitonFatController.h"
#include "model/Constants.h"
#include "model/DataPersistence.h"
#include "model/EditionSettings.h"
#include "model/FacebookShare.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/display/Snapshot.h"
#include "platform/services/Analytics.h"
#include "platform/services/Rating.h"
#include "platform/services/Sharing.h"
#include "views/Chart.h"
#include "views/Results.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace quiztest;

namespace {

// Significant events counted from zero, never enough for the rating prompt to show.
class CountedEvents
{
public:
    // The count is kept in a singleton and may hold events from earlier tests, so it starts again
    // from zero here. The destructor puts the threshold to 2 for the tests that follow but leaves
    // the count as it is.
    CountedEvents()
    {
        platform::Rating::instance()->resetCounts();
        platform::Rating::instance()->setSignificantEventsUntilPrompt(1000);
    }
    ~CountedEvents() { platform::Rating::instance()->setSignificantEventsUntilPrompt(2); }
    int count() const { return platform::Rating::instance()->significantEventCount(); }
};

// Looks the button up by object name and gives null if the results view has none of that name.
QAbstractButton *social(Results *results, const char *name)
{
    return results->findChild<QAbstractButton *>(QLatin1String(name));
}

// Misses n questions of ten, for a result of 100 - 10 n percent.
QList<int> missing(int n)
{
    // missing(4) gives 1, 2, 3 and 4, the question numbers that playToEnd() answers wrongly first.
    QList<int> out;
    for (int i = 1; i <= n; ++i)
        out << i;
    return out;
}

// What the user does on the results screen before the snapshot's mark.
enum class Leave { Stay, ChartAndBack, Home, Retry, Chart, Review };

struct EventCase {
    const char *name;
    int missed;
    Leave leave;
    int events;
};

class SignificantEvent : public ::testing::TestWithParam<EventCase>
{
};

// A result over half counts once, at the mark, with the flag as it stands then: also when the
// screen is gone by then, and never after the chart or the review was opened.
TEST_P(SignificantEvent, CountsAResultOverHalfOnceUnlessTheChartOrReviewWasVisited)
{
    const EventCase &c = GetParam();
    QuizWorld world(12);
    CountedEvents counted;
    world.startQuiz();
    playToEnd(world, missing(c.missed));
    const QPointer<Results> results = world.results();
    ASSERT_NE(results, nullptr);
    switch (c.leave) {
    case Leave::Stay:
        break;
    case Leave::ChartAndBack:
        world.barButton("chartButton")->click();
        world.settle();
        ASSERT_NE(qobject_cast<Chart *>(world.active()), nullptr);
        world.barButton("backButton")->click();
        break;
    case Leave::Home:
        world.barButton("homeButton")->click();
        break;
    case Leave::Retry:
        social(results, "retryButton")->click();
        world.dialogs()->close(Results::RETRY_DIALOG, 0);
        break;
    case Leave::Chart:
        world.barButton("chartButton")->click();
        break;
    case Leave::Review:
        world.backKey();
        break;
    }
    world.settle();
    const bool stays = c.leave == Leave::Stay || c.leave == Leave::ChartAndBack;
    if (!stays) {
        ASSERT_TRUE(results.isNull()) << "the results screen is gone before the mark";
    }
    EXPECT_EQ(counted.count(), 0) << "nothing counts before the mark";
    QTest::qWait(Results::SNAPSHOT_DELAY_MS + 200);
    if (stays) {
        ASSERT_NE(world.results(), nullptr);
        EXPECT_FALSE(world.results()->snapshotImage().isNull());
    }
    EXPECT_EQ(counted.count(), c.events);
}

INSTANTIATE_TEST_SUITE_P(Table, SignificantEvent,
                         ::testing::Values(EventCase{"fiftyIsNotOverHalf", 5, Leave::Stay, 0},
                                           EventCase{"sixtyCounts", 4, Leave::Stay, 1},
                                           EventCase{"hundredAfterTheChart", 0, Leave::ChartAndBack, 0},
                                           EventCase{"sixtyLeftForHomeAtOnce", 4, Leave::Home, 1},
                                           EventCase{"hundredLeftForARetryAtOnce", 0, Leave::Retry, 1},
                                           EventCase{"fiftyLeftForHomeAtOnce", 5, Leave::Home, 0},
                                           EventCase{"hundredLeftForTheChartAtOnce", 0, Leave::Chart, 0},
                                           EventCase{"hundredLeftForTheReviewAtOnce", 0, Leave::Review, 0}),
                         caseName<EventCase>);

TEST(ResultsSharing, TheSnapshotIsHalfTheScreenAndMarkedWithTheEditionLine)
{
    QuizWorld world;
    world.controller()->setSectionTitle(QString(60, 'r'));
    world.startQuiz();
    playToEnd(world);
    Results *results = world.results();
    ASSERT_NE(results, nullptr);
    QTest::qWait(Results::SNAPSHOT_DELAY_MS + 200);
    const QImage picture = results->snapshotImage();
    testsupport::saveShot(picture, QStringLiteral("results-snapshot-portrait"));
    // The picture has half the view's width and height, so a view 320 wide gives one of 160.
    EXPECT_EQ(picture.size(), results->size() / 2);
    EXPECT_EQ(results->findChild<QWidget *>(QStringLiteral("snapshotLabel")), nullptr)
        << "the label never stays on the screen";
    // Drawn again without the label, the picture differs only in its top-left corner.
    const QImage plain = platform::snapshot(results, 0.5);
    // Measured in the halved picture, so it covers 40 pixels of the screen. The strip must differ,
    // because only the snapshot has the label, and the rest must be identical, which would also
    // show up anything the label had shifted.
    const int strip = 20;
    EXPECT_NE(picture.copy(0, 0, picture.width(), strip), plain.copy(0, 0, picture.width(), strip));
    EXPECT_EQ(picture.copy(0, strip, picture.width(), picture.height() - strip),
              plain.copy(0, strip, picture.width(), picture.height() - strip));
}

// What decides the form of a tweet: whether a tweet sheet is available and whether the snapshot
// has been taken. The operation and the picture are the expected outcome.
struct TweetCase {
    const char *name;
    bool sheetAvailable;
    bool afterSnapshot;
    const char *operation;
    bool withPicture;
};

class Tweet : public ::testing::TestWithParam<TweetCase>
{
};

TEST_P(Tweet, CarriesThePictureOnlyOnceTakenAndWhereASheetTakesPictures)
{
    const TweetCase &c = GetParam();
    auto [tracker, backEnd] = platform::RecordingAnalytics::install(false);
    Q_UNUSED(tracker);
    platform::RecordingSocialSharing *sharing = platform::RecordingSocialSharing::install();
    sharing->tweetSheetAvailable = c.sheetAvailable;
    QuizWorld world;
    world.startQuiz();
    playToEnd(world);
    Results *results = world.results();
    ASSERT_NE(results, nullptr);
    // Without this wait the button is pressed while the snapshot is still due, and the tweet has
    // no picture to carry.
    if (c.afterSnapshot)
        QTest::qWait(Results::SNAPSHOT_DELAY_MS + 200);
    // Earlier calls are dropped, so the single call expected below is the one made by the click.
    sharing->calls.clear();
    social(results, "twitterButton")->click();

    ASSERT_EQ(sharing->calls.size(), 1);
    const platform::RecordingSocialSharing::Call &call = sharing->calls[0];
    EXPECT_EQ(call.operation, c.operation);
    EXPECT_EQ(call.args, QStringList{"ZAVI Ravuruzed @pelliton #gcse"});
    EXPECT_EQ(!call.picture.isNull(), c.withPicture);
    if (c.withPicture) {
        // The picture sent is the stored snapshot, not a new one of the screen.
        EXPECT_EQ(call.picture, results->snapshotImage());
    }
    const auto events = backEnd->callsOf("backEvent");
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last().args, QStringList{"TweetResultsPressed"});
    EXPECT_EQ(events.last().fields.value("TweetSheetAvailable").toBool(), c.sheetAvailable);
    EXPECT_EQ(events.last().fields.value("GameIdentifier").toString(), "ZAVI Ravuruzed");
    // Takes the recorder out again, so later tests do not share through it.
    platform::SocialSharing::setInstance(nullptr);
}

// Only the row with both a sheet and a snapshot carries a picture. Without a sheet the text goes
// alone, even when the snapshot exists.
INSTANTIATE_TEST_SUITE_P(Table, Tweet,
                         ::testing::Values(TweetCase{"sheetBeforeTheSnapshot", true, false, "tweet", false},
                                           TweetCase{"sheetAfterTheSnapshot", true, true, "tweet", true},
                                           TweetCase{"noSheetBefore", false, false, "tweetTextOnly", false},
                                           TweetCase{"noSheetAfter", false, true, "tweetTextOnly", false}),
                         caseName<TweetCase>);

// Follows the number of shares through three clicks: the first shares at once, the second only
// after the log-in completes, and the third not at all, because the screen is left before its
// log-in ends.
TEST(ResultsSharing, FacebookSharesTheApplicationAtOnceOrAfterTheLogIn)
{
    auto [tracker, backEnd] = platform::RecordingAnalytics::install(false);
    Q_UNUSED(tracker);
    platform::RecordingSocialSharing *sharing = platform::RecordingSocialSharing::install();
    EditionSettings::setValue("facebookResultsLink", "https://maker.example/redirect/");
    EditionSettings::setValue("facebookResultsIconFolder", "https://maker.example/appicons/");
    QuizWorld world;
    world.startQuiz();
    playToEnd(world, {1, 2});
    Results *results = world.results();
    ASSERT_NE(results, nullptr);

    social(results, "facebookButton")->click();
    ASSERT_EQ(sharing->callsOf("shareFacebook").size(), 1);
    const platform::FacebookPost post = sharing->callsOf("shareFacebook")[0].post;
    EXPECT_EQ(post.title, "ZAVI Ravuruzed");
    EXPECT_EQ(post.description, FacebookShare::DESCRIPTION);
    EXPECT_EQ(post.link, "https://maker.example/redirect/");
    // The address is the icon folder from the settings followed directly by the file name, so the
    // setting has to end in a slash.
    EXPECT_EQ(post.picture, "https://maker.example/appicons/GeographyRevision.png");
    EXPECT_EQ(backEnd->callsOf("backEvent").last().args, QStringList{"FacebookResultsPressed"});

    sharing->facebookLoggedIn = false;
    social(results, "facebookButton")->click();
    ASSERT_EQ(sharing->callsOf("loginFacebook").size(), 1);
    EXPECT_EQ(sharing->callsOf("loginFacebook")[0].args, QStringList{"public_profile"});
    // Still the one share from the first click: being logged out, the second click has only asked
    // for the log-in.
    EXPECT_EQ(sharing->callsOf("shareFacebook").size(), 1);
    sharing->emitLoginCompleted();
    EXPECT_EQ(sharing->callsOf("shareFacebook").size(), 2);

    // A log-in that completes once the user has left opens nothing.
    social(results, "facebookButton")->click();
    // Leaving and settling deletes the results view before the log-in is reported. The count of 2
    // afterwards also shows that the third click did not share at once.
    results->homeClicked();
    world.settle();
    sharing->emitLoginCompleted();
    EXPECT_EQ(sharing->callsOf("shareFacebook").size(), 2);
    platform::SocialSharing::setInstance(nullptr);
}

TEST(ResultsSharing, TheDesktopTweetsTheTextInTheBrowsersComposer)
{
    // With no instance set, instance() supplies the default sharing, which opens web pages. The
    // two addresses belong to tweeting and to Facebook, in that order.
    platform::SocialSharing::setInstance(nullptr);
    platform::SocialSharing::instance()->setWebPages(QUrl("https://composer.example/intent/tweet"),
                                                     QUrl("https://share.example/dialog/feed"));
    QList<QUrl> opened;
    // The callback holds the local list by reference, so it must be taken out before the test
    // returns. Returning true reports the page as opened.
    platform::Browser::setOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    QuizWorld world;
    world.startQuiz();
    playToEnd(world);
    // Waiting until the snapshot exists shows that the tweet still carries only text in the
    // browser.
    QTest::qWait(Results::SNAPSHOT_DELAY_MS + 200);
    ASSERT_TRUE(world.results()->socialButtonsShown());
    social(world.results(), "twitterButton")->click();
    social(world.results(), "facebookButton")->click();
    ASSERT_EQ(opened.size(), 2);
    // The text has to be percent-encoded: a bare # would begin the fragment of the address and cut
    // the hashtag off the query. The blank becomes %20, @ becomes %40 and # becomes %23.
    EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded),
              "https://composer.example/intent/tweet?text=ZAVI%20Ravuruzed%20%40pelliton%20%23gcse");
    EXPECT_EQ(opened[1].host(), "share.example");
    EXPECT_TRUE(opened[1].query(QUrl::FullyEncoded).contains("name=ZAVI%20Ravuruzed"));
    platform::Browser::setOpener({});
    platform::SocialSharing::instance()->setWebPages({}, {});
}

TEST(ResultsSharing, TheHighSchoolBuildShowsNoSocialButtons)
{
    QuizWorld world;
    // Set after the world is built, because its constructor resets the constants, and before the
    // quiz starts. It is set back at the end since the value is static.
    Constants::HIGH_SCHOOL = true;
    world.startQuiz();
    playToEnd(world);
    ASSERT_NE(world.results(), nullptr);
    EXPECT_FALSE(world.results()->socialButtonsShown());
    // The buttons still exist in this build and are only hidden, so the lookup must find them.
    EXPECT_TRUE(social(world.results(), "facebookButton")->isHidden());
    EXPECT_TRUE(social(world.results(), "twitterButton")->isHidden());
    Constants::HIGH_SCHOOL = false;
}

TEST(ResultsSharing, TheChartButtonOpensTheSectionsChartAndTheWayBackSavesNothing)
{
    auto [tracker, backEnd] = platform::RecordingAnalytics::install(false);
    Q_UNUSED(tracker);
    QuizWorld world(12);
    world.startQuiz();
    playToEnd(world, {3});
    ASSERT_NE(world.results(), nullptr);
    world.barButton("chartButton")->click();
    world.settle();
    auto *chart = qobject_cast<Chart *>(world.active());
    ASSERT_NE(chart, nullptr);
    // Opening the chart switches this off, in line with the zero events expected after a chart
    // visit in the table above.
    EXPECT_FALSE(world.controller()->significantEventAble());
    // One miss gives 90, so ten questions were counted although the world holds twelve; 11 of 12
    // would give 91.
    EXPECT_EQ(chart->points(), QList<QPointF>({{0, 90}}));
    EXPECT_EQ(chart->titleText(), "Rivers (AQA).");
    chart->backClicked();
    world.settle();
    ASSERT_NE(world.results(), nullptr);
    // The key joins the section title, the board and a fixed ending: "Rivers", "AQA" and
    // "_percentages".
    const QVariantList stored = world.controller()->dataPersistence()->readData("RiversAQA_percentages");
    ASSERT_EQ(stored.size(), 1);
    // The stored entry is itself a list of results. One element means that the result was saved
    // when the quiz ended and not again on the way back.
    EXPECT_EQ(stored.first().toList().size(), 1) << "the return from the chart saves nothing";
    int completed = 0;
    // Each comparison adds 1 for a matching event and 0 otherwise. Two are expected for the one
    // quiz played, although only one percentage is stored.
    for (const auto &call : backEnd->callsOf("backEvent"))
        completed += call.args == QStringList{"TopicCompleted"};
    EXPECT_EQ(completed, 2);
}

} // namespace
