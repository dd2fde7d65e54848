/*
 * Feeds synthetic mouse, wheel and touch input to a GestureRecognizer and checks the signals that
 * come out. The main fixture attaches one recognizer to a page with a button on it, and its tests
 * send input with the drag helper or Qt's test functions, then read signal spies. A spy records
 * from its construction on, so each one is made before the input it has to see. The nesting test
 * builds its own page with a chain of child widgets, and a derived fixture repeats the drags as
 * finger touches.
 */
#include "platform/gestures/GestureRecognizer.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

using platform::GestureRecognizer;

// Member order matters: the recognizer takes the page's address and the swipe spy the
// recognizer's, so they are built in that order and destroyed in reverse. SetUp runs after all of
// them, so the button joins a page that is already being watched.
class Gestures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        page.resize(320, 480);
        button = new QPushButton(QStringLiteral("Answer"), &page);
        button->setGeometry(10, 300, 300, 47);
        page.show();
    }

    // Multiplies before dividing, so each point is worked out from the whole distance and the last
    // move lands exactly on the end point. From (200,100) to (100,105) in 5 steps the moves go to
    // (180,101), (160,102) and so on to (100,105), and the release adds no distance.
    void drag(QWidget *w, QPoint from, QPoint to, int steps = 5)
    {
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(w, from + (to - from) * i / steps);
        QTest::mouseRelease(w, Qt::LeftButton, {}, to);
    }

    QWidget page;
    QPushButton *button = nullptr;
    GestureRecognizer recognizer{&page};
    QSignalSpy swipes{&recognizer, &GestureRecognizer::swipe};
};

TEST_F(Gestures, HundredPixelsLeftIsOneSwipeLeft)
{
    drag(&page, QPoint(200, 100), QPoint(100, 105));
    ASSERT_EQ(swipes.size(), 1);
    EXPECT_EQ(swipes.at(0).at(0).value<GestureRecognizer::Direction>(), GestureRecognizer::Direction::Left);
    EXPECT_EQ(swipes.at(0).at(1).toInt(), -1);
}

TEST_F(Gestures, DragToTheRightOverAButtonIsASwipeRight)
{
    // The points are in the button's own coordinates: 140 pixels right and 10 down, over a child
    // of the watched page.
    drag(button, QPoint(20, 20), QPoint(160, 30));
    ASSERT_EQ(swipes.size(), 1);
    EXPECT_EQ(swipes.at(0).at(1).toInt(), 1);
}

TEST_F(Gestures, VerticalOrShortDragsAreNoSwipe)
{
    // This one goes 10 across and 200 down. The last of the three covers the same 100 pixels to
    // the left as the swipe test but drops 80 instead of 5, so the distance across does not decide
    // alone.
    drag(&page, QPoint(160, 50), QPoint(170, 250));
    drag(&page, QPoint(160, 50), QPoint(130, 50));  // too short
    drag(&page, QPoint(200, 50), QPoint(100, 130)); // more down than twice across
    EXPECT_EQ(swipes.size(), 0);
}

TEST_F(Gestures, DragPansByItsSteps)
{
    QSignalSpy pans(&recognizer, &GestureRecognizer::pan);
    // Four moves of 25 pixels each. The pan signals carry distances, not positions, so their sum
    // must come to the full 100.
    drag(&page, QPoint(100, 100), QPoint(100, 200), 4);
    QPointF total;
    for (const auto &args : pans)
        total += args.at(0).toPointF();
    EXPECT_EQ(total, QPointF(0, 100));
    // A lower bound leaves room for a step that is merged into another, while the sum above still
    // catches lost distance.
    EXPECT_GE(pans.size(), 3);
}

