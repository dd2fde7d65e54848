/*
 * Drives the quiz screen through taps, drags, pinches and wheel events and checks its diagrams,
 * full-screen mode, tips, formulas and handling of oversized server text. Tests that need special
 * content edit the controller's question list and set it back before the quiz view is made.
 * Diagrams arrive on a later turn of the event loop and tips after a delay, so the checks either
 * poll for a condition or wait out a fixed time. Dialogs are not answered here but counted from
 * the list the test world records.
 */
#include "QuizTestSupport.h"

#include "components/PLButton.h"
#include "controller/PellitonFatController.h"
#include "model/DataPersistence.h"
#include "model/EditionSettings.h"
#include "model/ServerText.h"
#include "platform/dialogs/Dialogs.h"
#include "views/MCQs.h"
#include "views/QuizDiagramLoader.h"
#include "views/QuizFormula.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

using namespace quiztest;

namespace {

// Gives the first question an image name. The picture on disk is meander.png whatever name is
// passed, so a different name tests what happens when the question and the folder disagree. Call
// it before the quiz starts.
void withDiagram(QuizWorld &world, const QString &name = QStringLiteral("meander.png"))
{
    world.writeDiagram(QStringLiteral("meander.png"), 400, 260);
    // The list and the map inside it are edited as local copies, so each has to be put back: the
    // map into the list, then the list into the controller.
    QVariantList list = world.controller()->questionData();
    QVariantMap first = list.first().toMap();
    first[QStringLiteral("IMAGE")] = name;
    list[0] = first;
    world.controller()->setQuestionData(list);
}

// Starts the quiz on a question with a diagram and waits until the diagram is in the page.
bool startWithDiagram(QuizWorld &world)
{
    withDiagram(world);
    world.startQuiz();
    // The condition asks for the quiz view afresh at each poll and tolerates null, since the view
    // may not be there yet. The result is false if the diagram never came, so callers assert on
    // it.
    return testsupport::waitFor([&] { return world.quiz() && world.quiz()->diagramInPage(); });
}

// Searches only the view now on screen, by object name, and gives null if that view has no
// diagram. Tests call it again for each tap instead of keeping the pointer.
QWidget *diagramOf(QuizWorld &world)
{
    return world.active()->findChild<QWidget *>(QStringLiteral("diagram"));
}

// Counts how often a tip has been asked for since the world was made, so a repeated tip shows up
// as 2 and a suppressed one as 0.
int tipsShown(QuizWorld &world, const QString &message)
{
    int n = 0;
    // The id, title and text must all match, which keeps other dialogs and the other tips out of
    // the count.
    for (const platform::DialogRequest &d : world.dialogs()->shown)
        n += (d.id == 0 && d.title == MCQs::TIP_TITLE && d.message == message) ? 1 : 0;
    return n;
}

// --- names from the server ---

struct NameCase {
    const char *name;
    const char *image;
    // The verdict on the name alone. It doesn't promise a picture: nothere.png is a plain name but
    // has no file behind it.
    bool plain;
};

class DiagramNames : public ::testing::TestWithParam<NameCase>
{
};

// Checks each name twice: first against the loader's static functions, then in a running quiz,
// where a refused name must leave the question playable without its diagram.
TEST_P(DiagramNames, OnlyAPlainFileNameIsLoaded)
{
    const NameCase &c = GetParam();
    EXPECT_EQ(QuizDiagramLoader::isPlainFileName(QString::fromUtf8(c.image)), c.plain);
    if (!c.plain) {
        // A refused name must give an empty location, so no part of it ends up joined to the image
        // folder.
        EXPECT_TRUE(
            QuizDiagramLoader::locationFor(QStringLiteral("images_geography/"), QString::fromUtf8(c.image))
                .isEmpty());
    }

    QuizWorld world;
    withDiagram(world, QString::fromUtf8(c.image));
    // A file beside the image folder that a path could reach.
    world.writeDiagram(QStringLiteral("../secret.png"), 50, 50);
    // By now ../secret.png really exists, so the "parent" case can't pass merely because there was
    // nothing to load.
    world.startQuiz();
    // A fixed wait, because most rows expect no diagram and so offer no condition to poll for.
    QTest::qWait(50);
    // Narrower than c.plain: of the two plain names in the table only meander.png has a file, so
    // nothere.png must show nothing either.
    const bool shouldLoad = QString::fromUtf8(c.image) == QLatin1String("meander.png");
    EXPECT_EQ(world.quiz()->diagramInPage(), shouldLoad);
    world.tapRight();
    // The answer still brings up its explanation, whether or not the diagram loaded.
    EXPECT_TRUE(world.quiz()->pageTexts().last().contains("Explanation: Explanation 1."));
    QTest::qWait(MCQs::TIP_DELAY_MS + 100);
    // The zoom tip is expected only with a diagram on the page; the wait above runs 100 ms past
    // the tip delay so that a wrongly shown tip would be counted.
    EXPECT_EQ(tipsShown(world, MCQs::ZOOMPANENTER_TIP), shouldLoad ? 1 : 0);
}

// The refused rows cover different forms. "a..b.png" has no separator and is still refused, so two
// dots are rejected anywhere in a name. The backslash row holds one real backslash after C++
// escaping, and the control row a real line feed.
INSTANTIATE_TEST_SUITE_P(
    Table, DiagramNames,
    ::testing::Values(NameCase{"plain", "meander.png", true}, NameCase{"missingFile", "nothere.png", true},
                      NameCase{"parent", "../secret.png", false}, NameCase{"dotDot", "..", false},
                      NameCase{"embeddedDotDot", "a..b.png", false},
                      NameCase{"slash", "sub/meander.png", false}, NameCase{"absolute", "/etc/passwd", false},
                      NameCase{"backslash", "..\\secret.png", false},
                      NameCase{"drive", "C:meander.png", false}, NameCase{"control", "mean\nder.png", false}),
    caseName<NameCase>);

TEST(QuizDiagram, AnAnswerBeforeTheDiagramPutsTheExplanationFirst)
{
    QuizWorld world;
    withDiagram(world);
    // The load completes on a later turn of the event loop; the tap comes first.
    world.navigator()->pushView<MCQs>(world.controller());
    // No wait comes between pushing the view and this check, so the page is seen while its diagram
    // is still outstanding.
    ASSERT_NE(world.quiz(), nullptr);
    EXPECT_FALSE(world.quiz()->diagramInPage());
    world.tapRight();
    ASSERT_TRUE(testsupport::waitFor([&] { return world.quiz()->diagramInPage(); }));
    const QStringList texts = world.quiz()->pageTexts();
    // The late diagram is added after the explanation, giving question, explanation, diagram. The
    // order of the parts depends on which came first.
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[0].startsWith("Question: "));
    EXPECT_TRUE(texts[1].startsWith("\nExplanation: "));
    EXPECT_EQ(texts[2], "[diagram]");
}

