/*
 * Drives the question screen through taps, swipes, the back key and its dialogs, and checks the
 * score, the recorded states and the view that follows. Most tests build a world, start the quiz
 * and then look at both the view and the controller, since an answer has to show in both. A right
 * answer opens the way to the next question, while an earlier wrong tap costs the point but not
 * the way on. Later tests add problem reports, assignments, sudden death and analytics; those that
 * change static flags or install a mail composer put them back before they end.
 */
#include "QuizTestSupport.h"

#include "components/PLButton.h"
#include "controller/PellitonFatController.h"
#include "model/Constants.h"
#include "model/OneTimeOperations.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/services/Analytics.h"
#include "platform/services/ClassDashboard.h"
#include "platform/services/Sharing.h"
#include "valueObjects/QuestionState.h"
#include "views/MCQs.h"
#include "views/MCQsHistoric.h"
#include "views/Results.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace quiztest;

namespace {

// Steps: "R" right answer, "W1".."W3" a wrong answer, "review" a swipe right into the review,
// "back" the review's swipe left back to the question.
struct TapCase {
    const char *name;
    bool onSecondQuestion; // play question 1 right first, so that the review has a page
    QStringList steps;
    // This and the question number count only the question under test; the test adds 1 to each
    // when question 1 was played first.
    int score;
    int questionNumber;
    // Button numbers of the wrong taps only, so "W1" gives "2". The right answer is not listed,
    // and a repeated tap is listed once.
    QStringList selectedButtons;
    // "%1" stands for the number of the question, and an empty text means that nothing has been
    // tapped.
    const char *firstResponse;
    // Whether the point can still be, or has been, won: true before any tap and after a right
    // first tap, false from the first wrong tap on.
    bool scorable;
    // Counts different answers tapped, so "W3" twice is one attempt.
    int attempts;
};

class TapSequences : public ::testing::TestWithParam<TapCase>
{
};

// Runs the steps and then compares the controller's totals and the view's own record of the
// question. The review steps show that leaving a question and coming back neither restores the
// lost point nor counts a tap again.
TEST_P(TapSequences, ScoreOnlyARightFirstTap)
{
    const TapCase &c = GetParam();
    QuizWorld world;
    world.startQuiz();
    int n = 1;
    if (c.onSecondQuestion) {
        world.tapRight();
        world.swipeLeft();
        n = 2;
    }
    ASSERT_NE(world.quiz(), nullptr);
    // The places are shuffled, so they are noted here to show later that a trip to the review does
    // not shuffle them again.
    const QList<int> slotsBefore = world.quiz()->positionings();
    bool reviewed = false;
    for (const QString &step : c.steps) {
        if (step == QLatin1String("R"))
            world.tapRight();
        else if (step.startsWith(QLatin1Char('W')))
            world.tapWrong(step.mid(1).toInt());
        else if (step == QLatin1String("review")) {
            world.swipeRight();
            ASSERT_NE(world.review(), nullptr) << "no review after " << qPrintable(step);
            reviewed = true;
        } else if (step == QLatin1String("back")) {
            world.swipeLeft();
            ASSERT_NE(world.quiz(), nullptr);
        }
    }
    // Looked up again because the steps may have left the question and returned to it.
    MCQs *quiz = world.quiz();
    ASSERT_NE(quiz, nullptr);
    PellitonFatController *fat = world.controller();
    EXPECT_EQ(fat->score(), c.score + (c.onSecondQuestion ? 1 : 0));
    // The controller's number rises with the right answer, not with a tap: after wrong taps alone
    // it is still 0 for the first question.
    EXPECT_EQ(fat->questionNumber(), c.questionNumber + (c.onSecondQuestion ? 1 : 0));
    EXPECT_EQ(fat->presentState()->selectedButtons(), c.selectedButtons);
    const QString expectedFirst = QString::fromUtf8(c.firstResponse).arg(n);
    // On the second question "wrong A %1" becomes "wrong A 2". An empty template is compared with
    // an empty string instead.
    EXPECT_EQ(quiz->firstResponse(), c.firstResponse[0] ? expectedFirst : QString());
    EXPECT_EQ(quiz->scorable(), c.scorable);
    EXPECT_EQ(quiz->numberOfAttempts(), c.attempts);
    // A wrong tap survives the trip to the review: same places, still red with a cross.
    if (reviewed && !c.selectedButtons.isEmpty()) {
        EXPECT_EQ(quiz->positionings(), slotsBefore);
        for (const QString &id : c.selectedButtons)
            EXPECT_TRUE(button(quiz, id.toInt())->hasCross());
    }
}

// In wrongReviewBackRight question 1 is right first. On question 2 the tap "W2" marks button 3,
// the review is visited and the right answer follows. The totals are score 1 + 0 and question
// number 1 + 1, the first response stays "wrong B 2", and there are 2 attempts.
INSTANTIATE_TEST_SUITE_P(
    Table, TapSequences,
    ::testing::Values(
        TapCase{"rightFirst", false, {"R"}, 1, 1, {}, "right %1", true, 1},
        TapCase{"wrongThenRight", false, {"W1", "R"}, 0, 1, {"2"}, "wrong A %1", false, 2},
        TapCase{"wrongWrongRight", false, {"W1", "W2", "R"}, 0, 1, {"2", "3"}, "wrong A %1", false, 3},
        TapCase{"wrongTwiceCountsOnce", false, {"W3", "W3"}, 0, 0, {"4"}, "wrong C %1", false, 1},
        TapCase{"wrongReviewBack", true, {"W1", "review", "back"}, 0, 0, {"2"}, "wrong A %1", false, 1},
        TapCase{
            "wrongReviewBackRight", true, {"W2", "review", "back", "R"}, 0, 1, {"3"}, "wrong B %1", false, 2},
        TapCase{"noTapReviewBack", true, {"review", "back"}, 0, 0, {}, "", true, 0},
        TapCase{"noTapReviewBackRight", true, {"review", "back", "R"}, 1, 1, {}, "right %1", true, 1}),
    caseName<TapCase>);

TEST(MCQs, RightAnswerRevealsTheRestAndRecordsTheState)
{
    QuizWorld world;
    world.startQuiz();
    MCQs *quiz = world.quiz();
    ASSERT_NE(quiz, nullptr);
    EXPECT_EQ(quiz->questionNumberText(), "Question: 1 of 10");
    const QList<int> places = quiz->positionings();
    world.tapRight();
    EXPECT_TRUE(button(quiz, 1)->hasTick());
    for (int k = 2; k <= 4; ++k)
        EXPECT_TRUE(button(quiz, k)->hasCross()) << k;
    // Plain question and explanation without a diagram: one combined field.
    const QStringList texts = quiz->pageTexts();
    // The question screen joins the two texts in one field, unlike the review, which shows them in
    // two.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(
        texts.first().startsWith("Question: Question 1: which river landform is this?\n\n\nExplanation: "
                                 "Explanation 1."))
        << qPrintable(texts.first());
    const QList<QuestionStatePtr> states = world.controller()->historicStates();
    // States are filed under the question number counted from 1, so place 0 holds null and the
    // first answer makes the list two long.
    ASSERT_EQ(states.size(), 2);
    EXPECT_EQ(states[0], nullptr);
    ASSERT_NE(states[1], nullptr);
    // The answers are recorded in the order of the buttons, the right one first, whatever the
    // shuffle. The positionings next to them tell where each one stood.
    EXPECT_EQ(states[1]->answers(), QStringList({"right 1", "wrong A 1", "wrong B 1", "wrong C 1"}));
    EXPECT_EQ(states[1]->positionings(), places);
    EXPECT_TRUE(states[1]->selectedButtons().isEmpty());
}

