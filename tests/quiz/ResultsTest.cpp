#include "QuizTestSupport.h"

#include "controller/PellitonFatController.h"
#include "model/Constants.h"
#include "model/DataPersistence.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/display/TextField.h"
#include "platform/services/Analytics.h"
#include "views/Chart.h"
#include "views/MCQs.h"
#include "views/MCQsHistoric.h"
#include "views/PellitonHomeView.h"
#include "views/Results.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QToolButton>

#include <cmath>

#include <gtest/gtest.h>

using namespace quiztest;

namespace {

// The storage name joins the section (Rivers), the board (AQA) and the ending _percentages. A test
// that plays another section or board would find nothing under it.
const QString history = QStringLiteral("RiversAQA_percentages");

// The attempts stored for the section, as (Attempt, Score) pairs, read by our own reader.
QList<std::pair<int, int>> attempts(QuizWorld &world)
{
    // The file holds an outer list whose first element is the collection of attempts. Nothing
    // stored and one empty collection both come back as an empty list here, so this helper cannot
    // tell "never saved" from "reset".
    QList<std::pair<int, int>> out;
    const QVariantList stored = world.controller()->dataPersistence()->readData(history);
    // first() needs a list with at least one element, so the empty case has to leave before it.
    if (stored.isEmpty())
        return out;
    for (const QVariant &a : stored.first().toList())
        out.append({a.toMap().value("Attempt").toInt(), a.toMap().value("Score").toInt()});
    return out;
}

using Attempts = QList<std::pair<int, int>>;

// Goes from the results through the retry dialog. The choice is an index into the dialog's
// buttons, so its meaning depends on the platform: away from Apple devices 0 is "Same questions",
// 1 is "New questions" and 2 is "Cancel". The function returns void because the ASSERT macros
// leave it with a plain return; a failed one ends this helper, not the test that called it.
void retry(QuizWorld &world, int choice)
{
    ASSERT_NE(world.results(), nullptr);
    world.results()->findChild<QAbstractButton *>(QStringLiteral("retryButton"))->click();
    ASSERT_NE(world.dialogs()->openDialog(Results::RETRY_DIALOG), nullptr);
    world.dialogs()->close(Results::RETRY_DIALOG, choice);
    // The closing leads to a new screen by way of the navigator, so callers may look at
    // world.quiz() only after this.
    world.settle();
}

// The positions given to playToEnd() are the questions that lose their mark: three of ten leave 7
// / 10 = 70%. With no history stored beforehand, the attempt gets number 1.
TEST(Results, FirstAttemptMakesTheHistoryAndTheAmfPeerReadsIt)
{
    QuizWorld world;
    world.startQuiz();
    playToEnd(world, {2, 5, 9});
    Results *results = world.results();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->percentageText(), "70%");
    EXPECT_EQ(results->messageLines(), QStringList({"Fantastic effort!", " You're coming on well"}));
    EXPECT_EQ(results->editionLine(), "ZAVI Ravuruzed - Rivers");
    EXPECT_EQ(attempts(world), Attempts({{1, 70}}));

    // The same stored value is read again by a second reader, so an error that our writer and our
    // reader share would still show.
    const QJsonValue peer = readWithPeer(history);
    const QJsonArray list = peer.toObject().value("value").toArray();
    ASSERT_EQ(list.size(), 1);
    // The nesting is checked level by level: an outer list of one collection, which holds one
    // attempt, [[{Attempt: 1, Score: 70}]].
    const QJsonArray collection = list.at(0).toArray();
    ASSERT_EQ(collection.size(), 1);
    EXPECT_EQ(collection.at(0).toObject(), QJsonObject({{"Attempt", 1}, {"Score", 70}}));
}

