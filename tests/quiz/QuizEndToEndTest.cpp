// From the home screen to the results and round again, with the real gateway and diagrams coming
// from the stand-in content server, input given as taps and mouse swipes.
#include "../home/HomeFixture.h"
#include "QuizTestSupport.h"

#include "views/Chart.h"
#include "views/MCQs.h"
#include "views/MCQsHistoric.h"
#include "views/Results.h"
#include "views/SettingsPage.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>

namespace {

// Reads the saved history back through the peer instead of the application's own storage code. The
// attempts are the first entry of the stored list, hence at(0). If nothing was saved the result is
// an empty array, so the comparison fails without a crash.
QJsonArray attemptsReadByPeer()
{
    const QJsonValue file = quiztest::readWithPeer(QStringLiteral("RiversAQA_percentages"));
    return file.toObject().value(QStringLiteral("value")).toArray().at(0).toArray();
}

// Adds a player for whole quizzes to the home fixture, so each test can state which questions to
// miss and then check what was recorded.
class QuizEndToEnd : public HomeFixture
{
protected:
    // Plays the quiz on screen to the results: a wrong tap first on the questions in `missed` (by
    // their 1-based number), then the right one, then a swipe to the left. Checks on the way that
    // every question that names a diagram shows it. Returns the questions played.
    int playQuiz(const QList<int> &missed, int *diagrams)
    {
        int played = 0;
        for (int n = 1; n <= 10; ++n) {
            MCQs *quiz = waitForView<MCQs>();
            // A missing quiz ends the loop early and the count falls short of 10, which callers
            // check. A fatal assertion can't be used here because the function returns a value.
            if (!quiz)
                break;
            // Also shows that the last swipe moved on; a view still on the previous question would
            // have the wrong number.
            EXPECT_EQ(quiz->questionNumberText(), QStringLiteral("Question: %1 of 10").arg(n));
            // The question number counts from 1 and the list from 0. A missing entry gives an
            // empty name and is treated as a question without a diagram.
            const QString image =
                controller()->questionData().value(n - 1).toMap().value(QStringLiteral("IMAGE")).toString();
            if (!image.isEmpty()) {
                EXPECT_TRUE(testsupport::waitFor([&] { return quiz->diagramInPage(); }))
                    << image.toStdString();
                // The counter belongs to the caller and runs on across several quizzes, so only
                // the first diagram of a test is photographed.
                if (++*diagrams == 1)
                    testsupport::saveShot(app->grab().toImage(),
                                          QStringLiteral("e2e-standin-diagram-portrait"));
            }
            // Button 2 is tapped as a wrong answer and button 1 as the right one. A wrong first
            // tap loses the point even though the right answer follows.
            if (missed.contains(n))
                quiztest::tapAnswer(quiz, 2);
            quiztest::tapAnswer(quiz, 1);
            EXPECT_TRUE(quiz->answered());
            quiztest::swipeAcross(quiz, -1);
            ++played;
        }
        return played;
    }
};

TEST_F(QuizEndToEnd, PlaysTenQuestionsRecordsTheAttemptRetriesWithNewQuestionsAndRecordsAgain)
{
    storeChoiceAndSections(QStringLiteral("AQA"), {QStringLiteral("Rivers"), QStringLiteral("Coasts")});
    launch();
    ASSERT_TRUE(testsupport::waitFor([&] { return home() && home()->sectionsPageShown(); }));
    click(sectionButton(QStringLiteral("Rivers")));

    int diagrams = 0;
    // Two questions missed out of ten leave 8 points, which is the 80 per cent checked below.
    EXPECT_EQ(playQuiz({3, 7}, &diagrams), 10);
    Results *results = waitForView<Results>();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(controller()->resultsPercentage(), 80);
    EXPECT_EQ(results->percentageText(), QStringLiteral("80%"));
    EXPECT_EQ(results->messageLines(),
              (QStringList{QStringLiteral("Well done!"), QStringLiteral(" You really know your stuff")}));
    EXPECT_EQ(attemptsReadByPeer(), (QJsonArray{QJsonObject{{"Attempt", 1}, {"Score", 80}}}));

    // Retry with new questions: the section's cache, shuffled again.
    const QVariantList first = controller()->questionData();
    results->findChild<QAbstractButton *>(QStringLiteral("retryButton"))->click();
    ASSERT_NE(dialogs->openDialog(Results::RETRY_DIALOG), nullptr);
    // Choice 1 in the retry dialog asks for new questions; choice 0, used in a later test, repeats
    // the same ones.
    dialogs->close(Results::RETRY_DIALOG, 1);
    EXPECT_EQ(playQuiz({}, &diagrams), 10);
    ASSERT_NE(waitForView<Results>(), nullptr);
    EXPECT_EQ(controller()->resultsPercentage(), 100);
    EXPECT_NE(controller()->questionData(), first);
    // The second attempt is added after the first with the next number, and the first is left as
    // it was.
    EXPECT_EQ(attemptsReadByPeer(), (QJsonArray{QJsonObject{{"Attempt", 1}, {"Score", 80}},
                                                QJsonObject{{"Attempt", 2}, {"Score", 100}}}));
    EXPECT_GT(diagrams, 0) << "the stand-in's diagrams came through";
    // 1 + 10 + 1 + 10 + 1 = 23: each question is a view of its own, and a retry goes on top of the
    // stack without clearing the earlier quiz.
    EXPECT_EQ(app->navigator(0)->length(), 23) << "home, ten questions, results, ten questions, results";
}

// The results lead to the chart and back; home, the chart menu empties the section's chart.
TEST_F(QuizEndToEnd, TheChartFromTheResultsAndTheMenusResetOfThatSection)
{
    storeChoiceAndSections(QStringLiteral("AQA"),
                           {QStringLiteral("Rivers"), QStringLiteral("Tectonic Hazards")});
    launch();
    ASSERT_TRUE(testsupport::waitFor([&] { return home() && home()->sectionsPageShown(); }));
    click(sectionButton(QStringLiteral("Tectonic Hazards")));
    int diagrams = 0;
    EXPECT_EQ(playQuiz({4}, &diagrams), 10);
    ASSERT_NE(waitForView<Results>(), nullptr);
    // Keeps the outer list, unlike attemptsReadByPeer, so that a history emptied by a reset ([[]])
    // can be told from one that was never saved ([]).
    const auto history = [] {
        return quiztest::readWithPeer(QStringLiteral("Tectonic HazardsAQA_percentages"))
            .toObject()
            .value("value")
            .toArray();
    };
    EXPECT_EQ(history(), (QJsonArray{QJsonArray{QJsonObject{{"Attempt", 1}, {"Score", 90}}}}));

    QToolButton *chartButton = nullptr;
    // Earlier views stay on the stack, so several buttons can share this name; the visible one
    // belongs to the screen in front.
    for (QToolButton *b : app->findChildren<QToolButton *>(QStringLiteral("chartButton")))
        if (b->isVisible())
            chartButton = b;
    ASSERT_NE(chartButton, nullptr) << "the section has more than ten questions";
    click(chartButton);
    Chart *chart = waitForView<Chart>();
    ASSERT_NE(chart, nullptr);
    // The horizontal position counts from 0, so attempt 1 with a score of 90 becomes the point (0,
    // 90).
    EXPECT_EQ(chart->points(), QList<QPointF>({{0, 90}}));
    EXPECT_EQ(chart->titleText(), QStringLiteral("Tectonic Hazards (AQA)."));
    chart->backClicked();
    Results *results = waitForView<Results>();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(history(), (QJsonArray{QJsonArray{QJsonObject{{"Attempt", 1}, {"Score", 90}}}}))
        << "nothing saved";

    results->homeClicked();
    ASSERT_NE(waitForView<PellitonHomeView>(), nullptr);
    settle();
    click(home()->chartButton());
    SettingsPage *menu = waitForView<SettingsPage>();
    ASSERT_NE(menu, nullptr);
    const int row = int(menu->rowTitles().indexOf(QStringLiteral("Tectonic Hazards")));
    ASSERT_GE(row, 0);
    // The button is enabled while there is a history to clear and must be disabled once the reset
    // is done.
    ASSERT_TRUE(menu->resetButton(row)->isEnabled());
    click(menu->resetButton(row));
    EXPECT_FALSE(menu->resetButton(row)->isEnabled());
    // The reset leaves the entry in place with an empty list of attempts; it doesn't remove the
    // entry.
    EXPECT_EQ(history(), (QJsonArray{QJsonArray{}}));
    click(menu->viewButton(row));
    chart = waitForView<Chart>();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->points().isEmpty());
    EXPECT_EQ(chart->titleText(), QStringLiteral("Tectonic Hazards (AQA)."));
}

