/*
 * Drives navigators and a tabbed window through pushes, pops, back keys and slides, mostly by
 * comparing a log that the views write about their own lifecycle. Views are made by factories
 * passed to the navigator, which runs them again when a pop returns to an earlier view. A
 * transition may still be running after a navigation call, so tests wait for it to end before they
 * check the settled state. The log has to outlive the navigator, since views write to it even
 * while being destroyed.
 */
#include "platform/navigator/Stage.h"
#include "platform/navigator/TabbedApplication.h"

#include "../support/TestSupport.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A view that logs its lifecycle and returns a tagged object when popped.
class LogView : public View
{
public:
    LogView(QString name, QStringList *log, bool preventBack = false)
        : _name(std::move(name)), _log(log), _preventBack(preventBack)
    {
        setObjectName(_name);
    }
    ~LogView() override { *_log << "destroyed " + _name; }
    QObject *createReturnObject() override
    {
        *_log << "return " + _name;
        // The object is static, so the pointer a navigator keeps after the pop stays valid when
        // the view that returned it is gone.
        return &returned;
    }
    bool backKeyPressed() override
    {
        *_log << "back " + _name;
        // True stops the navigator from popping this view; false lets the pop go ahead.
        return _preventBack;
    }
    static QObject returned;

protected:
    void creationComplete() override
    {
        // Read during creation, this shows whether the result of the popped view is already
        // available when the view beneath is rebuilt.
        const QObject *r = navigator()->poppedViewReturnedObject();
        *_log << QStringLiteral("created %1 data=%2 returned=%3")
                     .arg(_name, data() ? data()->objectName() : "-", r ? "yes" : "no");
    }
    void viewActivate() override { *_log << "activate " + _name; }
    void viewDeactivate() override { *_log << "deactivate " + _name; }

private:
    QString _name;
    // Not owned. The destructor still writes through it, so each test declares its log before the
    // navigator or application that holds the views.
    QStringList *_log;
    bool _preventBack;
};

QObject LogView::returned;

// Runs until the navigator is idle. Callers assert the result, because later checks on the active
// view or the log mean little while a switch is in progress.
bool settle(ViewNavigator &nav)
{
    return testsupport::waitFor([&] { return !nav.isTransitioning(); });
}

} // namespace

TEST(ViewNavigator, PushPopRebuildsThePreviousViewWithItsData)
{
    QStringList log;
    QObject controller;
    controller.setObjectName("controller");
    ViewNavigator nav;
    nav.resize(320, 480);
    nav.setFirstView([&] { return new LogView("home", &log); }, &controller);
    ASSERT_TRUE(settle(nav));
    nav.pushView([&] { return new LogView("quiz", &log); }, &controller);
    ASSERT_TRUE(settle(nav));
    EXPECT_EQ(nav.length(), 2);
    EXPECT_EQ(nav.activeView()->objectName(), "quiz");

    QSignalSpy ends(&nav, &ViewNavigator::transitionEnd);
    nav.popView();
    ASSERT_TRUE(settle(nav));
    // Delivers pending deferred deletions now, so that "destroyed quiz" is in the log before it is
    // compared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ends.count(), 1);
    EXPECT_EQ(nav.activeView()->objectName(), "home");
    EXPECT_EQ(nav.poppedViewReturnedObject(), &LogView::returned);

    // The order is the contract here. A push deactivates the old view, creates and activates the
    // new one, and only then destroys the old. A pop first asks quiz for its return object, so the
    // rebuilt home logs returned=yes. Home is created twice, with the same controller as data both
    // times, because the navigator keeps its factory and data rather than the widget.
    EXPECT_EQ(log,
              QStringList({"created home data=controller returned=no", "activate home", "deactivate home",
                           "created quiz data=controller returned=no", "activate quiz", "destroyed home",
                           "return quiz", "deactivate quiz", "created home data=controller returned=yes",
                           "activate home", "destroyed quiz"}));
}