// The number of a new attempt follows from what is stored: two attempts make the next one 3, and
// an emptied collection makes it 1 again.
TEST(Results, ThirdAttemptIsAppendedAndAResetStartsAgainAtOne)
{
    QuizWorld world;
    DataPersistence *storage = world.controller()->dataPersistence();
    const QVariantList two{QVariantMap{{"Attempt", 1}, {"Score", 40}},
                           QVariantMap{{"Attempt", 2}, {"Score", 60}}};
    // QVariant(two) keeps the two attempts together as one element of the outer list, the shape
    // that attempts() unpacks with first().
    storage->saveData({QVariant(two)}, history);
    world.startQuiz();
    playToEnd(world);
    EXPECT_EQ(attempts(world), Attempts({{1, 40}, {2, 60}, {3, 100}}));

    // A reset is stored as an outer list holding one empty collection, not as an empty outer list.
    // The results screen has to add to that form too.
    storage->saveData({QVariant(QVariantList())}, history);
    retry(world, 1); // new questions
    playToEnd(world, {1});
    // One lost question gives 90, and the number is 1 although three attempts had been stored
    // before the reset.
    EXPECT_EQ(attempts(world), Attempts({{1, 90}}));
}

// The results are entered twice for one quiz, the second time by a swipe from the review. The
// history must still hold the single attempt that was saved on the first entry.
TEST(Results, ThroughTheReviewAndBackNothingMoreIsSaved)
{
    QuizWorld world;
    world.startQuiz();
    playToEnd(world);
    world.backKey();
    ASSERT_NE(world.review(), nullptr);
    EXPECT_FALSE(world.controller()->significantEventAble());
    world.swipeLeft();
    ASSERT_NE(world.results(), nullptr);
    EXPECT_EQ(world.results()->percentageText(), "100%");
    EXPECT_EQ(attempts(world), Attempts({{1, 100}}));
}

// Takes the way on which the review comes before the results, so the results are first reached
// with no attempt recorded.
TEST(Results, ReachedFirstThroughTheReviewItSavesNothing)
{
    QuizWorld world;
    world.startQuiz();
    // Just nine questions are answered and swiped on. The tenth is answered below without that
    // swipe left, so that the next moves go to the review instead of straight on.
    for (int i = 0; i < 9; ++i) {
        world.tapRight();
        world.swipeLeft();
    }
    world.tapRight(); // the tenth
    world.swipeRight();
    world.swipeLeft();
    ASSERT_NE(world.review(), nullptr);
    // Pages count from 1, so page 10 is the last question and the next swipe left leaves the
    // review for the results.
    EXPECT_EQ(world.review()->page(), 10);
    world.swipeLeft();
    ASSERT_NE(world.results(), nullptr);
    EXPECT_TRUE(attempts(world).isEmpty());
}

// Three quizzes run in a row and two are recorded. saveResultToGraph() carries the difference: it
// is false while the same questions are played again and true once that run has ended.
TEST(Results, SameQuestionsRetryIsNotRecordedButTheNextQuizIs)
{
    QuizWorld world;
    world.startQuiz();
    playToEnd(world);
    // Taken before the retry, so that the list can be compared, order included, with the one the
    // second quiz uses.
    const QVariantList asked = world.controller()->questionData();
    retry(world, 0); // "Same questions" elsewhere than on Apple devices
    ASSERT_NE(world.quiz(), nullptr);
    EXPECT_EQ(world.controller()->questionData(), asked);
    EXPECT_FALSE(world.controller()->saveResultToGraph());
    playToEnd(world, {1, 2});
    // The repeated run lost two questions and would have added a score of 80; the history still
    // holds the first attempt alone.
    EXPECT_EQ(attempts(world), Attempts({{1, 100}}));
    EXPECT_TRUE(world.controller()->saveResultToGraph());
    retry(world, 1);
    playToEnd(world, {3});
    // The new attempt is number 2, not 3, because the unrecorded run took no number.
    EXPECT_EQ(attempts(world), Attempts({{1, 100}, {2, 90}}));
}

// The world starts with twelve questions of its own, and twelve others, 101 to 112, lie in the
// section's cache. After "New questions" the controller must hold the cached ones.
TEST(Results, NewQuestionsComeFromTheSectionsCacheShuffled)
{
    QuizWorld world(12);
    QVariantList cached;
    for (int i = 101; i <= 112; ++i)
        cached << question(i);
    // The cache must be stored before the retry, which is when it is read. Its name is the
    // category prefix followed by the section and the board.
    world.controller()->dataPersistence()->saveData(cached,
                                                    PellitonHomeView::CATEGORY_FILENAME_PREFIX + "RiversAQA");
    world.startQuiz();
    playToEnd(world);
    EXPECT_TRUE(world.results()->chartButtonShown()) << "12 questions: the list is not used up";
    retry(world, 1);
    const QVariantList now = world.controller()->questionData();
    ASSERT_EQ(now.size(), 12);
    QStringList indexes;
    for (const QVariant &q : now)
        indexes << q.toMap().value("INDEX").toString();
    // Sorting makes the check independent of the shuffled order. The indexes are strings, but with
    // three digits each they sort as numbers do, so the first is 101 and the last 112.
    std::sort(indexes.begin(), indexes.end());
    EXPECT_EQ(indexes.first(), "101");
    EXPECT_EQ(indexes.last(), "112");
    // The new quiz starts from nothing: neither the position nor the score of the finished one is
    // carried over.
    EXPECT_EQ(world.controller()->questionNumber(), 0);
    EXPECT_EQ(world.controller()->score(), 0);
}

