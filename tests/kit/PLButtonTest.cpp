/*
 * Drives answer and menu buttons with synthetic mouse events and checks what they report and how
 * they look. An answer button sends FIRED once and then carries a tick or a cross, while a centred
 * button sends CLICKED at every tap. The fixture's listeners append both kinds of event to one
 * list, so a test can compare the whole sequence, across several buttons if it makes them. The
 * layout tests set scales and text first, then call positionBasedOnOrientation() and read the
 * resulting sizes.
 */
#include "KitTestSupport.h"

#include "components/PLButton.h"
#include "model/Constants.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A screen holding one 300 by 47 button, recording the events it hears.
class ButtonFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Constants::resetToStartValues();
        screen.resize(320, 120);
        screen.show();
    }
    void TearDown() override { Constants::resetToStartValues(); }

    // Lays the button out once before returning it, with the scales in force at that moment. A
    // test that changes a scale or a text afterwards lays it out again. The button is a child of
    // the screen, which deletes it.
    PLButton *make(bool centred, const QString &text = QStringLiteral("Answer"))
    {
        auto *b = new PLButton(1, 300, centred, 14, &screen);
        b->setPosition(10, 20);
        b->setText(text);
        b->positionBasedOnOrientation();
        b->addEventListener(PLButton::FIRED, &screen, [this](const platform::Event &) { events << "FIRED"; });
        b->addEventListener(PLButton::CLICKED, &screen,
                            [this](const platform::Event &) { events << "CLICKED"; });
        return b;
    }
    // Press and release land on the same inner point, so this is a complete tap.
    static void tap(PLButton *b)
    {
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(30, 20));
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(30, 20));
    }
    static QColor centreColour(PLButton *b)
    {
        const QImage img = kittest::render(b);
        // Samples mid-width but 8 pixels above the bottom edge, because the label is centred
        // vertically and its letters could cover the middle.
        return img.pixelColor(img.width() / 2, img.height() - 8);
    }

    QWidget screen;
    QStringList events;
};

// A button counts as wrong unless setCorrectAns(true) was called. The second tap must add no event
// and leave the cross in place.
TEST_F(ButtonFixture, WrongAnswerTurnsRedWithACrossAndFiresOnce)
{
    PLButton *b = make(false);
    tap(b);
    EXPECT_EQ(events, QStringList{"FIRED"});
    EXPECT_TRUE(b->hasCross());
    EXPECT_FALSE(b->hasTick());
    EXPECT_GT(centreColour(b).red(), 150);
    EXPECT_LT(centreColour(b).green(), 100);
    tap(b);
    EXPECT_EQ(events, QStringList{"FIRED"});
    EXPECT_TRUE(b->hasCross());
    EXPECT_TRUE(b->accessibleName().endsWith(QStringLiteral("wrong answer")));
}

TEST_F(ButtonFixture, RightAnswerTurnsGreenWithATickThenIgnoresPresses)
{
    PLButton *b = make(false);
    // Has to come before the tap, since the tap decides between tick and cross.
    b->setCorrectAns(true);
    tap(b);
    EXPECT_EQ(events, QStringList{"FIRED"});
    EXPECT_TRUE(b->hasTick());
    EXPECT_FALSE(b->reactsToPresses());
    const QColor c = centreColour(b);
    EXPECT_GT(c.green(), c.red() + 40);
    // Once marked right, the button must not even take the pressed look, so the state is checked
    // between press and release.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(30, 20));
    EXPECT_FALSE(b->isPressed());
    EXPECT_FALSE(b->blueDown->isVisible());
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(30, 20));
    EXPECT_EQ(events, QStringList{"FIRED"});
    EXPECT_TRUE(b->accessibleName().endsWith(QStringLiteral("right answer")));
}

TEST_F(ButtonFixture, RevealingUpStateFiresOnlyOnAnUntappedButton)
{
    PLButton *untapped = make(false);
    // Revealing marks the button and fires on its behalf, as no tap has done so yet.
    untapped->upState();
    EXPECT_EQ(events, QStringList{"FIRED"});
    EXPECT_TRUE(untapped->hasCross());
    PLButton *tapped = make(false);
    tap(tapped);
    tapped->upState();
    // One event for each button: the second comes from the tap, and the reveal that follows it
    // adds none.
    EXPECT_EQ(events, QStringList({"FIRED", "FIRED"}));
}