// A page that fits its room has nothing to scroll; one taller than its room scrolls to its end.
TEST(MCQs, OnlyAPageTallerThanItsRoomScrolls)
{
    QuizWorld world;
    QVariantList records;
    QVariantMap tall = question(1);
    // Thirty copies of the sentence make the page higher than its room. The first record stays
    // short, so both kinds of page are seen in one quiz.
    tall[QStringLiteral("QUESTION")] =
        QStringLiteral("Which of these is a landform of the lower course? ").repeated(30);
    records << question(0) << tall;
    world.controller()->setQuestionData(records);
    world.startQuiz();
    MCQs *quiz = world.quiz();
    ASSERT_NE(quiz, nullptr);
    auto *page = quiz->findChild<QWidget *>(QStringLiteral("pageContent"));
    ASSERT_NE(page, nullptr);
    // A page that fits gets no scroll area at all, not just a hidden scroll bar.
    EXPECT_EQ(quiz->findChild<QScrollArea *>(QStringLiteral("pageScroller")), nullptr);
    EXPECT_TRUE(page->isVisible());
    // Mapped to the quiz view's coordinates, since the page may lie inside other widgets. The
    // corner is used again below: the scrolling page must start where the short one did.
    const QRect shortPage(page->mapTo(quiz, QPoint()), page->size());
    // The page stands clear of the buttons, on the notepad.
    EXPECT_LT(shortPage.bottom(), button(quiz, 1)->mapTo(quiz, QPoint()).y() + 1);
    EXPECT_TRUE(quiz->findChild<QWidget *>(QStringLiteral("notepad"))->geometry().contains(shortPage));

    world.tapRight();
    world.swipeLeft();
    quiz = world.quiz();
    ASSERT_NE(quiz, nullptr);
    // The end of one copy followed by the start of the next shows that the long question is on the
    // screen before its height is judged.
    ASSERT_TRUE(quiz->pageTexts().first().contains(QStringLiteral("lower course? Which")));
    auto *scroller = quiz->findChild<QScrollArea *>(QStringLiteral("pageScroller"));
    ASSERT_NE(scroller, nullptr);
    page = quiz->findChild<QWidget *>(QStringLiteral("pageContent"));
    EXPECT_EQ(scroller->widget(), page);
    EXPECT_GT(page->height(), scroller->viewport()->height());
    EXPECT_EQ(scroller->geometry().topLeft(), shortPage.topLeft());
    QScrollBar *bar = scroller->verticalScrollBar();
    // The bar's range is exactly the part that does not fit. At its end the page has moved up by
    // that amount, so its last line is reachable and no empty space follows.
    EXPECT_EQ(bar->maximum(), page->height() - scroller->viewport()->height());
    bar->setValue(bar->maximum());
    EXPECT_EQ(page->y(), -bar->maximum());
}

