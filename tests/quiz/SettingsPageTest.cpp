#include "QuizTestSupport.h"

#include "controller/PellitonFatController.h"
#include "model/Constants.h"
#include "model/DataPersistence.h"
#include "platform/display/TextField.h"
#include "platform/navigator/ViewNavigator.h"
#include "views/Chart.h"
#include "views/SettingsPage.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace quiztest;

namespace {

// A row of the section list cut down to its key, which may still carry the free_ prefix.
QVariantMap section(const QString &key)
{
    return {{QStringLiteral("SECTION"), key}};
}

// A complete history with one attempt, in the nested form of the files: an outer list around one
// collection, [[{Attempt: 1, Score: 60}]] for a score of 60. Tests also compare it with what is
// read back.
QVariantList oneAttempt(int score)
{
    return {QVariant(
        QVariantList{QVariantMap{{QStringLiteral("Attempt"), 1}, {QStringLiteral("Score"), score}}})};
}

// The menu over the stub home, with the given sections in the controller.
SettingsPage *openMenu(QuizWorld &world, const QStringList &keys)
{
    QVariantList sections;
    for (const QString &k : keys)
        sections << section(k);
    // The list must be in the controller before the page is pushed, since the rows are made from
    // it. The result is null if another screen ended up on top, which callers check.
    world.controller()->setSectionsData(sections);
    world.navigator()->pushView<SettingsPage>(world.controller());
    world.settle();
    return qobject_cast<SettingsPage *>(world.active());
}

// Three sections stand for three states of a history: attempts stored, a reset one, and none for
// this board. The view button stays enabled in each of them; the reset button needs at least one
// attempt.
TEST(SettingsPage, RowsRunFromTheLastSectionAndResetFollowsTheHistories)
{
    QuizWorld world;
    DataPersistence *files = world.controller()->dataPersistence();
    files->saveData(oneAttempt(60), "CoastsAQA_percentages");
    // A file that exists but holds an empty collection counts as having nothing to reset. Its name
    // keeps the free_ prefix, although the row's title drops it.
    files->saveData({QVariant(QVariantList{})}, "free_RiversAQA_percentages");
    files->saveData(oneAttempt(80), "GlaciationEdexcel_percentages"); // another board's
    SettingsPage *menu = openMenu(world, {"free_Rivers", "Coasts", "Glaciation"});
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->rowTitles(), QStringList({"Glaciation", "Coasts", "Rivers"}));
    // Row 0 is Glaciation, whose sole history is stored under Edexcel while the menu shows AQA.
    EXPECT_FALSE(menu->resetButton(0)->isEnabled()) << "no attempts under AQA";
    EXPECT_TRUE(menu->resetButton(1)->isEnabled());
    EXPECT_FALSE(menu->resetButton(2)->isEnabled()) << "just reset";
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(menu->viewButton(row)->isEnabled());
    EXPECT_EQ(menu->viewButton(0)->text(), "view");
    EXPECT_EQ(menu->resetButton(0)->text(), "reset");
}

// Only attempt records are recorded attempts: a history of anything else has none to reset.
TEST(SettingsPage, HistoriesWithoutAttemptRecordsHaveNothingToReset)
{
    QuizWorld world;
    DataPersistence *files = world.controller()->dataPersistence();
    files->saveData({QStringLiteral("a text")}, "CoastsAQA_percentages");
    files->saveData({QVariant(QVariantList{QVariant::fromValue(nullptr), 5, QStringLiteral("x"),
                                           QVariantMap{{"Attempt", 1}}})},
                    "RiversAQA_percentages");
    files->saveData({QVariant(QVariantList{QStringLiteral("x"), QVariantMap{{"Attempt", 1}, {"Score", 30}}})},
                    "GlaciationAQA_percentages");
    SettingsPage *menu = openMenu(world, {"Glaciation", "Rivers", "Coasts"});
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->rowTitles(), QStringList({"Coasts", "Rivers", "Glaciation"}));
    EXPECT_FALSE(menu->resetButton(0)->isEnabled()) << "a text";
    EXPECT_FALSE(menu->resetButton(1)->isEnabled()) << "no attempt records";
    EXPECT_TRUE(menu->resetButton(2)->isEnabled()) << "one attempt record among junk";
}