TEST_F(Gestures, DoubleClickIsADoubleTap)
{
    QSignalSpy taps(&recognizer, &GestureRecognizer::doubleTap);
    QTest::mouseDClick(&page, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(taps.size(), 1);
    EXPECT_EQ(swipes.size(), 0);
}

// Qt hands each parent its own copy of a mouse event that a child ignored: however deep the
// widget under the pointer sits, one double click is one double tap.
class NestedDoubleTap : public ::testing::TestWithParam<int>
{
};

TEST_P(NestedDoubleTap, OneDoubleClickIsOneDoubleTapAtAnyDepth)
{
    QWidget page;
    page.resize(320, 480);
    QWidget *leaf = &page;
    for (int depth = 0; depth < GetParam(); ++depth) {
        // Each widget is the child of the one before, so the page owns the whole chain. With depth
        // 0 the loop does not run and the leaf is the page itself.
        leaf = new QWidget(leaf);
        // Each level is 20 pixels smaller and offset by 10, so it fits inside its parent: 300x400
        // first, 240x340 at the fourth level.
        leaf->setGeometry(10, 10, 300 - 20 * depth, 400 - 20 * depth);
    }
    page.show();
    GestureRecognizer recognizer(&page);
    QSignalSpy taps(&recognizer, &GestureRecognizer::doubleTap);

    QTest::mouseDClick(leaf, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(taps.size(), 1);
    EXPECT_EQ(taps.at(0).at(0).toPointF(), QPointF(leaf->mapToGlobal(QPoint(5, 5))));

    // The same spot again a moment later is a second double tap, not a copy of the first.
    QTest::mouseDClick(leaf, Qt::LeftButton, {}, QPoint(5, 5), 300);
    EXPECT_EQ(taps.size(), 2);

    // Events sent straight to the leaf, as a touch screen's synthesized clicks arrive.
    const QPointF global = leaf->mapToGlobal(QPointF(7, 7));
    // A double click reaches a widget as press, release, double-click, release: the second press
    // is replaced by the double-click event. The buttons argument is the state after the event,
    // hence none on a release.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(7, 7), global, Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(leaf, &event);
    }
    EXPECT_EQ(taps.size(), 3);

    // Two quick taps of a finger, which Qt turns into mouse events.
    QPointingDevice *device = QTest::createTouchDevice();
    // Touch points are given relative to the page, so the leaf's point is mapped up. At depth 4 it
    // becomes (49,49), four offsets of 10 plus 9.
    const QPoint onLeaf = leaf->mapTo(&page, QPoint(9, 9));
    for (int i = 0; i < 2; ++i) {
        QTest::touchEvent(&page, device).press(0, onLeaf);
        QTest::touchEvent(&page, device).release(0, onLeaf);
    }
    EXPECT_EQ(taps.size(), 4);
}

INSTANTIATE_TEST_SUITE_P(Depths, NestedDoubleTap, ::testing::Values(0, 1, 2, 4),
                         [](const ::testing::TestParamInfo<int> &row) {
                             return "Depth" + std::to_string(row.param);
                         });

TEST_F(Gestures, CtrlWheelZoomsAndPlainWheelDoesNot)
{
    QSignalSpy zooms(&recognizer, &GestureRecognizer::zoom);
    // The delta goes in as the vertical angle delta, where 120 is one notch of a common wheel; the
    // pixel delta stays empty.
    auto wheel = [&](Qt::KeyboardModifiers mods, int delta) {
        QWheelEvent e(QPointF(50, 50), page.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&page, &e);
    };
    wheel(Qt::ControlModifier, 120);
    wheel(Qt::NoModifier, 120);
    wheel(Qt::ControlModifier, -120);
    // The plain notch in the middle adds nothing, so entry 0 is the notch up and entry 1 the notch
    // down.
    ASSERT_EQ(zooms.size(), 2);
    EXPECT_GT(zooms.at(0).at(0).toDouble(), 1);
    EXPECT_LT(zooms.at(1).at(0).toDouble(), 1);
}

TEST_F(Gestures, TwoFingersApartArePinchZoom)
{
    QSignalSpy zooms(&recognizer, &GestureRecognizer::zoom);
    QPointingDevice *device = QTest::createTouchDevice();
    // The fingers start 100 pixels apart and end 200 apart, which gives the factor 2.0. Each
    // statement sends one touch event holding both points, so the two moves count as one zoom, and
    // the release at unchanged points adds none.
    QTest::touchEvent(&page, device).press(0, QPoint(100, 200)).press(1, QPoint(200, 200));
    QTest::touchEvent(&page, device).move(0, QPoint(50, 200)).move(1, QPoint(250, 200));
    QTest::touchEvent(&page, device).release(0, QPoint(50, 200)).release(1, QPoint(250, 200));
    ASSERT_EQ(zooms.size(), 1);
    EXPECT_NEAR(zooms.at(0).at(0).toDouble(), 2.0, 1e-9);
    EXPECT_EQ(swipes.size(), 0);
}

// One finger on a touch screen: the recognizer leaves the touch to the mouse events Qt makes
// from it, so a finger swipes, pans and double-taps as the mouse does.
class OneFinger : public Gestures
{
protected:
    // The touch counterpart of drag. Each temporary touch sequence is sent when its statement
    // ends, so every step arrives as an event of its own.
    void slide(QPoint from, QPoint to, int steps = 5)
    {
        QTest::touchEvent(&page, device).press(0, from);
        for (int i = 1; i <= steps; ++i)
            QTest::touchEvent(&page, device).move(0, from + (to - from) * i / steps);
        QTest::touchEvent(&page, device).release(0, to);
    }
    QPointingDevice *device = QTest::createTouchDevice();
};

TEST_F(OneFinger, HundredPixelsLeftIsOneSwipeAndAVerticalSlideIsNone)
{
    slide(QPoint(200, 100), QPoint(100, 105));
    ASSERT_EQ(swipes.size(), 1);
    EXPECT_EQ(swipes.at(0).at(0).value<GestureRecognizer::Direction>(), GestureRecognizer::Direction::Left);
    slide(QPoint(160, 50), QPoint(165, 250));
    // The spy still holds the first slide, so an unchanged count of 1 means the vertical one added
    // nothing.
    EXPECT_EQ(swipes.size(), 1);
}

TEST_F(Gestures, ButtonsStillGetTheirClicks)
{
    QSignalSpy clicks(button, &QPushButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicks.size(), 1);
}

TEST_F(Gestures, EventsOutsideTheTargetAreIgnored)
{
    QWidget other;
    other.resize(320, 200);
    other.show();
    // 150 pixels to the left would be long enough for a swipe on the page, but this window is not
    // a child of it.
    drag(&other, QPoint(200, 100), QPoint(50, 100));
    EXPECT_EQ(swipes.size(), 0);
}

} // namespace