TEST(MCQs, SlotsAreAPermutationAndButtonsStandInThem)
{
    QuizWorld world;
    world.startQuiz();
    MCQs *quiz = world.quiz();
    QList<int> places = quiz->positionings();
    // Sorting removes the shuffle: four different slots from 0 to 3 always end up as 0, 1, 2, 3,
    // while a repeated or missing slot would show.
    std::sort(places.begin(), places.end());
    EXPECT_EQ(places, QList<int>({0, 1, 2, 3}));
    // The button in slot 0 stands highest.
    QList<std::pair<double, int>> byY;
    for (int k = 1; k <= 4; ++k)
        byY.append({button(quiz, k)->y(), quiz->positionings()[k - 1]});
    std::sort(byY.begin(), byY.end());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(byY[i].second, i);
}

// Four places have 4 x 3 x 2 x 1 = 24 orders. With an even shuffle, the chance that 2000 draws
// miss one of them is far below one in a billion, so a failure points to the shuffle and not to
// bad luck.
TEST(MCQs, ShuffleGivesEveryOrder)
{
    QSet<QList<int>> seen;
    for (int i = 0; i < 2000; ++i) {
        // Each round starts from the sorted list, so each order has to come out of a single
        // shuffle.
        QList<int> list{0, 1, 2, 3};
        seen.insert(MCQs::randomisePositonings(list));
    }
    EXPECT_EQ(seen.size(), 24);
}

TEST(MCQs, SwipesOnlyLeadOnceAnsweredAndBackOnlyAfterTheFirstQuestion)
{
    QuizWorld world;
    world.startQuiz();
    // The pointer is kept to tell the same view from a new one: an input that does nothing must
    // leave this very view on top.
    MCQs *first = world.quiz();
    world.swipeLeft();
    EXPECT_EQ(world.quiz(), first) << "a swipe left before the right answer does nothing";
    world.swipeRight();
    EXPECT_EQ(world.quiz(), first) << "no review before question 1";
    EXPECT_TRUE(world.backKey()) << "the back key never pops the quiz";
    EXPECT_EQ(world.quiz(), first);
    world.tapRight();
    world.swipeRight();
    EXPECT_EQ(world.quiz(), first) << "answered question 1: still no review";
    world.swipeLeft();
    ASSERT_NE(world.quiz(), nullptr);
    EXPECT_NE(world.quiz(), first);
    EXPECT_EQ(world.quiz()->questionNumberText(), "Question: 2 of 10");
    // From the second question on, the back key acts like a swipe right and opens the review. On
    // question 1 it was consumed without effect.
    EXPECT_TRUE(world.backKey());
    ASSERT_NE(world.review(), nullptr);
    EXPECT_EQ(world.review()->page(), 1);
}