TEST(ViewNavigator, NavigationDuringATransitionWaitsForItsEnd)
{
    QStringList log;
    ViewNavigator nav;
    nav.setFirstView([&] { return new LogView("a", &log); });
    nav.pushView([&] { return new LogView("b", &log); });
    nav.pushView([&] { return new LogView("c", &log); });
    // Both pushes were asked for while the first view's transition was running, so they are held
    // back and the length is still 1. They then run in turn until it reaches 3.
    EXPECT_EQ(nav.length(), 1);
    ASSERT_TRUE(testsupport::waitFor([&] { return nav.length() == 3 && !nav.isTransitioning(); }));
    nav.popToFirstView();
    ASSERT_TRUE(settle(nav));
    EXPECT_EQ(nav.length(), 1);
    EXPECT_EQ(nav.activeView()->objectName(), "a");
    // Going from c straight to a still asks the top view for its return object, as a single pop
    // does.
    EXPECT_TRUE(log.contains("return c"));
}

TEST(ViewNavigator, BackKeyPopsUnlessTheViewPreventsIt)
{
    QStringList log;
    ViewNavigator nav;
    nav.setFirstView([&] { return new LogView("home", &log); });
    ASSERT_TRUE(settle(nav));
    EXPECT_FALSE(nav.backKey()); // nothing to pop on the first view
    nav.pushView([&] { return new LogView("results", &log, true); });
    ASSERT_TRUE(settle(nav));
    // True means that the key was dealt with, not that a view was popped: results refuses the pop
    // and stays active, yet the key must not be handled further.
    EXPECT_TRUE(nav.backKey());
    ASSERT_TRUE(settle(nav));
    EXPECT_EQ(nav.activeView()->objectName(), "results");
    nav.pushView([&] { return new LogView("help", &log); });
    ASSERT_TRUE(settle(nav));
    // The view help does not refuse, so it is popped and results is built again from its factory.
    EXPECT_TRUE(nav.backKey());
    ASSERT_TRUE(settle(nav));
    EXPECT_EQ(nav.activeView()->objectName(), "results");
}

TEST(TabbedApplication, TabsEscapeKeyAndStageSize)
{
    QStringList log;
    TabbedApplication app;
    ViewNavigator *first = app.addTab("Revise");
    ViewNavigator *second = app.addTab("Past Papers");
    first->setFirstView([&] { return new LogView("home", &log); });
    second->setFirstView([&] { return new LogView("papers", &log); });
    first->pushView([&] { return new LogView("info", &log); });
    // The stage is one shared object, so the spy has to be in place before the window is resized
    // or the signal would be missed.
    QSignalSpy resized(Stage::instance(), &Stage::resized);
    app.resize(480, 320);
    app.show();
    ASSERT_TRUE(testsupport::waitFor([&] { return first->length() == 2 && !first->isTransitioning(); }));
    EXPECT_EQ(Stage::instance()->size(), QSize(480, 320));
    EXPECT_GE(resized.count(), 1);
    EXPECT_GT(app.tabBarHeight(), 0);
    // The tab bar takes its height from the window's 320 pixels and the navigator gets exactly the
    // rest.
    EXPECT_EQ(first->geometry().height(), 320 - app.tabBarHeight());

    QSignalSpy tabs(&app, &TabbedApplication::tabChanged);
    app.setSelectedIndex(1);
    EXPECT_EQ(tabs.count(), 1);
    EXPECT_EQ(app.activeNavigator(), second);
    // The first tab is chosen again because Escape is meant for the active navigator; "back info"
    // in the log shows that its top view was asked before the pop.
    app.setSelectedIndex(0);
    QTest::keyClick(&app, Qt::Key_Escape);
    ASSERT_TRUE(settle(*first));
    EXPECT_EQ(first->activeView()->objectName(), "home");
    EXPECT_TRUE(log.contains("back info"));

    app.setTabBarVisible(false);
    EXPECT_EQ(app.tabBarHeight(), 0);
}

namespace {

// Notes, at the window's first paint, which views had been made.
class FirstPaintLog : public QObject
{
public:
    explicit FirstPaintLog(const QStringList *log) : _log(log) {}
    QStringList atFirstPaint;
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The flag keeps the copy from the first paint; without it, later paints would overwrite
        // it with a log that already has the other tab's view.
        if (!painted && event->type() == QEvent::Paint) {
            painted = true;
            atFirstPaint = *_log;
        }
        // False passes the event on, so the watched view still paints normally.
        return false;
    }

private:
    const QStringList *_log;
};

} // namespace

