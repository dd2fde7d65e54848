/*
 * Plays one ten-question quiz through the application window, once in portrait and once in
 * landscape, and saves a picture at the main stages: diagram, answer, explanation, full screen,
 * formula, review and results. The steps form one path, since a later screen is reached only by
 * the taps and swipes before it, and the answers given on the way add up to the percentage checked
 * at the end. The assertions between the pictures stop the run as soon as the expected screen is
 * not there.
 */
#include "QuizTestSupport.h"

#include "controller/PellitonFatController.h"
#include "views/MCQs.h"
#include "views/MCQsHistoric.h"
#include "views/QuizFormula.h"
#include "views/Results.h"

#include <QCoreApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace quiztest;

namespace {

const QString densityFormula = QStringLiteral(
    "<math><mtext>A town of 12 000 people covers 4</mtext><msup><mi>km</mi><mn>2</mn></msup><mtext>. Its "
    "population density is</mtext></math>");
// The fraction works out the right answer of the formula question: 12000 / 4 = 3000 people per
// square kilometre.
const QString densityExplanation =
    QStringLiteral("<math><mtext>Population density</mtext><mo>=</mo><mfrac><mtext>number of "
                   "people</mtext><mrow><mtext>area "
                   "(</mtext><msup><mi>km</mi><mn>2</mn></msup><mtext>)</mtext></mrow></mfrac><mo>=</"
                   "mo><mfrac><mn>12000</mn><mn>4</"
                   "mn></mfrac></math>");

// Gives ten records. The first two start from the generic question() record and have their texts
// overwritten, so they keep its INDEX and, for the first, the IMAGE name that must match the file
// the test writes.
QVariantList sampleQuestions()
{
    QVariantList list;
    QVariantMap diagram = question(1, QStringLiteral("meander.png"));
    diagram[QStringLiteral("QUESTION")] =
        QStringLiteral("The diagram shows a river. What is the bend called?");
    diagram[QStringLiteral("ANSWER")] = QStringLiteral("A meander");
    diagram[QStringLiteral("WRONG_ANS_1")] = QStringLiteral("An ox-bow lake");
    diagram[QStringLiteral("WRONG_ANS_2")] = QStringLiteral("A levée");
    diagram[QStringLiteral("WRONG_ANS_3")] = QStringLiteral("A delta");
    diagram[QStringLiteral("EXPLANATION")] =
        QStringLiteral("A meander is a bend in a river. Water flows fastest on the outside of the bend, "
                       "where it erodes the bank "
                       "into a river cliff; on the inside it flows slowly and deposits sand and gravel, "
                       "building a slip-off slope. "
                       "Over time the neck of the meander narrows until a flood cuts through it, leaving an "
                       "ox-bow lake behind.");
    list << diagram;
    QVariantMap formula = question(2);
    formula[QStringLiteral("QUESTION")] = densityFormula;
    formula[QStringLiteral("ANSWER")] = QStringLiteral("3 000 people per km²");
    // This is the answer reached by multiplying instead of dividing: 12 000 * 4 = 48 000.
    formula[QStringLiteral("WRONG_ANS_1")] = QStringLiteral("48 000 people per km²");
    formula[QStringLiteral("WRONG_ANS_2")] = QStringLiteral("300 people per km²");
    formula[QStringLiteral("WRONG_ANS_3")] = QStringLiteral("12 000 people per km²");
    formula[QStringLiteral("EXPLANATION")] = densityExplanation;
    list << formula;
    for (int i = 3; i <= 10; ++i)
        list << question(i);
    return list;
}

QImage shot(QuizWorld &world)
{
    // Pending layout and paint events are handled first, so the grab shows the state after the
    // last input.
    QCoreApplication::processEvents();
    return world.window()->grab().toImage();
}

// The name serves twice, as the ending of the picture files and as the name of the test case, so
// it must be unique and hold only characters that gtest allows in a test name.
struct Orientation {
    const char *name;
    QSize size;
};

class QuizScreenshots : public ::testing::TestWithParam<Orientation>
{
};

TEST_P(QuizScreenshots, EveryScreenInBothOrientations)
{
    const Orientation o = GetParam();
    const QString suffix = QString::fromLatin1(o.name);
    QuizWorld world(10, o.size);
    world.writeDiagram(QStringLiteral("meander.png"), 400, 260);
    // Replaces the ten generic questions the world was built with. This and the diagram file have
    // to be in place before the quiz starts.
    world.controller()->setQuestionData(sampleQuestions());
    world.startQuiz();
    ASSERT_TRUE(testsupport::waitFor([&] { return world.quiz() && world.quiz()->diagramInPage(); }));
    testsupport::saveShot(shot(world), QStringLiteral("quiz-diagram-") + suffix);

    // The wrong tap comes first, so question 1 does not score even though the right answer
    // follows.
    world.tapWrong(1);
    world.tapRight();
    testsupport::saveShot(shot(world), QStringLiteral("quiz-diagram-answered-") + suffix);
    auto *page = world.quiz()->findChild<QScrollArea *>(QStringLiteral("pageScroller"));
    page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
    // The page's scroll bar stands clear of the diagram and the texts beside it.
    ASSERT_TRUE(page->verticalScrollBar()->isVisible());
    // QRect::right() is the last column inside the item, so the check leaves at least one free
    // column: in a viewport 300 wide the last column is 299 and an item may reach 298 at most.
    for (QWidget *item : page->widget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        EXPECT_LT(item->geometry().right(), page->viewport()->width() - 1)
            << item->objectName().toStdString();
    testsupport::saveShot(shot(world), QStringLiteral("quiz-diagram-explanation-") + suffix);
    EXPECT_TRUE(world.quiz()->pageTexts().last().startsWith("\nExplanation: A meander is a bend"));

    world.doubleTap(world.quiz()->findChild<QWidget *>(QStringLiteral("diagram")));
    ASSERT_TRUE(world.quiz()->isFullScreen());
    testsupport::saveShot(shot(world), QStringLiteral("quiz-diagram-fullscreen-") + suffix);
    world.doubleTap(world.quiz()->findChild<QWidget *>(QStringLiteral("diagram")));
    ASSERT_FALSE(world.quiz()->isFullScreen());

    world.swipeLeft();
    ASSERT_NE(world.quiz(), nullptr);
    testsupport::saveShot(shot(world), QStringLiteral("quiz-formula-") + suffix);
    world.tapRight();
    testsupport::saveShot(shot(world), QStringLiteral("quiz-formula-answered-") + suffix);

    // Swiping back from question 2 opens question 1 as a review, which has its own diagram to wait
    // for.
    world.swipeRight();
    ASSERT_NE(world.review(), nullptr);
    ASSERT_TRUE(testsupport::waitFor([&] { return world.review()->diagramInPage(); }));
    testsupport::saveShot(shot(world), QStringLiteral("review-") + suffix);

    // The first swipe returns from the review to question 2, the second goes on to question 3.
    world.swipeLeft();
    world.swipeLeft();
    for (int i = 3; i <= 10; ++i) {
        ASSERT_NE(world.quiz(), nullptr) << i;
        // Questions 4 and 8 get a wrong tap first. With question 1 that makes three misses in ten,
        // hence the 70% below.
        if (i % 4 == 0)
            world.tapWrong(2);
        world.tapRight();
        world.swipeLeft();
    }
    ASSERT_NE(world.results(), nullptr);
    testsupport::saveShot(shot(world), QStringLiteral("results-") + suffix);
    EXPECT_EQ(world.results()->percentageText(), "70%");
}

INSTANTIATE_TEST_SUITE_P(Sizes, QuizScreenshots,
                         ::testing::Values(Orientation{"portrait", QSize(320, 480)},
                                           Orientation{"landscape", QSize(480, 320)}),
                         [](const ::testing::TestParamInfo<Orientation> &row) {
                             return std::string(row.param.name);
                         });

} // namespace