// A swipe right skips the question just answered and shows the one before it, page 3. Question 4
// is already recorded, so the way forward passes its review page before question 5 opens.
TEST(MCQs, AfterAnsweringQuestionFourTheReviewShowsQuestionThree)
{
    QuizWorld world;
    world.startQuiz();
    for (int i = 0; i < 3; ++i) {
        world.tapRight();
        world.swipeLeft();
    }
    world.tapRight(); // question 4
    world.swipeRight();
    ASSERT_NE(world.review(), nullptr);
    EXPECT_EQ(world.review()->page(), 3);
    world.swipeLeft();
    ASSERT_NE(world.review(), nullptr);
    EXPECT_EQ(world.review()->page(), 4);
    world.swipeLeft();
    ASSERT_NE(world.quiz(), nullptr);
    EXPECT_EQ(world.quiz()->questionNumberText(), "Question: 5 of 10");
}

TEST(MCQs, TenthAnswerLeadsToResultsWithTheWholePercentage)
{
    QuizWorld world;
    world.startQuiz();
    for (int i = 1; i <= 10; ++i) {
        ASSERT_NE(world.quiz(), nullptr) << i;
        // Questions 3, 6 and 9 get a wrong tap first and lose their point, which leaves 7 of 10.
        if (i % 3 == 0)
            world.tapWrong(1);
        world.tapRight();
        world.swipeLeft();
    }
    ASSERT_NE(world.results(), nullptr);
    EXPECT_EQ(world.controller()->score(), 7);
    EXPECT_EQ(world.controller()->resultsPercentage(), 70);
    EXPECT_EQ(world.results()->percentageText(), "70%");
}

TEST(MCQs, AShortListEndsAtItsEndLabelledOfN)
{
    QuizWorld world(3);
    world.startQuiz();
    EXPECT_EQ(world.quiz()->questionNumberText(), "Question: 1 of 3");
    world.tapRight();
    world.swipeLeft();
    world.tapWrong(2);
    world.tapRight();
    world.swipeLeft();
    EXPECT_EQ(world.quiz()->questionNumberText(), "Question: 3 of 3");
    world.tapRight();
    world.swipeLeft();
    ASSERT_NE(world.results(), nullptr);
    // Two of three is 66.67 percent; the fraction is cut off, not rounded up to 67.
    EXPECT_EQ(world.controller()->resultsPercentage(), 66);
}

TEST(MCQs, HomeButtonPopsToTheFirstView)
{
    QuizWorld world;
    world.startQuiz();
    world.quiz()->homeBtn_clickHandler();
    world.settle();
    EXPECT_EQ(world.active()->objectName(), "StubHome");
    // Only the stub home is left, so the quiz has been removed and not just covered.
    EXPECT_EQ(world.navigator()->length(), 1);
}

} // namespace