// --- full screen ---

struct ZoomCase {
    const char *name;
    // The scale reached by a first pinch from 1; the second pinch then multiplies it by the
    // factor.
    double start;
    double factor;
    double expected;
};

class FullScreenZoom : public ::testing::TestWithParam<ZoomCase>
{
};

// The range is judged on the scale before a pinch, not on the result. One step may therefore leave
// the range, and from outside it only pinches that lead back are taken.
TEST_P(FullScreenZoom, StaysNearOneToTwoAboutTheCentre)
{
    const ZoomCase &c = GetParam();
    QuizWorld world;
    ASSERT_TRUE(startWithDiagram(world));
    world.doubleTap(diagramOf(world));
    MCQs *quiz = world.quiz();
    ASSERT_TRUE(quiz->isFullScreen());
    quiz->onGesturePinch(c.start);
    // Fatal, because the expected value only makes sense if the first pinch landed exactly on the
    // start scale. 2.3 and 0.9 can be reached because the scale was still 1 when that pinch came.
    ASSERT_NEAR(quiz->fullScreenScale(), c.start, 1e-9);
    // Taken after the first pinch, so the two checks below measure only whether the second one
    // moved the centre.
    const QPointF centre = quiz->fullScreenRect().center();
    quiz->onGesturePinch(c.factor);
    EXPECT_NEAR(quiz->fullScreenScale(), c.expected, 1e-9);
    EXPECT_NEAR(quiz->fullScreenRect().center().x(), centre.x(), 1e-6);
    EXPECT_NEAR(quiz->fullScreenRect().center().y(), centre.y(), 1e-6);
}