TEST_F(ButtonFixture, PlainButtonFiresAtItsFirstMouseUpWithoutMarking)
{
    PLButton *b = make(false);
    // Switches off the marking, so the tap leaves mark() null. The limit of one FIRED still holds.
    b->normalBut = true;
    tap(b);
    tap(b);
    EXPECT_EQ(events, QStringList{"FIRED"});
    EXPECT_EQ(b->mark(), nullptr);
}

// The centred flag selects the menu behaviour: no limit on the number of events, and CLICKED in
// place of FIRED.
TEST_F(ButtonFixture, CentredButtonClicksEveryTimeAndNeverFires)
{
    PLButton *b = make(true, QStringLiteral("Start"));
    tap(b);
    tap(b);
    tap(b);
    EXPECT_EQ(events, QStringList({"CLICKED", "CLICKED", "CLICKED"}));
    // After the first click the pressed look is gone for good.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(30, 20));
    EXPECT_FALSE(b->blueDown->isVisible());
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(30, 20));
}

TEST_F(ButtonFixture, ReleaseOutsideNeitherFiresNorClicksAndLeavesTheUpLook)
{
    PLButton *answer = make(false);
    QTest::mousePress(answer, Qt::LeftButton, {}, QPoint(30, 20));
    EXPECT_TRUE(answer->blueDown->isVisible());
    // The point is below the 47-high button, so the pointer has left before the release.
    QTest::mouseMove(answer, QPoint(30, 200));
    QTest::mouseRelease(answer, Qt::LeftButton, {}, QPoint(30, 200));
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(answer->blueUp->isVisible());
    EXPECT_FALSE(answer->blueDown->isVisible());
    EXPECT_FALSE(answer->isPressed());
    // An abandoned press must not use up the single FIRED, which the next tap proves.
    EXPECT_FALSE(answer->alreadyClick);
    tap(answer);
    EXPECT_EQ(events, QStringList{"FIRED"});

    PLButton *menu = make(true);
    QTest::mousePress(menu, Qt::LeftButton, {}, QPoint(30, 20));
    QTest::mouseRelease(menu, Qt::LeftButton, {}, QPoint(-40, 20));
    // Still the one event from the answer button above: the menu button's release at x = -40 adds
    // no CLICKED.
    EXPECT_EQ(events, QStringList{"FIRED"});
}

// While the mouse button is held, the look follows the pointer: up outside, down again on return,
// and up after the release.
TEST_F(ButtonFixture, RollingOutAndBackWhilePressedSwapsTheLook)
{
    PLButton *b = make(false);
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(30, 20));
    QTest::mouseMove(b, QPoint(30, 300));
    EXPECT_TRUE(b->blueUp->isVisible());
    QTest::mouseMove(b, QPoint(40, 20));
    EXPECT_TRUE(b->blueDown->isVisible());
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(40, 20));
    EXPECT_TRUE(b->blueUp->isVisible());
}

TEST_F(ButtonFixture, LayoutSizesShowsPlainLabelAndShrinksToFit)
{
    // Set before make(), so its first layout already uses the doubled height.
    Constants::SCALE_Y = 2;
    PLButton *b = make(false, QStringLiteral("<b>Bold</b> <font face='Courier'>words</font>"));
    b->positionBasedOnOrientation();
    EXPECT_DOUBLE_EQ(b->backGroundHeight(), 94); // 47 x SCALE_Y without an available height
    EXPECT_DOUBLE_EQ(b->backGroundWidth(), 300);
    // The label shows the text without its tags, while getText() keeps the string exactly as it
    // was set.
    EXPECT_EQ(b->label()->text(), QStringLiteral("Bold words"));
    EXPECT_FALSE(b->label()->htmlText().contains(QLatin1Char('<')));
    EXPECT_EQ(b->getText(), QStringLiteral("<b>Bold</b> <font face='Courier'>words</font>"));

    b->setText(QStringLiteral("A long answer that needs many lines of text in a low button to fit in"));
    // The available height is shared by the count: 60 / 2 = 30. The text shrinks from 14 until its
    // field fits in that.
    b->positionBasedOnOrientation(60, 2, 0); // 30 high
    EXPECT_LT(b->_textSize, 14);
    EXPECT_LE(b->label()->fieldHeight(), 30);
    const int shrunk = b->_textSize;
    b->positionBasedOnOrientation(60, 2, 0);
    EXPECT_EQ(b->_textSize, shrunk); // kept for the next layout
    // The label is centred on the button's middle, 30 / 2 = 15.
    EXPECT_NEAR(b->label()->y(), 15 - b->label()->fieldHeight() / 2, 1e-9);
}