namespace {

TEST(MCQsReport, OkOpensTheComposerWithTheStoredQuestionAndAQuarterSizeSnapshot)
{
    QuizWorld world;
    QVariantList list = world.controller()->questionData();
    QVariantMap first = list.first().toMap();
    // Markup instead of plain text, to show that the mail carries the question as stored and not
    // as displayed. The list is copied, changed and set again before the quiz starts.
    first[QStringLiteral("QUESTION")] = QStringLiteral("<math><mi>x</mi></math>");
    list[0] = first;
    world.controller()->setQuestionData(list);
    QList<platform::Mail> sent;
    platform::MailComposer::setComposer([&](const platform::Mail &mail) {
        sent << mail;
        return true;
    });
    // A picture of the user's own under the old fixed name.
    const QDir pictures(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    // Checked before anything is written, so that a run outside a temporary home stops here and
    // does not overwrite a real picture.
    ASSERT_TRUE(pictures.absolutePath().startsWith(QDir::tempPath())) << "tests run in a temporary home";
    ASSERT_TRUE(pictures.mkpath(QStringLiteral(".")));
    QFile users(pictures.filePath(QStringLiteral("screenshot.png")));
    ASSERT_TRUE(users.open(QIODevice::WriteOnly));
    users.write("the user's own picture");
    users.close();
    world.startQuiz();
    auto *report = world.window()->findChild<QToolButton *>(QStringLiteral("reportButton"));
    ASSERT_NE(report, nullptr);
    report->click();
    const platform::DialogRequest *dialog = world.dialogs()->openDialog(51);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title, "Report a Problem");
    EXPECT_EQ(dialog->buttons, QStringList({"Cancel", "OK"}));
    // The second argument is the index of the button in the list above: 0 is Cancel and 1 is OK.
    world.dialogs()->close(51, 0);
    world.settle();
    EXPECT_TRUE(sent.isEmpty()) << "Cancel sends nothing";

    report->click();
    world.dialogs()->close(51, 1);
    world.settle();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].subject, "Content Error");
    EXPECT_EQ(sent[0].to, "support@pelliton.invalid");
    EXPECT_EQ(sent[0].body,
              "<p>I believe this question contains an error. Please can you investigate? <br /><br />Ref: "
              "ZAVI Ravuruzed, <br />Question: <math><mi>x</mi></math> <br /><br />I think it is contain "
              "an error because...</p>");
    ASSERT_FALSE(sent[0].attachmentPath.isEmpty());
    // A new picture in the application's cache folder; the user's file is untouched.
    const QFileInfo picture(sent[0].attachmentPath);
    EXPECT_EQ(picture.absolutePath(), QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
    // The six characters after the dash set the pictures apart, so a second report does not
    // replace the file that the first mail still points to.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^screenshot-\\w{6}\\.png$")).match(picture.fileName()).hasMatch())
        << picture.fileName().toStdString();
    const QImage attached(sent[0].attachmentPath);
    // A quarter of each side, in whole-number division.
    EXPECT_EQ(attached.size(), QSize(world.quiz()->width() / 4, world.quiz()->height() / 4));
    EXPECT_EQ(world.quiz()->questionNumberText(), "Question: 1 of 10") << "the quiz view does not change";
    ASSERT_TRUE(users.open(QIODevice::ReadOnly));
    EXPECT_EQ(users.readAll(), QByteArray("the user's own picture"));
    users.close();
    // A second report keeps the first one's picture and makes its own.
    report->click();
    world.dialogs()->close(51, 1);
    world.settle();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_NE(sent[1].attachmentPath, sent[0].attachmentPath);
    EXPECT_TRUE(QFileInfo::exists(sent[0].attachmentPath));
    EXPECT_FALSE(QImage(sent[1].attachmentPath).isNull());
    // The composer holds a reference to the local list of sent mails, so it has to be removed
    // before the test ends.
    platform::MailComposer::setComposer({});
}

// The home button normally leaves at once. While an assignment runs, it only opens a dialog, and
// the quiz stays until the answer; the first button, Continue, closes the dialog and nothing else.
TEST(MCQsAssignment, HomeInARunningAssignmentOnlyAsksFirst)
{
    QuizWorld world;
    // A static flag, set together with the assignment and its activity before the quiz starts, and
    // cleared at the end for the tests that follow.
    Constants::ZZISH = true;
    world.controller()->setDoingAssignment(true);
    world.controller()->setZzishActivity(QStringLiteral("activity-1"));
    world.startQuiz();
    world.quiz()->homeBtn_clickHandler();
    world.settle();
    ASSERT_NE(world.quiz(), nullptr) << "no pop";
    const platform::DialogRequest *dialog = world.dialogs()->openDialog(52);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title, "Are you sure you want to exit?");
    EXPECT_EQ(dialog->buttons, QStringList({"Continue", "Quit"}));
    world.dialogs()->close(52, 0);
    world.settle();
    EXPECT_NE(world.quiz(), nullptr) << "Continue: the question stays";
    Constants::ZZISH = false;
}

} // namespace