// 1.8 times 1.5 is accepted and gives 2.7, beyond 2. From 2.3 a factor of 1.2 would give 2.76 and
// is ignored, while 0.8 gives 1.84. From 0.9 a factor of 0.8 is ignored, while 1.1 gives 0.99.
INSTANTIATE_TEST_SUITE_P(Table, FullScreenZoom,
                         ::testing::Values(ZoomCase{"inRangeOut", 1.0, 1.5, 1.5},
                                           ZoomCase{"inRangeIn", 1.5, 0.5, 0.75},
                                           ZoomCase{"overshootsByOneStep", 1.8, 1.5, 2.7},
                                           ZoomCase{"aboveTwoOutwardIgnored", 2.3, 1.2, 2.3},
                                           ZoomCase{"aboveTwoInwardShrinks", 2.3, 0.8, 1.84},
                                           ZoomCase{"belowOneInwardIgnored", 0.9, 0.8, 0.9},
                                           ZoomCase{"belowOneOutwardGrows", 0.9, 1.1, 0.99}),
                         caseName<ZoomCase>);

// The fitted size comes from the scale 320 / 400 = 0.8, which makes the height 260 * 0.8 = 208.
// Centring it leaves (480 - 208) / 2 = 136 above.
TEST(QuizFullScreen, DoubleTapCentresTheFittedDiagramOnWhiteAndCtrlWheelZooms)
{
    QuizWorld world;
    ASSERT_TRUE(startWithDiagram(world));
    MCQs *quiz = world.quiz();
    world.doubleTap(diagramOf(world));
    ASSERT_TRUE(quiz->isFullScreen());
    EXPECT_FALSE(quiz->actionBarVisible());
    EXPECT_FALSE(quiz->findChild<QWidget *>(QStringLiteral("answerButtons"))->isVisible());
    EXPECT_TRUE(quiz->findChild<QWidget *>(QStringLiteral("whiteRect"))->isVisible());
    // Portrait 320 wide: the 400 by 260 diagram is fitted to 320 by 208, centred on 320 by 480.
    EXPECT_EQ(quiz->fullScreenRect(), QRectF(0, 136, 320, 208));
    EXPECT_FALSE(quiz->hearsSwipes());

    QWidget *target = diagramOf(world);
    const QPointF local(target->width() / 2.0, target->height() / 2.0);
    // An angle delta of 120 is one notch of an ordinary mouse wheel. The pixel delta is left empty
    // and Ctrl is held.
    QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers the event before it returns, so the scale can be read on the next line
    // without waiting.
    QApplication::sendEvent(target, &wheel);
    // Only a lower bound: the test asks for a clear zoom from one notch and leaves the exact step
    // open.
    EXPECT_GT(quiz->fullScreenScale(), 1.1);

    // A drag pans the holder without bounds; swipes are not heard.
    const QRectF before = quiz->fullScreenRect();
    // The drag runs 100 to the left and 10 down, and the rectangle must move by the same amounts,
    // give or take a pixel.
    world.drag(QPoint(200, 200), QPoint(100, 210));
    ASSERT_EQ(world.quiz(), quiz) << "no swipe in full screen";
    EXPECT_NEAR(quiz->fullScreenRect().x(), before.x() - 100, 1);
    EXPECT_NEAR(quiz->fullScreenRect().y(), before.y() + 10, 1);
}