TEST_F(ButtonFixture, BadLayoutArgumentsStayDefined)
{
    PLButton *b = make(false, QStringLiteral("Cannot fit"));
    // A count of 0 leaves the available height undivided, so the button is 100 high.
    b->positionBasedOnOrientation(100, 0, 0); // no divide by zero
    EXPECT_DOUBLE_EQ(b->backGroundHeight(), 100);
    b->positionBasedOnOrientation(2, 1, 0); // lower than any line: shrinking stops at the floor
    EXPECT_EQ(b->_textSize, PLButton::MIN_TEXT_SIZE);
}

TEST_F(ButtonFixture, MarkSitsTwoPixelsInsideTheRightEdgeAndIsCentred)
{
    PLButton *b = make(false);
    b->averageScale = 2;
    // The reveal creates the mark, here a cross, and the layout after it sets the position checked
    // below.
    b->upState();
    b->positionBasedOnOrientation(200, 4, 0); // 50 high
    ASSERT_TRUE(b->mark());
    // At scale 2 the mark is 32.5 wide, so x = 300 - 32.5 - 2 = 265.5, and its height of 33
    // centred on 25 gives y = 8.5.
    EXPECT_DOUBLE_EQ(b->mark()->x(), 300 - 16.25 * 2 - 2);
    EXPECT_DOUBLE_EQ(b->mark()->y(), 25 - 16.5);
    EXPECT_DOUBLE_EQ(b->mark()->shownWidth(), 32.5);
}

TEST_F(ButtonFixture, AnAnswerLabelEndsBeforeItsMarkAtEveryScale)
{
    for (double scale : {1.0, 1.75, 2.5}) {
        PLButton *b = make(false, QStringLiteral("Letting the sea flood low-value land in a controlled way"));
        b->averageScale = scale;
        b->positionBasedOnOrientation(240, 4, 0);
        // The mark appears after the layout, so the label must already leave room or be laid out
        // anew. At scale 2.5 the mark starts at 300 - 40.625 - 2 = 257.375, and the field must end
        // by 255.375.
        b->upState();
        ASSERT_TRUE(b->mark());
        EXPECT_LE(b->label()->x() + b->label()->fieldWidth(), b->mark()->x() - 2) << scale;
        EXPECT_LE(b->label()->x() + b->label()->textWidth(), b->mark()->x()) << scale;
    }
    // A centred menu label keeps the whole width less 16.
    PLButton *menu = make(true, QStringLiteral("Rivers"));
    EXPECT_DOUBLE_EQ(menu->label()->fieldWidth(), 300 - 16);
}

TEST_F(ButtonFixture, PicturesOfTheFourLooks)
{
    Constants::SCALE_Y = 1.5;
    PLButton *up = make(false, QStringLiteral("Erosion by rivers"));
    PLButton *pressed = make(false, QStringLiteral("Longshore drift"));
    PLButton *right = make(false, QStringLiteral("Deposition"));
    PLButton *wrong = make(false, QStringLiteral("Weathering"));
    // Scale and layout come before any look is applied, so all four pictures have the same size,
    // 47 x 1.5 = 70.5 high.
    for (PLButton *b : {up, pressed, right, wrong}) {
        b->averageScale = 1.5;
        b->positionBasedOnOrientation();
    }
    right->setCorrectAns(true);
    // Held down until the end of the test, because the colour sample and the picture need the
    // pressed look.
    QTest::mousePress(pressed, Qt::LeftButton, {}, QPoint(30, 20));
    right->upState();
    wrong->upState();
    const QColor upC = centreColour(up), downC = centreColour(pressed);
    EXPECT_GT(upC.blue(), upC.red() + 60);
    EXPECT_NE(upC, downC);
    kittest::savePng(kittest::render(up), QStringLiteral("button-up"));
    kittest::savePng(kittest::render(pressed), QStringLiteral("button-pressed"));
    kittest::savePng(kittest::render(right), QStringLiteral("button-right"));
    kittest::savePng(kittest::render(wrong), QStringLiteral("button-wrong"));
    // The mark shows white on its coloured button, so it reads without colour too.
    const QImage r = kittest::render(right);
    const auto *m = right->mark();
    // The point, 3 across and 12 down from the mark's corner, has to hit the tick's stroke. The
    // tolerance of 30 allows for its antialiased edge.
    EXPECT_TRUE(kittest::near(r.pixelColor(static_cast<int>(m->x() + 3), static_cast<int>(m->y() + 12)),
                              Qt::white, 30));
    QTest::mouseRelease(pressed, Qt::LeftButton, {}, QPoint(30, 20));
}

} // namespace
