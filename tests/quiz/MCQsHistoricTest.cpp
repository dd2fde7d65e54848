/*
 * Plays part of a quiz in a test world and then walks through the review of answered questions,
 * checking which page each input leads to and what that page shows. The helper play brings the
 * world to a chosen question, and where turns the view on top into a short text, so a whole walk
 * can be compared as a list. Inputs go through the world's taps, swipes and back key, and the
 * views are looked up again after a move because another one may then be on top. The remaining
 * tests cover the recorded answers, a wrong tap kept across a review, the home button and the full
 * screen.
 */
#include "QuizTestSupport.h"

#include "components/PLButton.h"
#include "controller/PellitonFatController.h"
#include "views/MCQs.h"
#include "views/MCQsHistoric.h"
#include "views/Results.h"

#include <gtest/gtest.h>

using namespace quiztest;

namespace {

// Plays `answered` questions right; on the question after them, makes `wrongTaps` wrong taps.
void play(QuizWorld &world, int answered, int wrongTaps = 0)
{
    world.startQuiz();
    for (int i = 0; i < answered; ++i) {
        // The right answer has to come before the swipe, since a swipe left on an unanswered
        // question does nothing. After 3 rounds question 4 is open; after 10 in a world of ten,
        // the results are.
        world.tapRight();
        world.swipeLeft();
    }
    // Wrong tap w lands on button w + 1, because button 1 holds the right answer.
    for (int w = 1; w <= wrongTaps; ++w)
        world.tapWrong(w);
}

// Where each input leads from a screen: "quiz N" (showing question N), "review K", "results".
QString where(QuizWorld &world)
{
    if (MCQs *q = world.quiz())
        return QStringLiteral("quiz %1").arg(q->questionNumberText().section(' ', 1, 1));
    if (MCQsHistoric *r = world.review())
        return QStringLiteral("review %1").arg(r->page());
    if (world.results())
        return QStringLiteral("results");
    // An unexpected view is reported by its object name, so a failed comparison shows where the
    // walk ended up.
    return world.active()->objectName();
}

struct PagingCase {
    const char *name;
    int answered;         // questions answered before the quiz view the test starts on
    QStringList inputs;   // "right" swipe right, "left" swipe left, "back" the back key
    QStringList expected; // where each input leads
};

class ReviewPaging : public ::testing::TestWithParam<PagingCase>
{
};

// The place after each input is collected and the list compared once at the end, so a failure
// shows the whole path and not just its first wrong step.
TEST_P(ReviewPaging, EachInputMovesOnePage)
{
    const PagingCase &c = GetParam();
    QuizWorld world;
    play(world, c.answered);
    if (c.answered == 10) {
        ASSERT_NE(world.results(), nullptr);
    }
    QStringList seen;
    for (const QString &input : c.inputs) {
        if (input == QLatin1String("right"))
            world.swipeRight();
        else if (input == QLatin1String("left"))
            world.swipeLeft();
        else
            EXPECT_TRUE(world.backKey()) << "the back key is always consumed";
        seen << where(world);
    }
    EXPECT_EQ(seen, c.expected);
    // The stub home and at least one view above it must remain. A length of 1 would mean that an
    // input had left the quiz.
    EXPECT_GE(world.navigator()->length(), 2) << "nothing popped the quiz";
}

// In backThroughAndOn three answers leave question 4 open. Two back keys lead to pages 3 and 2,
// two swipes left to page 3 and question 4, and the last swipe stays there because question 4 has
// no answer yet. From the results, going back starts at page 10, the last question answered.
INSTANTIATE_TEST_SUITE_P(
    Table, ReviewPaging,
    ::testing::Values(
        PagingCase{"firstPageStops", 1, {"right", "right", "back"}, {"review 1", "review 1", "review 1"}},
        PagingCase{"backThroughAndOn",
                   3,
                   {"back", "back", "left", "left", "left"},
                   {"review 3", "review 2", "review 3", "quiz 4", "quiz 4"}},
        PagingCase{"leftOnQuizNeedsAnAnswer", 3, {"left", "right", "left"}, {"quiz 4", "review 3", "quiz 4"}},
        PagingCase{"fromResultsToTenAndBack",
                   10,
                   {"back", "right", "left", "left"},
                   {"review 10", "review 9", "review 10", "results"}},
        PagingCase{"resultsSwipeLeftDoesNothing",
                   10,
                   {"left", "right", "left"},
                   {"results", "review 10", "results"}}),
    caseName<PagingCase>);

TEST(MCQsHistoric, ShowsTheRecordedAnswersWhereTheyStoodAllMarked)
{
    QuizWorld world;
    play(world, 0, 1);
    world.tapRight(); // question 1, after one wrong tap
    // Taken while the question is still on the screen; the review must put the buttons in these
    // same places.
    const QList<int> places = world.quiz()->positionings();
    world.swipeLeft();
    world.swipeRight();
    MCQsHistoric *review = world.review();
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->questionNumberText(), "Question: 1 of 10");
    EXPECT_EQ(review->positionings(), places);
    EXPECT_TRUE(button(review, 1)->hasTick());
    // Only button 2 was tapped wrongly, yet all three wrong answers carry a cross, because the
    // right answer reveals the rest.
    for (int k = 2; k <= 4; ++k)
        EXPECT_TRUE(button(review, k)->hasCross()) << k;
    // Question and explanation in two fields, the explanation after a blank line.
    const QStringList texts = review->pageTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith("Question: Question 1: which river landform is this?"));
    EXPECT_TRUE(texts[1].startsWith("\nExplanation: Explanation 1."));
    // Taps change nothing.
    const int score = world.controller()->score();
    world.tap(2);
    world.tap(1);
    EXPECT_EQ(world.controller()->score(), score);
    EXPECT_EQ(world.review(), review);
}