// Follows one right answer through three states: hidden in full screen, ignored just after
// closing, and accepted once the second is over.
TEST(QuizFullScreen, AnswersIgnoreTapsForOneSecondAfterItCloses)
{
    QuizWorld world;
    ASSERT_TRUE(startWithDiagram(world));
    MCQs *quiz = world.quiz();
    world.doubleTap(diagramOf(world));
    world.tapRight();
    EXPECT_FALSE(quiz->answered()) << "buttons are hidden in full screen";
    world.doubleTap(diagramOf(world));
    ASSERT_FALSE(quiz->isFullScreen());
    EXPECT_TRUE(quiz->actionBarVisible());
    EXPECT_TRUE(quiz->hearsSwipes());
    // Started after the closing double tap has returned, so the time since full screen closed is
    // at least what this clock shows.
    QElapsedTimer clock;
    clock.start();
    world.tapRight();
    // Guards the check below. On a slow machine the tap could fall after the 1000 ms and rightly
    // count as an answer, so the test stops here instead of blaming the quiz.
    ASSERT_LT(clock.elapsed(), 900);
    EXPECT_FALSE(quiz->answered()) << "a tap within 1000 ms does nothing";
    QTest::qWait(1100);
    world.tapRight();
    EXPECT_TRUE(quiz->answered());
    // The taps that were ignored have cost nothing: the first one accepted still earns the point.
    EXPECT_EQ(world.controller()->score(), 1);
}

// The resize comes while full screen is open and zoomed to 1.7. The refitted 466 by 302 picture is
// centred in 480 by 320, leaving 7 at the sides and 9 above.
TEST(QuizFullScreen, TurningTheDeviceResetsTheZoomAndRefits)
{
    QuizWorld world;
    ASSERT_TRUE(startWithDiagram(world));
    MCQs *quiz = world.quiz();
    world.doubleTap(diagramOf(world));
    quiz->onGesturePinch(1.7);
    world.resize(QSize(480, 320));
    EXPECT_DOUBLE_EQ(quiz->fullScreenScale(), 1);
    // Landscape: height = H gives 492 wide, wider than high, so width = 480 - 20 sy (466) and its height
    // 302.
    EXPECT_EQ(quiz->fullScreenRect(), QRectF(7, 9, 466, 302));
}

// --- tips ---

TEST(QuizTips, EachTipShowsOncePerInstallationOneSecondAfterItsTrigger)
{
    QuizWorld world;
    ASSERT_TRUE(startWithDiagram(world));
    world.tapRight();
    // Read straight after the answer, with no wait between, to show that the tip is delayed and
    // not merely shown once.
    EXPECT_EQ(tipsShown(world, MCQs::SWIPE_TIP), 0) << "not before a second has passed";
    QTest::qWait(MCQs::TIP_DELAY_MS + 100);
    EXPECT_EQ(tipsShown(world, MCQs::SWIPE_TIP), 1);
    // The diagram's own tip has come up in the same wait, so two different tips don't suppress
    // each other.
    EXPECT_EQ(tipsShown(world, MCQs::ZOOMPANENTER_TIP), 1);
    DataPersistence *storage = world.controller()->dataPersistence();
    // The once-only rule rests on this stored entry, not on a flag in the view, which is how it
    // can hold for a whole installation.
    EXPECT_EQ(storage->readData(MCQs::FIRST_TIME_SWIPE),
              QVariantList({QStringLiteral("no longer the first time")}));
    // Three double taps enter, leave and enter again, so the test waits with full screen open and
    // the exit tip triggered twice.
    world.doubleTap(diagramOf(world));
    world.doubleTap(diagramOf(world));
    world.doubleTap(diagramOf(world));
    QTest::qWait(MCQs::TIP_DELAY_MS + 100);
    EXPECT_EQ(tipsShown(world, MCQs::ZOOMPANEXIT_TIP), 1) << "entered twice, shown once";

    // Leaves full screen first, because swipes are not heard there. The next question is then
    // answered to give the swipe tip a second chance to appear.
    world.doubleTap(diagramOf(world));
    world.swipeLeft();
    world.tapRight();
    QTest::qWait(MCQs::TIP_DELAY_MS + 100);
    EXPECT_EQ(tipsShown(world, MCQs::SWIPE_TIP), 1);
}

