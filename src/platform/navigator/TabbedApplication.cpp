/*
 * Keeps a tab bar and a stack of pages in step, so that one index names a tab, its page and its
 * navigator. Selection starts at the tab bar: its currentChanged handler switches the page, builds
 * a first view that is still waiting and then emits tabChanged. A resize goes to the children
 * first and then to the stage.
 */
#include "platform/navigator/TabbedApplication.h"

#include "platform/dialogs/FirstFrame.h"
#include "platform/navigator/Stage.h"

#include <QKeyEvent>
#include <QStackedWidget>
#include <QTabBar>

namespace platform {

TabbedApplication::TabbedApplication(QWidget *parent) : QWidget(parent)
{
    _pages = new QStackedWidget(this);
    _tabs = new QTabBar(this);
    _tabs->setObjectName(QStringLiteral("tabBar"));
    _tabs->setExpanding(true);
    _tabs->setShape(QTabBar::RoundedSouth);
    _tabs->setDrawBase(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index < 0 || index >= _navigators.size())
            return;
        _pages->setCurrentIndex(index);
        makeWaitingFirstView(index);
        emit tabChanged(index);
    });
}

ViewNavigator *TabbedApplication::addTab(const QString &label)
{
    auto *nav = new ViewNavigator(_pages);
    nav->setObjectName(QStringLiteral("navigator%1").arg(_navigators.size()));
    // The navigator and its page must be in place before the tab: adding the first tab makes it
    // current and emits currentChanged(0) at once, and the handler ignores an index that has no
    // navigator yet.
    _navigators << nav;
    _pages->addWidget(nav);
    _tabs->addTab(label);
    layoutChildren();
    return nav;
}

void TabbedApplication::setFirstView(int index, ViewFactory factory, QObject *data)
{
    ViewNavigator *nav = navigator(index);
    if (!nav)
        return;
    if (index == selectedIndex()) {
        nav->setFirstView(std::move(factory), data);
        return;
    }
    // A second call for the same index replaces the waiting entry. Both waits then run, but the
    // first to run takes the entry and the other finds nothing.
    _waitingFirstViews.insert(index, WaitingFirstView{std::move(factory), data});
    new FirstFrameWait(
        this, [this, index] { makeWaitingFirstView(index); }, this);
}

void TabbedApplication::makeWaitingFirstView(int index)
{
    const auto waiting = _waitingFirstViews.constFind(index);
    if (waiting == _waitingFirstViews.cend())
        return;
    // The entry is moved out of the table before the view is built, since building runs the view's
    // own code; a call back into here for this index then finds nothing to build twice.
    WaitingFirstView first = *waiting;
    _waitingFirstViews.erase(waiting);
    navigator(index)->setFirstView(std::move(first.factory), first.data);
}

ViewNavigator *TabbedApplication::navigator(int index) const
{
    return _navigators.value(index);
}

ViewNavigator *TabbedApplication::activeNavigator() const
{
    // With no tabs the current index is -1, for which value() gives null.
    return _navigators.value(_pages->currentIndex());
}

int TabbedApplication::tabCount() const
{
    return int(_navigators.size());
}

int TabbedApplication::selectedIndex() const
{
    return _pages->currentIndex();
}

void TabbedApplication::setSelectedIndex(int index)
{
    _tabs->setCurrentIndex(index);
}

void TabbedApplication::setTabBarVisible(bool visible)
{
    _tabBarVisible = visible;
    layoutChildren();
}

bool TabbedApplication::tabBarVisible() const
{
    return _tabBarVisible;
}

int TabbedApplication::tabBarHeight() const
{
    return _tabBarVisible ? _tabs->sizeHint().height() : 0;
}

void TabbedApplication::layoutChildren()
{
    const int tabHeight = tabBarHeight();
    _tabs->setVisible(_tabBarVisible);
    // With a height of 640 and a tab bar of 40, the bar starts at y = 600 and the pages take the
    // 600 above it. A hidden bar counts as 0, so the pages fill the window.
    _tabs->setGeometry(0, height() - tabHeight, width(), tabHeight);
    _pages->setGeometry(0, 0, width(), height() - tabHeight);
}

void TabbedApplication::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
    Stage::instance()->setSize(size());
}

bool TabbedApplication::backKey()
{
    ViewNavigator *nav = activeNavigator();
    return nav && nav->backKey();
}

void TabbedApplication::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        backKey();
        // Accepted even when backKey consumed nothing, so the key does not travel on to a parent
        // widget.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace platform