// Question 5 has a wrong tap but no right answer, so the review opens at 4. Back on the question
// the first try stays spent, and only the tapped button has its cross: one on button 3 would mean
// that the answers had been revealed.
TEST(MCQsHistoric, AWrongTapOnQuestionFiveSurvivesTheReview)
{
    QuizWorld world;
    play(world, 4, 1);
    world.swipeRight();
    ASSERT_NE(world.review(), nullptr);
    EXPECT_EQ(world.review()->questionNumberText(), "Question: 4 of 10");
    world.swipeLeft();
    MCQs *quiz = world.quiz();
    ASSERT_NE(quiz, nullptr);
    EXPECT_EQ(quiz->questionNumberText(), "Question: 5 of 10");
    EXPECT_FALSE(quiz->scorable());
    EXPECT_TRUE(button(quiz, 2)->hasCross());
    EXPECT_FALSE(button(quiz, 3)->hasCross());
}

TEST(MCQsHistoric, HomeButtonPopsToTheFirstView)
{
    QuizWorld world;
    play(world, 2);
    world.swipeRight();
    world.review()->homeBtn_clickHandler();
    world.settle();
    EXPECT_EQ(world.active()->objectName(), "StubHome");
}

} // namespace

namespace {

TEST(MCQsHistoric, ADoubleTapAnywhereOpensAndClosesTheFullScreenAndSwipesStillMoveOnePage)
{
    QuizWorld world;
    world.writeDiagram(QStringLiteral("meander.png"), 400, 260);
    QVariantList list = world.controller()->questionData();
    // toMap gives a copy, so the changed record has to be put back into the list, and the list
    // into the controller, before the quiz starts.
    QVariantMap first = list.first().toMap();
    first[QStringLiteral("IMAGE")] = QStringLiteral("meander.png");
    list[0] = first;
    world.controller()->setQuestionData(list);
    play(world, 2);
    // Two answers leave question 3 open, so two swipes are needed to reach page 1, the one with
    // the diagram.
    world.swipeRight();
    world.swipeRight();
    MCQsHistoric *review = world.review();
    ASSERT_NE(review, nullptr);
    ASSERT_EQ(review->page(), 1);
    // The diagram may appear later than the page, so the test waits for it before reading the
    // order of the texts.
    ASSERT_TRUE(testsupport::waitFor([&] { return review->diagramInPage(); }));
    // The explanation comes after the diagram.
    EXPECT_EQ(review->pageTexts().value(1), "[diagram]");
    // The question number is not part of the diagram, so a double tap on it shows that the gesture
    // works elsewhere on the page too.
    QWidget *label = review->findChild<QWidget *>(QStringLiteral("questionNumber"));
    world.doubleTap(label);
    EXPECT_TRUE(review->isFullScreen());
    world.swipeLeft();
    EXPECT_EQ(world.review(), review) << "no swipes in full screen";
    world.doubleTap(label);
    EXPECT_FALSE(review->isFullScreen());
    world.swipeLeft();
    ASSERT_NE(world.review(), nullptr);
    EXPECT_EQ(world.review()->page(), 2);
}

} // namespace