TEST(QuizTips, ATipScheduledByALeftViewShowsOverTheNextScreen)
{
    QuizWorld world;
    world.startQuiz();
    world.tapRight();
    world.quiz()->homeBtn_clickHandler();
    world.settle();
    // Confirms that the quiz has gone before the delay is waited out, so the tip counted below
    // must come from a timer that survived leaving the view.
    ASSERT_EQ(world.active()->objectName(), "StubHome");
    QTest::qWait(MCQs::TIP_DELAY_MS + 100);
    EXPECT_EQ(tipsShown(world, MCQs::SWIPE_TIP), 1);
}

// --- formulas ---

TEST(QuizFormulas, ARejectedFormulaFallsBackToItsEscapedText)
{
    QuizWorld world;
    QVariantList list = world.controller()->questionData();
    QVariantMap first = list.first().toMap();
    // This markup is well formed but uses elements that are not MathML. The wrong answer below
    // fails differently, with tags that are never closed.
    first[QStringLiteral("QUESTION")] = QStringLiteral("<math><blink>river</blink><script>x</script></math>");
    first[QStringLiteral("WRONG_ANS_1")] = QStringLiteral("<math><mi>broken");
    list[0] = first;
    world.controller()->setQuestionData(list);
    world.startQuiz();
    MCQs *quiz = world.quiz();
    auto *question = quiz->findChild<QuizFormula *>(QStringLiteral("questionText"));
    ASSERT_NE(question, nullptr);
    EXPECT_FALSE(question->rendered());
    EXPECT_FALSE(question->error().isEmpty());
    // The rejected formula shows its fallback in a text field inside the formula widget, so the
    // text is read from that child.
    auto *shown = question->findChild<platform::TextField *>();
    ASSERT_NE(shown, nullptr);
    // The page's own label stays bold; only the server's markup is shown as its characters.
    EXPECT_EQ(shown->text(), "Question: <math><blink>river</blink><script>x</script></math>");
    // In the HTML the server's angle brackets must be entities. Unescaped, its tags would be taken
    // as markup and vanish from the text checked above.
    EXPECT_TRUE(shown->htmlText().startsWith("<b>Question: </b>&lt;math&gt;&lt;blink&gt;"))
        << shown->htmlText().toStdString();
    // The quiz must stay playable with broken formulas: a wrong tap, the right one and a swipe
    // still lead to question 2.
    world.tapWrong(1);
    world.tapRight();
    EXPECT_TRUE(quiz->answered());
    world.swipeLeft();
    EXPECT_EQ(world.quiz()->questionNumberText(), "Question: 2 of 10");
}

TEST(QuizFormulas, AGoodFormulaIsDrawnAndKeepsItsLabelForTheReview)
{
    QuizWorld world;
    QVariantList list = world.controller()->questionData();
    QVariantMap first = list.first().toMap();
    first[QStringLiteral("QUESTION")] =
        QStringLiteral("<math><mtext>Density is</mtext><mfrac><mn>4500</mn><mn>30</mn></mfrac></math>");
    list[0] = first;
    world.controller()->setQuestionData(list);
    world.startQuiz();
    auto *question = world.quiz()->findChild<QuizFormula *>(QStringLiteral("questionText"));
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->rendered()) << qPrintable(question->error());
    // A second sign that something was drawn, since an empty bitmap would have no height.
    EXPECT_GT(question->bitmap().height(), 10);
    world.tapRight();
    // The review state keeps the label inside the math element, right after its opening tag, so
    // the stored question is still one formula that can be drawn again.
    EXPECT_EQ(
        world.controller()->historicStates().at(1)->question(),
        "<math><b>Question: </b><mtext>Density is</mtext><mfrac><mn>4500</mn><mn>30</mn></mfrac></math>");
    // Formula question, plain explanation, no diagram: a gap, then the explanation field.
    EXPECT_EQ(world.quiz()->pageTexts().size(), 2);
}