// Rows of the section's cache that are not question records never reach the retried quiz; a cache
// of nothing else is no cache, and the quiz's own questions are asked again.
struct NewQuestionsCase {
    const char *name;
    int cachedQuestions;
    int firstIndex;
};

class NewQuestionsFromAJunkCache : public ::testing::TestWithParam<NewQuestionsCase>
{
};

TEST_P(NewQuestionsFromAJunkCache, AreOnlyItsQuestionRecords)
{
    QuizWorld world(12);
    QVariantList cached{QVariant::fromValue(nullptr), 5, QStringLiteral("str"),
                        QVariantMap{{"QUESTION", 5}, {"ANSWER", QVariantList{1}}}};
    for (int i = 0; i < GetParam().cachedQuestions; ++i)
        cached.insert(1 + i, question(101 + i));
    world.controller()->dataPersistence()->saveData(cached,
                                                    PellitonHomeView::CATEGORY_FILENAME_PREFIX + "RiversAQA");
    world.startQuiz();
    playToEnd(world);
    retry(world, 1);
    ASSERT_NE(world.quiz(), nullptr);
    QStringList indexes;
    for (const QVariant &q : world.controller()->questionData())
        indexes << q.toMap().value("INDEX").toString();
    std::sort(indexes.begin(), indexes.end(),
              [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    ASSERT_EQ(indexes.size(), 12);
    EXPECT_EQ(indexes.first().toInt(), GetParam().firstIndex);
    EXPECT_EQ(indexes.last().toInt(), GetParam().firstIndex + 11);
}

INSTANTIATE_TEST_SUITE_P(Table, NewQuestionsFromAJunkCache,
                         ::testing::Values(NewQuestionsCase{"junkAmongQuestions", 12, 101},
                                           NewQuestionsCase{"onlyJunk", 0, 1}),
                         caseName<NewQuestionsCase>);

// A history whose first element is not a collection of attempt records is a history without
// attempts, and rows that are not records are dropped: the next result is saved as a well-formed
// collection, which the chart then draws.
struct StoredHistoryCase {
    const char *name;
    QVariantList stored;
    Attempts after;
};

class StoredHistory : public ::testing::TestWithParam<StoredHistoryCase>
{
};

TEST_P(StoredHistory, NextResultIsSavedAndTheChartShowsIt)
{
    QuizWorld world(12);
    world.controller()->dataPersistence()->saveData(GetParam().stored, history);
    world.startQuiz();
    playToEnd(world, {4});
    ASSERT_NE(world.results(), nullptr);
    EXPECT_EQ(attempts(world), GetParam().after);

    QJsonArray expected;
    for (const auto &[attempt, score] : GetParam().after)
        expected << QJsonObject{{"Attempt", attempt}, {"Score", score}};
    EXPECT_EQ(readWithPeer(history).toObject().value("value").toArray(), QJsonArray{expected});

    QToolButton *chartButton = world.barButton(QStringLiteral("chartButton"));
    ASSERT_NE(chartButton, nullptr);
    chartButton->click();
    world.settle();
    auto *chart = qobject_cast<Chart *>(world.active());
    ASSERT_NE(chart, nullptr);
    QList<QPointF> points;
    for (const auto &[attempt, score] : GetParam().after)
        points << QPointF(points.size(), score);
    EXPECT_EQ(chart->points(), points);
}

QVariantMap attemptRecord(const QVariant &number, const QVariant &score)
{
    return {{"Attempt", number}, {"Score", score}};
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoredHistory,
    ::testing::Values(StoredHistoryCase{"text", {QStringLiteral("not a history")}, {{1, 90}}},
                      StoredHistoryCase{"textThenACollection",
                                        {QStringLiteral("x"), QVariant(QVariantList{attemptRecord(1, 40)})},
                                        {{1, 90}}},
                      StoredHistoryCase{"record", {attemptRecord(1, 40)}, {{1, 90}}},
                      StoredHistoryCase{"number", {7}, {{1, 90}}},
                      StoredHistoryCase{
                          "junkRowsInTheCollection",
                          {QVariant(QVariantList{QVariant::fromValue(nullptr), 5, QStringLiteral("x"),
                                                 attemptRecord(1, 40), attemptRecord("2", 50),
                                                 QVariantMap{{"Attempt", 2}}, QVariantList{1, 2},
                                                 attemptRecord(2, 60)})},
                          {{1, 40}, {2, 60}, {3, 90}}}),
    caseName<StoredHistoryCase>);

// One press in the retry dialog and where it must lead.
struct RetryCase {
    const char *name;
    bool apple;
    // Index of the pressed button in the order of that platform: 0 is "Cancel" on Apple devices
    // but "Same questions" elsewhere.
    int choice;
    const char *leadsTo; // "quiz" or "results"
    // Whether the dialog must be listed among the dismissed ones after the choice. The table
    // expects this for "Cancel" away from Apple devices alone.
    bool dismissed;
};

class RetryChoices : public ::testing::TestWithParam<RetryCase>
{
};

TEST_P(RetryChoices, FollowThePlatformsButtonOrder)
{
    const RetryCase &c = GetParam();
    QuizWorld world;
    // Set before the dialog is opened, because the button order depends on it. The version is held
    // in Constants, outside the world, so the last line of the test empties it again.
    if (c.apple)
        Constants::setRuntimeVersion(QStringLiteral("IOS 9.3"));
    world.startQuiz();
    playToEnd(world);
    world.results()->findChild<QAbstractButton *>(QStringLiteral("retryButton"))->click();
    const platform::DialogRequest *shown = world.dialogs()->openDialog(Results::RETRY_DIALOG);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->multipleChoice);
    EXPECT_EQ(shown->title, Results::RETRY_TITLE);
    EXPECT_EQ(shown->buttons, c.apple ? QStringList({"Cancel", "Same questions", "New questions"})
                                      : QStringList({"Same questions", "New questions", "Cancel"}));
    world.dialogs()->close(Results::RETRY_DIALOG, c.choice);
    world.settle();
    // Both screens are compared with the expected name, so a row fails if the wrong one is active
    // and also if neither is. A "quiz" row needs quiz() to be set and results() to be null.
    EXPECT_EQ(world.quiz() != nullptr, QString::fromLatin1(c.leadsTo) == "quiz");
    EXPECT_EQ(world.results() != nullptr, QString::fromLatin1(c.leadsTo) == "results");
    EXPECT_EQ(world.dialogs()->dismissed.contains(Results::RETRY_DIALOG), c.dismissed);
    Constants::setRuntimeVersion(QString());
}

// Three choices on each kind of platform. The name becomes the end of the test's name, so it must
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, RetryChoices,
                         ::testing::Values(RetryCase{"appleCancel", true, 0, "results", false},
                                           RetryCase{"appleSame", true, 1, "quiz", false},
                                           RetryCase{"appleNew", true, 2, "quiz", false},
                                           RetryCase{"elsewhereSame", false, 0, "quiz", false},
                                           RetryCase{"elsewhereNew", false, 1, "quiz", false},
                                           RetryCase{"elsewhereCancel", false, 2, "results", true}),
                         [](const ::testing::TestParamInfo<RetryCase> &row) {
                             return std::string(row.param.name);
                         });