// Follows one reset from the button through the file to the chart, with a second board's history
// beside it to show that it stays as it was.
TEST(SettingsPage, ResetStoresOneEmptyCollectionForThisBoardOnlyAndDisablesItself)
{
    QuizWorld world;
    DataPersistence *files = world.controller()->dataPersistence();
    files->saveData(oneAttempt(60), "CoastsAQA_percentages");
    files->saveData(oneAttempt(70), "CoastsOCR_percentages");
    SettingsPage *menu = openMenu(world, {"Coasts"});
    ASSERT_NE(menu, nullptr);
    QPushButton *reset = menu->resetButton(0);
    ASSERT_TRUE(reset->isEnabled());
    reset->click();
    EXPECT_FALSE(reset->isEnabled());
    // click() has no effect on a disabled button, so the file checked next is the result of the
    // first press.
    reset->click(); // a second press does nothing
    const QJsonValue peer = readWithPeer("CoastsAQA_percentages");
    // The history is not deleted: the outer list stays and holds one empty collection, [[]], which
    // the results screen can add to.
    EXPECT_EQ(peer.toObject().value("value").toArray(), QJsonArray({QJsonArray()}));
    EXPECT_EQ(files->readData("CoastsOCR_percentages"), oneAttempt(70));

    menu->viewButton(0)->click();
    world.settle();
    auto *chart = qobject_cast<Chart *>(world.active());
    ASSERT_NE(chart, nullptr);
    // The chart of a reset section still opens, with its title but without points.
    EXPECT_TRUE(chart->points().isEmpty());
    EXPECT_EQ(chart->titleText(), "Coasts (AQA).");
}

// The page under the chart is not kept as it was: on the way back a menu is built from the files
// again, so a history changed in the meantime shows in its buttons.
TEST(SettingsPage, ViewOpensTheChartOfItsSectionAndTheMenuIsBuiltAgainOnTheWayBack)
{
    QuizWorld world;
    DataPersistence *files = world.controller()->dataPersistence();
    files->saveData(oneAttempt(40), "free_RiversAQA_percentages");
    SettingsPage *menu = openMenu(world, {"free_Rivers", "Coasts"});
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->createReturnObject(), world.controller());
    // Row 1 is free_Rivers, the first of the two sections, because the rows run backwards.
    menu->viewButton(1)->click();
    world.settle();
    auto *chart = qobject_cast<Chart *>(world.active());
    ASSERT_NE(chart, nullptr);
    // The view button makes its section the controller's current one. The key keeps the prefix for
    // the file names, and the display name leaves it out.
    EXPECT_EQ(world.controller()->sectionTitle(), "free_Rivers");
    EXPECT_EQ(world.controller()->sectionDisplayName(), "Rivers");
    EXPECT_EQ(chart->titleText(), "Rivers (AQA).");
    // The x value counts from 0 and the y value is the percentage, so attempt 1 with a score of 40
    // becomes the point (0, 40).
    EXPECT_EQ(chart->points(), QList<QPointF>({{0, 40}}));

    // Emptied while the chart is on top, so a menu that had kept its old state would still offer
    // the reset button.
    files->saveData({QVariant(QVariantList{})}, "free_RiversAQA_percentages");
    chart->backClicked();
    world.settle();
    // Fetched again, because the pointer from before belongs to the page that was left, not to the
    // one built on the way back.
    menu = qobject_cast<SettingsPage *>(world.active());
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->resetButton(1)->isEnabled()) << "built again from the files as they now stand";
    world.barButton("backButton")->click();
    world.settle();
    EXPECT_EQ(world.active()->objectName(), "StubHome");
}

// An empty section list is a valid state: no rows are made, and the introduction appears with its
// exact line breaks.
TEST(SettingsPage, WithoutASectionListItShowsTheIntroAlone)
{
    QuizWorld world;
    SettingsPage *menu = openMenu(world, {});
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->rowTitles().isEmpty());
    EXPECT_EQ(
        menu->introText(),
        "\nView or Reset Chart Data\n\nEach time you complete a set of 10 questions your percentage is "
        "recorded so that you can track your progress over time. There is also a 'reset' button so that "
        "you can restart a graph if you wish.\n\n");
}

// One stored history, seen from two boards: for AQA the Coasts row has nothing to reset, for
// Edexcel it has.
TEST(SettingsPage, AnotherBoardShowsItsOwnHistories)
{
    QuizWorld world;
    world.controller()->dataPersistence()->saveData(oneAttempt(50), "CoastsEdexcel_percentages");
    SettingsPage *menu = openMenu(world, {"Coasts"});
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->resetButton(0)->isEnabled());
    menu->backClicked();
    world.settle();
    // Changed after the first menu is left and before the second is built, since the board is read
    // when the page looks up its histories.
    Constants::BOARD_CHOICE = QStringLiteral("Edexcel");
    menu = openMenu(world, {"Coasts", "Tectonics"});
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->rowTitles(), QStringList({"Tectonics", "Coasts"}));
    EXPECT_TRUE(menu->resetButton(1)->isEnabled());
}