// Server texts of ten megabytes are shown cut to their bounds; pictures in them are dropped.
TEST(QuizServerText, TenMegabyteWordsAreShownCutAndPicturesDropped)
{
    QuizWorld world;
    // One unbroken word with no space to wrap at, so it tests the width of the layout as well as
    // the length limit.
    const QString word(10 * 1024 * 1024, QLatin1Char('w'));
    QVariantList list = world.controller()->questionData();
    QVariantMap first = list.first().toMap();
    for (const char *field :
         {"QUESTION", "ANSWER", "WRONG_ANS_1", "WRONG_ANS_2", "WRONG_ANS_3", "EXPLANATION"})
        first[QLatin1String(field)] = word;
    list[0] = first;
    QVariantMap second = list.at(1).toMap();
    second[QStringLiteral("QUESTION")] =
        QStringLiteral("Where is the source?<img src='x.png' width='100000'>");
    // Upper-case and unquoted, unlike the tag in the question, so removal can't depend on one
    // spelling.
    second[QStringLiteral("ANSWER")] = QStringLiteral("<IMG SRC=x>In the hills");
    list[1] = second;
    world.controller()->setQuestionData(list);
    world.startQuiz();

    MCQs *quiz = world.quiz();
    ASSERT_NE(quiz, nullptr);
    auto *question = quiz->findChild<platform::TextField *>(QStringLiteral("questionText"));
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->text().startsWith(QStringLiteral("Question: www")));
    // The label "Question: " takes 10 characters on top of the bound; 20 leaves a little room.
    EXPECT_LE(question->text().size(), ServerText::MAX_QUESTION + 20);
    for (int k = 1; k <= 4; ++k)
        EXPECT_LE(quiz->answerButton(k)->getText().size(), ServerText::MAX_ANSWER) << k;
    testsupport::saveShot(world.window()->grab().toImage(), QStringLiteral("quiz-cut-long-word"),
                          QStringLiteral("quiz"));
    world.tapRight();
    ASSERT_TRUE(quiz->answered());
    // Looked up again after the answer, because the page now holds the explanation as well and the
    // earlier pointer may be out of date.
    question = quiz->findChild<platform::TextField *>(QStringLiteral("questionText"));
    ASSERT_NE(question, nullptr);
    // The field now holds both texts. Their labels and the line break come to 24 characters,
    // within the 40 allowed.
    EXPECT_LE(question->text().size(), ServerText::MAX_QUESTION + ServerText::MAX_EXPLANATION + 40);

    world.swipeLeft();
    quiz = world.quiz();
    ASSERT_NE(quiz, nullptr);
    question = quiz->findChild<platform::TextField *>(QStringLiteral("questionText"));
    ASSERT_NE(question, nullptr);
    EXPECT_FALSE(question->htmlText().contains(QStringLiteral("img"), Qt::CaseInsensitive));
    // Qt's rich text stands this character in for an embedded picture, so its absence shows that
    // no picture was left in the document.
    EXPECT_FALSE(question->text().contains(QChar::ObjectReplacementCharacter));
    EXPECT_TRUE(question->text().startsWith(QStringLiteral("Question: Where is the source?")));
    // The dropped picture asked for a width of 100000; had it stayed, it could have pushed the
    // field beyond the page.
    EXPECT_LE(question->fieldWidth(), quiz->width());
    testsupport::saveShot(world.window()->grab().toImage(), QStringLiteral("quiz-picture-dropped"),
                          QStringLiteral("quiz"));
    // All four buttons are collected and searched, so the check doesn't depend on which one holds
    // the right answer.
    QStringList answers;
    for (int k = 1; k <= 4; ++k)
        answers << quiz->answerButton(k)->getText();
    EXPECT_TRUE(answers.contains(QStringLiteral("In the hills")))
        << answers.join(QLatin1Char('|')).toStdString();
}

} // namespace