// The selected tab's first view is made at once; another tab's once the window has drawn its first
// frame, or as soon as that tab is chosen.
TEST(TabbedApplication, AnotherTabsFirstViewWaitsForTheFirstFrameOrItsChoice)
{
    QStringList log;
    {
        TabbedApplication app;
        ViewNavigator *first = app.addTab("Revise");
        ViewNavigator *second = app.addTab("Past Papers");
        app.setFirstView(0, [&] { return new LogView("home", &log); });
        app.setFirstView(1, [&] { return new LogView("papers", &log); });
        ASSERT_NE(first->activeView(), nullptr);
        EXPECT_EQ(second->activeView(), nullptr);
        // Declared after the application and therefore destroyed before it; Qt drops a destroyed
        // filter from the objects it watched.
        FirstPaintLog paints(&log);
        // Installed before show(), so the first paint cannot slip past the filter.
        first->activeView()->installEventFilter(&paints);
        app.resize(320, 480);
        app.show();
        ASSERT_TRUE(testsupport::waitFor([&] { return second->activeView() != nullptr; }));
        EXPECT_TRUE(paints.painted);
        EXPECT_TRUE(paints.atFirstPaint.contains("created home data=- returned=no"));
        EXPECT_FALSE(paints.atFirstPaint.join(' ').contains("papers"));
        EXPECT_EQ(second->activeView()->objectName(), "papers");
        EXPECT_EQ(second->length(), 1);
    }
    // Views of the first application wrote to the log up to their destruction. Clearing it lets
    // the count of "created papers" below start from zero.
    log.clear();
    {
        TabbedApplication app;
        app.addTab("Revise");
        ViewNavigator *second = app.addTab("Past Papers");
        app.setFirstView(1, [&] { return new LogView("papers", &log); });
        // Choosing the tab has to make its view within this call, as the window has not been shown
        // and no frame can have triggered it.
        app.setSelectedIndex(1);
        ASSERT_NE(second->activeView(), nullptr);
        // Made once only, though the first frame comes later.
        app.show();
        // Gives the first frame time to arrive, so that a second creation by the delayed path
        // would show up in the log.
        QTest::qWait(50);
        EXPECT_EQ(log.filter("created papers").size(), 1);
    }
}

TEST(ViewNavigator, SlidesMoveBothViewsAndEndOnce)
{
    QStringList log;
    ViewNavigator nav;
    nav.resize(320, 480);
    nav.show();
    nav.setFirstView([&] { return new LogView("home", &log); });
    ASSERT_TRUE(settle(nav));
    // Long enough for the test to catch a view halfway. The setting is static and shared by all
    // navigators, so it is put to 0 at the end.
    ViewNavigator::setTransitionDuration(120);
    QSignalSpy ends(&nav, &ViewNavigator::transitionEnd);

    // A push slides towards the left: the new view comes in from the right.
    QPointer<View> home = nav.activeView();
    nav.pushView([&] { return new LogView("quiz", &log); });
    QPointer<View> quiz = nav.activeView();
    // The navigator is 320 wide, so the new view starts just outside the right edge at x = 320 and
    // travels to 0, while the old one moves to negative x.
    EXPECT_EQ(quiz->x(), 320);
    EXPECT_TRUE(home->isVisible());
    EXPECT_TRUE(testsupport::waitFor([&] { return quiz->x() < 320 && quiz->x() > 0; }));
    EXPECT_LT(home->x(), 0);
    ASSERT_TRUE(settle(nav));
    EXPECT_EQ(quiz->x(), 0);
    EXPECT_EQ(ends.count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(home.isNull());

    // A push "towards the right" brings the new view in from the left.
    nav.pushView([&] { return new LogView("review", &log); }, nullptr, Transition::SlideRight);
    // The start is mirrored for a slide to the right: minus the width, so -320, and again ending
    // at 0.
    EXPECT_EQ(nav.activeView()->x(), -320);
    ASSERT_TRUE(settle(nav));
    EXPECT_EQ(nav.activeView()->x(), 0);

    // No slide asked for: the switch is at once.
    nav.popView(Transition::None);
    EXPECT_EQ(nav.activeView()->x(), 0);
    ASSERT_TRUE(settle(nav));
    ViewNavigator::setTransitionDuration(0);
    // The two pushes and the pop give three ends. The first view is not counted, as the spy was
    // created after it settled, and the pop without a slide still reports its end.
    EXPECT_EQ(ends.count(), 3);
}