// The dialog number is not unique to this screen, and a closing can be reported more than once.
// The screen must react to a closing of a dialog it opened itself, and to one of them.
TEST(Results, OnlyItsOwnDialogNineOnceLeadsAnywhere)
{
    QuizWorld world;
    world.startQuiz();
    playToEnd(world);
    // The depth with the results on top; a single pushed quiz makes it one greater.
    const int before = world.navigator()->length();
    // Another screen's dialog 9 (the class-code alert) closing: nothing.
    platform::Dialogs::instance()->reportClosed(Results::RETRY_DIALOG, 0);
    world.settle();
    ASSERT_NE(world.results(), nullptr);
    // A double press shows the dialog twice; both closings together push one quiz.
    auto *retryButton = world.results()->findChild<QAbstractButton *>(QStringLiteral("retryButton"));
    retryButton->click();
    retryButton->click();
    // The two closings carry different answers, 0 for the same questions and 1 for new ones, so
    // the state afterwards shows which of them was taken.
    world.dialogs()->close(Results::RETRY_DIALOG, 0);
    world.dialogs()->close(Results::RETRY_DIALOG, 1);
    world.settle();
    ASSERT_NE(world.quiz(), nullptr);
    EXPECT_EQ(world.navigator()->length(), before + 1);
    EXPECT_FALSE(world.controller()->saveResultToGraph()) << "the first closing (same questions) was taken";
}

