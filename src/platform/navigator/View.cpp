/*
 * Holds one screen's title, bar widgets and state flags, and runs the subclass hooks as the
 * navigator calls attach, activate and deactivate. The setters store their value and, only while
 * the view is active and has a navigator, ask it to refresh the bar, which reads the values back
 * through the getters.
 */
#include "platform/navigator/View.h"

#include "platform/navigator/ViewNavigator.h"

namespace platform {

View::View(QWidget *parent) : QWidget(parent)
{}

ViewNavigator *View::navigator() const
{
    return _navigator;
}

View::~View()
{
    // Action bar widgets live in the navigator's bar while shown; they belong to this view.
    for (const auto &w : std::as_const(_navigationContent))
        delete w.data();
    for (const auto &w : std::as_const(_actionContent))
        delete w.data();
}

void View::setTitle(const QString &title)
{
    _title = title;
    if (_active && _navigator)
        _navigator->refreshActionBar();
}

// Leaves out widgets destroyed since they were listed, so the bar is handed only existing ones.
static QList<QWidget *> live(const QList<QPointer<QWidget>> &list)
{
    QList<QWidget *> out;
    for (const auto &w : list)
        if (w)
            out << w.data();
    return out;
}

void View::setNavigationContent(const QList<QWidget *> &widgets)
{
    // Replaced widgets are not deleted here, and once off the list the destructor no longer
    // deletes them either.
    _navigationContent.clear();
    for (QWidget *w : widgets)
        _navigationContent << w;
    if (_active && _navigator)
        _navigator->refreshActionBar();
}

void View::setActionContent(const QList<QWidget *> &widgets)
{
    _actionContent.clear();
    for (QWidget *w : widgets)
        _actionContent << w;
    if (_active && _navigator)
        _navigator->refreshActionBar();
}

QList<QWidget *> View::navigationContent() const
{
    return live(_navigationContent);
}

QList<QWidget *> View::actionContent() const
{
    return live(_actionContent);
}

void View::setActionBarVisible(bool visible)
{
    _actionBarVisible = visible;
    if (_active && _navigator)
        _navigator->refreshActionBar();
}

void View::attach(ViewNavigator *navigator)
{
    _navigator = navigator;
    if (!_created) {
        // Set before the hook, so that a nested attach cannot run creationComplete twice.
        _created = true;
        creationComplete();
        emit creationCompleted();
    }
}

void View::activate()
{
    if (_active)
        return;
    // Set before the hook, so a title changed in viewActivate reaches the bar at once; deactivate
    // clears it first, so changes made in viewDeactivate leave the bar alone.
    _active = true;
    viewActivate();
    emit activated();
}

void View::deactivate()
{
    if (!_active)
        return;
    _active = false;
    viewDeactivate();
    emit deactivated();
}

} // namespace platform