// The name also ends the file name of the saved picture, such as chart-menu-landscape.
struct Orientation {
    const char *name;
    QSize size;
};

class SettingsPageLayout : public ::testing::TestWithParam<Orientation>
{
};

// Landscape: the notepad with the intro on the left half, the rows scrolling on the right; portrait:
// the intro at the top and the rows below it. Every row stands inside the screen, under the one
// before it, its reset button right of its view button.
TEST_P(SettingsPageLayout, TheIntroAndTheScrollingRows)
{
    const Orientation o = GetParam();
    QuizWorld world(10, o.size);
    world.controller()->dataPersistence()->saveData(oneAttempt(60), "CoastsAQA_percentages");
    // Six sections with two long names among them, so that the checks cover wide titles and a
    // longer column of rows.
    SettingsPage *menu =
        openMenu(world, {"Rivers", "Coasts", "Glaciation", "Tectonic hazards and their management",
                         "Urban issues and challenges", "free_Weather"});
    ASSERT_NE(menu, nullptr);
    // Lets pending layout events run first; positions read before that could be those from before
    // the layout.
    QCoreApplication::processEvents();
    auto *scroller = menu->findChild<QScrollArea *>(QStringLiteral("rowScroller"));
    auto *intro = menu->findChild<platform::TextField *>(QStringLiteral("introText"));
    ASSERT_TRUE(scroller && intro);
    const bool landscape = o.size.width() > o.size.height();
    EXPECT_LE(scroller->geometry().right(), o.size.width());
    EXPECT_LE(scroller->geometry().bottom(), menu->height());
    if (landscape) {
        EXPECT_GE(scroller->x(), o.size.width() / 2);
        // The introduction may reach 10 units past the middle, so its limit is 250 on a screen 480
        // wide, while the rows must start at 240 or later.
        EXPECT_LE(intro->geometry().right(), o.size.width() / 2 + 10);
    } else {
        EXPECT_GE(scroller->y(), intro->y() + 100);
    }
    // Starts below zero so that a first row at y = 0 passes the strict comparison.
    int previousBottom = -1;
    for (int row = 0; row < 6; ++row) {
        QPushButton *view = menu->viewButton(row);
        QPushButton *reset = menu->resetButton(row);
        EXPECT_GT(view->y(), previousBottom) << row;
        EXPECT_EQ(reset->y(), view->y());
        EXPECT_GT(reset->x(), view->geometry().right());
        // Measured against the viewport, which leaves out a vertical scroll bar, so a button may
        // not lie beneath one. The lower edge has no such limit, since the rows scroll.
        EXPECT_LE(reset->geometry().right(), scroller->viewport()->width()) << row;
        previousBottom = view->geometry().bottom();
    }
    testsupport::saveShot(world.window()->grab().toImage(), QStringLiteral("chart-menu-") + o.name);
}

// The page is kept and laid out afresh when the size changes: the scroller and the menu found in
// portrait are measured again after the turn, so neither may be replaced.
TEST(SettingsPage, TurningTheScreenMovesTheRowsBesideTheNotepad)
{
    QuizWorld world(10, QSize(320, 480));
    SettingsPage *menu = openMenu(world, {"Rivers", "Coasts"});
    ASSERT_NE(menu, nullptr);
    auto *scroller = menu->findChild<QScrollArea *>(QStringLiteral("rowScroller"));
    EXPECT_LT(scroller->x(), 160);
    EXPECT_EQ(menu->viewButton(0)->width(), 145);
    world.resize(QSize(480, 320));
    EXPECT_GE(scroller->x(), 240);
    // In landscape the button is 72 * 1.5 = 108 wide, against 145 in portrait.
    EXPECT_EQ(menu->viewButton(0)->width(), int(72 * 1.5));
    EXPECT_LE(scroller->geometry().right(), 480);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SettingsPageLayout,
                         ::testing::Values(Orientation{"portrait", QSize(320, 480)},
                                           Orientation{"landscape", QSize(480, 320)}),
                         caseName<Orientation>);

} // namespace