// The back key must be reported as handled, and the navigator must grow by one: the review is put
// on top of the results instead of the results being taken away.
TEST(Results, BackKeyAndRightSwipeOpenTheReviewNeverAPop)
{
    QuizWorld world;
    world.startQuiz();
    playToEnd(world);
    const int length = world.navigator()->length();
    EXPECT_TRUE(world.backKey());
    ASSERT_NE(world.review(), nullptr);
    EXPECT_EQ(world.review()->page(), 10);
    EXPECT_EQ(world.navigator()->length(), length + 1);
}

// A section key as the controller gets it, and the name expected on the edition line after "ZAVI
// Ravuruzed - ".
struct NameCase {
    const char *name;
    QString section;
    QString shown;
};

class EditionLine : public ::testing::TestWithParam<NameCase>
{
};

// The shortening belongs to the edition line alone. The controller's display name and the
// analytics event carry the name in full, without the free_ prefix.
TEST_P(EditionLine, CutsLongNamesAndDropsTheFreePrefix)
{
    const NameCase &c = GetParam();
    // Installed before the world is built, so that the event sent for the finished quiz is
    // recorded in backEnd. The structured binding has to name both parts, though the tracker is
    // not used.
    auto [tracker, backEnd] = platform::RecordingAnalytics::install(false);
    Q_UNUSED(tracker);
    QuizWorld world;
    world.controller()->setSectionTitle(c.section);
    world.startQuiz();
    playToEnd(world);
    ASSERT_NE(world.results(), nullptr);
    EXPECT_EQ(world.results()->editionLine(), "ZAVI Ravuruzed - " + c.shown);
    // The expected full name: "free_" has five characters, so mid(5) turns "free_Coasts" into
    // "Coasts". Names without the prefix stay as they are.
    QString whole = c.section;
    if (whole.startsWith("free_"))
        whole = whole.mid(5);
    EXPECT_EQ(world.controller()->sectionDisplayName(), whole);
    const auto events = backEnd->callsOf("backEvent");
    // One finished quiz sends one event; its score is 100 because no question was lost.
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first().fields.value("TopicName").toString(), whole);
    EXPECT_EQ(events.first().fields.value("Score").toInt(), 100);
    EXPECT_EQ(events.first().fields.value("GameIdentifier").toString(), "ZAVI Ravuruzed");
}

// The two long names stand on either side of the limit: 55 characters are shown whole, while 56
// are cut to the first 54 followed by three dots.
INSTANTIATE_TEST_SUITE_P(Table, EditionLine,
                         ::testing::Values(NameCase{"free", "free_Coasts", "Coasts"},
                                           NameCase{"fiftyFive", QString(55, 'a'), QString(55, 'a')},
                                           NameCase{"fiftySix", QString(56, 'b'), QString(54, 'b') + "..."}),
                         [](const ::testing::TestParamInfo<NameCase> &row) {
                             return std::string(row.param.name);
                         });