namespace {

TEST(MCQsAssignment, EachAnswerIsReportedWithItsScoreAndTheEndStopsTheActivity)
{
    QuizWorld world(2);
    // The recorder is in place before the quiz starts, so that calls made on the first question
    // are caught as well.
    auto *dashboard = platform::RecordingClassDashboard::install();
    Constants::ZZISH = true;
    world.controller()->setDoingAssignment(true);
    world.controller()->setZzishActivity(QStringLiteral("activity-1"));
    world.startQuiz();
    world.tapRight();
    world.swipeLeft();
    world.tapWrong(1);
    world.tapWrong(2);
    world.tapRight();
    world.swipeLeft();
    QList<QVariantMap> attributes;
    QStringList operations;
    QStringList richFormats;
    for (const auto &call : dashboard->calls) {
        operations << call.operation;
        // The same operation carries two kinds of data. Calls with a score hold the result of a
        // question; the others hold its texts, and only their keys are gathered, so that their
        // order can be checked.
        if (call.operation == "setActionAttributes" && call.attributes.contains("score"))
            attributes << call.attributes;
        else if (call.operation == "setActionAttributes")
            richFormats << call.attributes.keys();
    }
    ASSERT_EQ(attributes.size(), 2);
    // Each action is given the question, the alternatives and the first response, in that order.
    EXPECT_EQ(richFormats,
              QStringList({"richFormatQuestion", "richFormatAlternative", "richFormatResponse",
                           "richFormatQuestion", "richFormatAlternative", "richFormatResponse"}));
    QStringList responses;
    for (const auto &call : dashboard->calls) {
        if (call.attributes.contains("richFormatResponse"))
            responses << call.attributes.value("richFormatResponse").toString();
    }
    ASSERT_EQ(responses.size(), 2);
    // Compared as parsed JSON, so spacing and the order of the keys do not matter.
    EXPECT_EQ(QJsonDocument::fromJson(responses[1].toUtf8()),
              QJsonDocument::fromJson(R"([{"type":"html","value":"wrong A 2"}])"))
        << "the first tap of the second question, a wrong one";
    // A right first tap is reported with 200. The second question, answered after two wrong taps,
    // still gets 100 but counts as not correct, with its first wrong tap as the response.
    EXPECT_EQ(attributes[0].value("score").toInt(), 200);
    EXPECT_TRUE(attributes[0].value("correct").toBool());
    EXPECT_EQ(attributes[1].value("score").toInt(), 100);
    EXPECT_FALSE(attributes[1].value("correct").toBool());
    EXPECT_EQ(attributes[1].value("firstResponse").toString(), "wrong A 2");
    EXPECT_EQ(operations.count("saveAction"), 2);
    // Stopping the activity comes last, after both answers have been saved.
    EXPECT_EQ(operations.last(), "stopActivity");
    ASSERT_NE(world.results(), nullptr);
    EXPECT_FALSE(world.results()->retryVisible()) << "no retry in an assignment";
    Constants::ZZISH = false;
}

// The miss on question 2 does not end the quiz at the tap: the right answer is still needed, and
// the swipe after it leads to the results instead of question 3. The percentage counts the
// questions played, so 1 of 2 is 50, although the list has 12.
TEST(MCQsSuddenDeath, AMissEndsTheQuiz)
{
    QuizWorld world(12);
    world.controller()->setSuddenDeath(true);
    world.startQuiz();
    world.tapRight();
    world.swipeLeft();
    world.tapWrong(3);
    world.tapRight();
    world.swipeLeft();
    ASSERT_NE(world.results(), nullptr);
    EXPECT_EQ(world.controller()->resultsPercentage(), 50);
}

} // namespace

namespace {

TEST(MCQsAnalytics, ScreenViewsStartAndQuitWhereTheTrackerRuns)
{
    QuizWorld world;
    auto [tracker, backEnd] = platform::RecordingAnalytics::install(true);
    Q_UNUSED(backEnd);
    Constants::TEST = false;
    // The shared instance is dropped and created again after the recorder and the flag are set, so
    // that it starts up under these settings and not under those of an earlier test.
    OneTimeOperations::resetForTests();
    OneTimeOperations::sharedInstance();
    world.startQuiz();
    world.tapRight();
    world.swipeLeft();
    world.quiz()->homeBtn_clickHandler();
    world.settle();
    QStringList seen;
    for (const auto &call : tracker->calls) {
        // Only views and events are kept, each as one text such as "view:mcqs0"; other recorded
        // calls are left out of the comparison.
        if (call.kind == "view" || call.kind == "event")
            seen << call.kind + ":" + call.args.join('/');
    }
    // The number at the end is that of the questions answered so far: 0 at the start, 1 once
    // question 2 opens and when the user quits there. Starting sends one event and quitting two.
    EXPECT_EQ(seen,
              QStringList({"view:mcqs0", "event:gamePlay/startGame/Rivers/0", "view:mcqs1",
                           "event:gamePlayQuit/gamePlayQuit/Rivers/1", "event:gamePlay/quitGame/Rivers/1"}));
    Constants::TEST = true;
    // Dropped once more after the flag is back, so that later tests do not go on with the instance
    // made here.
    OneTimeOperations::resetForTests();
}

} // namespace