// A same-questions retry after a look at the review is not recorded, but the next quiz started
// from the home screen is.
TEST_F(QuizEndToEnd, AQuizFromHomeIsRecordedAfterASameQuestionsRetryThroughTheReview)
{
    storeChoiceAndSections(QStringLiteral("AQA"), {QStringLiteral("Rivers"), QStringLiteral("Coasts")});
    launch();
    ASSERT_TRUE(testsupport::waitFor([&] { return home() && home()->sectionsPageShown(); }));
    click(sectionButton(QStringLiteral("Rivers")));
    int diagrams = 0;
    EXPECT_EQ(playQuiz({3}, &diagrams), 10);
    Results *results = waitForView<Results>();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(attemptsReadByPeer(), (QJsonArray{QJsonObject{{"Attempt", 1}, {"Score", 90}}}));

    // Results, the review's last page, results again.
    quiztest::swipeAcross(results, 1);
    MCQsHistoric *review = waitForView<MCQsHistoric>();
    ASSERT_NE(review, nullptr);
    quiztest::swipeAcross(review, -1);
    results = waitForView<Results>();
    ASSERT_NE(results, nullptr);

    // Same questions, played through: not recorded.
    results->findChild<QAbstractButton *>(QStringLiteral("retryButton"))->click();
    ASSERT_NE(dialogs->openDialog(Results::RETRY_DIALOG), nullptr);
    // Choice 0 repeats the same questions. The detour through the review came first, so this
    // covers a retry made from results that were returned to.
    dialogs->close(Results::RETRY_DIALOG, 0);
    EXPECT_EQ(playQuiz({}, &diagrams), 10);
    results = waitForView<Results>();
    ASSERT_NE(results, nullptr);
    // The repeat was played without a mistake, so had it been recorded, a score of 100 would show
    // here.
    EXPECT_EQ(attemptsReadByPeer(), (QJsonArray{QJsonObject{{"Attempt", 1}, {"Score", 90}}}));

    // Home, the section again, a quiz: recorded.
    QAbstractButton *homeButton = nullptr;
    // Results views from both quizzes may still be on the stack, so the button is picked by being
    // visible and not by name alone.
    for (QAbstractButton *b : app->findChildren<QAbstractButton *>(QStringLiteral("homeButton")))
        if (b->isVisible())
            homeButton = b;
    ASSERT_NE(homeButton, nullptr);
    homeButton->click();
    ASSERT_NE(waitForView<PellitonHomeView>(), nullptr);
    ASSERT_TRUE(testsupport::waitFor([&] { return home() && home()->sectionsPageShown(); }));
    click(sectionButton(QStringLiteral("Rivers")));
    EXPECT_EQ(playQuiz({1, 2}, &diagrams), 10);
    ASSERT_NE(waitForView<Results>(), nullptr);
    // The new quiz is attempt 2: the unrecorded repeat has not used up a number. Missing questions
    // 1 and 2 gives the 80.
    EXPECT_EQ(attemptsReadByPeer(), (QJsonArray{QJsonObject{{"Attempt", 1}, {"Score", 90}},
                                                QJsonObject{{"Attempt", 2}, {"Score", 80}}}));
}

} // namespace