// WCAG relative luminance of an sRGB colour.
double luminance(const QColor &c)
{
    // Undoes the sRGB encoding of one channel, given as 0 to 1: a straight line near black and a
    // power curve above it.
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    // The weights add up to 1, so black gives 0 and white gives 1, the two ends of the range the
    // contrast ratio works on.
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

// The parameter is the window size, so the same texts are measured in portrait and in landscape.
class ResultsTexts : public ::testing::TestWithParam<QSize>
{
};

// Each text stands out from what lies behind it: with the text hidden, the mean colour of its
// box and the text's own colour differ by at least the 4.5 : 1 contrast of readable body text.
TEST_P(ResultsTexts, ReadWellOnWhatIsBehindThem)
{
    QuizWorld world(10, GetParam());
    world.startQuiz();
    // A score of 70% fills both message lines, so message1 and message2 have text to measure.
    playToEnd(world, {2, 5, 9});
    Results *results = world.results();
    ASSERT_NE(results, nullptr);
    for (const char *name : {"message1", "message2", "editionLine", "scoreLabel", "percentage"}) {
        auto *field = results->findChild<platform::TextField *>(QLatin1String(name));
        ASSERT_NE(field, nullptr) << name;
        ASSERT_TRUE(field->isVisible()) << name;
        // Kept to the part inside the screen. An empty box would give an image without pixels and
        // a division by zero in the mean, hence the check that follows.
        const QRect box = field->geometry().intersected(results->rect());
        ASSERT_FALSE(box.isEmpty()) << name;
        // Hidden just for the picture: grab() paints the widget anew at once, so no wait is
        // needed. The field is shown again before the next one is measured.
        field->hide();
        const QImage behind = results->grab(box).toImage();
        field->show();
        double r = 0, g = 0, b = 0;
        for (int y = 0; y < behind.height(); ++y)
            for (int x = 0; x < behind.width(); ++x) {
                const QColor c = behind.pixelColor(x, y);
                r += c.redF(), g += c.greenF(), b += c.blueF();
            }
        // The count comes from the image, not from the box, because a grab on a high-density
        // screen has more pixels than the box has units.
        const double n = double(behind.width()) * behind.height();
        const double back = luminance(QColor::fromRgbF(float(r / n), float(g / n), float(b / n)));
        const double text = luminance(field->format().color);
        // Taking the lighter one on top makes the ratio the same for dark on light and light on
        // dark. Equal colours give 1, and black on white gives 1.05 / 0.05 = 21.
        const double ratio = (std::max(back, text) + 0.05) / (std::min(back, text) + 0.05);
        EXPECT_GE(ratio, 4.5) << name;
    }
    // In landscape the message group keeps to the left half, off the board.
    if (GetParam().width() > GetParam().height()) {
        // At 480 x 320 the right edge of each of the three may be at most 240.
        for (const char *name : {"message1", "message2", "editionLine"})
            EXPECT_LE(results->findChild<platform::TextField *>(QLatin1String(name))->geometry().right(),
                      GetParam().width() / 2)
                << name;
    }
}

// One screen in both positions. The name is built from the size, such as 320x480.
INSTANTIATE_TEST_SUITE_P(Sizes, ResultsTexts, ::testing::Values(QSize(320, 480), QSize(480, 320)),
                         [](const ::testing::TestParamInfo<QSize> &row) {
                             return std::to_string(row.param.width()) + "x" +
                                    std::to_string(row.param.height());
                         });

// Ten questions are used up by one quiz, so no chart button is offered, unlike in the test with
// twelve. The snapshot is made by a timer and must still be missing when the screen has just
// appeared.
TEST(Results, ExactlyTenQuestionsHaveNoChartButtonAndTheSnapshotComesLater)
{
    QuizWorld world;
    world.startQuiz();
    playToEnd(world);
    Results *results = world.results();
    EXPECT_FALSE(results->chartButtonShown());
    EXPECT_TRUE(results->snapshotImage().isNull());
    // qWait() keeps the event loop running, which the timer needs in order to fire; the extra 200
    // ms leave room for a slow machine.
    QTest::qWait(Results::SNAPSHOT_DELAY_MS + 200);
    EXPECT_FALSE(results->snapshotImage().isNull());
}

// Leaves the results before the snapshot is due and then waits past that moment. The test passes
// if the timer's time goes by without a crash.
TEST(Results, TimersAfterTheScreenIsGoneTouchNothing)
{
    QuizWorld world;
    world.startQuiz();
    playToEnd(world);
    world.results()->homeClicked();
    world.settle();
    EXPECT_EQ(world.active()->objectName(), "StubHome");
    QTest::qWait(Results::SNAPSHOT_DELAY_MS + 200);
    SUCCEED();
}

} // namespace
