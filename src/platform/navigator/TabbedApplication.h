#pragma once

#include "platform/navigator/ViewNavigator.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QTabBar;
class QStackedWidget;

namespace platform {

// The application window: one view navigator per tab, with the tab bar along the bottom. It
// feeds the stage's size and turns Escape / the Back key into the navigators' back key.
class TabbedApplication : public QWidget
{
    Q_OBJECT
public:
    explicit TabbedApplication(QWidget *parent = nullptr);

    ViewNavigator *addTab(const QString &label);
    // Gives tab `index`'s navigator its first view. The selected tab makes it at once; another
    // makes it once the window has drawn its first frame, or when it is selected if that comes
    // first, so that the first frame waits for no screen it does not show.
    void setFirstView(int index, ViewFactory factory, QObject *data = nullptr);
    ViewNavigator *navigator(int index) const;
    ViewNavigator *activeNavigator() const;
    int tabCount() const;
    int selectedIndex() const;
    void setSelectedIndex(int index);

    void setTabBarVisible(bool visible);
    bool tabBarVisible() const;
    int tabBarHeight() const;
    QTabBar *tabBar() const { return _tabs; }

    // The back key as the device would send it; returns whether anything consumed it.
    bool backKey();

signals:
    void tabChanged(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void layoutChildren();
    void makeWaitingFirstView(int index);

    QTabBar *_tabs = nullptr;
    QStackedWidget *_pages = nullptr;
    QList<ViewNavigator *> _navigators;
    bool _tabBarVisible = true;
    struct WaitingFirstView {
        ViewFactory factory;
        QPointer<QObject> data;
    };
    QHash<int, WaitingFirstView> _waitingFirstViews;
};

} // namespace platform
