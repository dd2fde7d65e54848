#include "platform/navigator/ViewNavigator.h"

#include "platform/navigator/ActionBar.h"

#include <QResizeEvent>
#include <QTimer>

namespace platform {

namespace {
int &durationMs()
{
    static int ms = 0;
    return ms;
}
} // namespace

void ViewNavigator::setTransitionDuration(int ms)
{
    durationMs() = ms;
}

int ViewNavigator::transitionDuration()
{
    return durationMs();
}

ViewNavigator::ViewNavigator(QWidget *parent) : QWidget(parent)
{
    _actionBar = new ActionBar(this);
    _content = new QWidget(this);
    _content->setObjectName(QStringLiteral("navigatorContent"));
}

ViewNavigator::~ViewNavigator()
{
    delete _leaving.data();
    delete _active.data();
}

View *ViewNavigator::activeView() const
{
    return _active;
}

QRect ViewNavigator::contentRect() const
{
    return _content->geometry();
}

void ViewNavigator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refreshActionBar();
}

void ViewNavigator::refreshActionBar()
{
    const bool barShown = !_active || _active->actionBarVisible();
    _actionBar->setVisible(barShown);
    const int barHeight = barShown ? ActionBar::preferredHeight : 0;
    _actionBar->setGeometry(0, 0, width(), barHeight);
    _content->setGeometry(0, barHeight, width(), height() - barHeight);
    if (_active) {
        _actionBar->setTitle(_active->title());
        _actionBar->setContent(_active->navigationContent(), _active->actionContent());
        _active->setGeometry(0, 0, _content->width(), _content->height());
    }
}

View *ViewNavigator::make(const Entry &entry)
{
    View *view = entry.factory();
    view->setData(entry.data);
    view->setParent(_content);
    view->setGeometry(0, 0, _content->width(), _content->height());
    return view;
}

void ViewNavigator::whenIdle(std::function<void()> operation)
{
    if (_transitioning)
        _waiting.push_back(std::move(operation));
    else
        operation();
}

void ViewNavigator::show(View *view, View *leaving)
{
    if (leaving) {
        leaving->deactivate();
        leaving->hide();
    }
    _leaving = leaving;
    _active = view;
    _transitioning = true;
    refreshActionBar();
    view->show();
    view->attach(this);
    // The view may have navigated again from creationComplete; only the current one activates.
    if (_active == view) {
        view->activate();
        emit viewChanged(view);
    }
    QTimer::singleShot(durationMs(), this, &ViewNavigator::finishTransition);
}

void ViewNavigator::finishTransition()
{
    emit transitionEnd();
    if (_leaving) {
        _leaving->deleteLater();
        _leaving = nullptr;
    }
    _transitioning = false;
    if (!_waiting.empty()) {
        auto next = std::move(_waiting.front());
        _waiting.erase(_waiting.begin());
        next();
    }
}

void ViewNavigator::setFirstView(ViewFactory factory, QObject *data)
{
    whenIdle([this, factory = std::move(factory), data] {
        if (!_stack.empty())
            return;
        _stack.push_back(Entry{factory, data});
        _returned = nullptr;
        show(make(_stack.back()), nullptr);
    });
}

void ViewNavigator::pushView(ViewFactory factory, QObject *data)
{
    whenIdle([this, factory = std::move(factory), data] {
        if (_active && !_stack.empty())
            _stack.back().data = _active->data();
        _stack.push_back(Entry{factory, data});
        _returned = nullptr;
        show(make(_stack.back()), _active);
    });
}

void ViewNavigator::popView()
{
    whenIdle([this] {
        if (_stack.size() < 2)
            return;
        _returned = _active ? _active->createReturnObject() : nullptr;
        _stack.pop_back();
        show(make(_stack.back()), _active);
    });
}

void ViewNavigator::popToFirstView()
{
    whenIdle([this] {
        if (_stack.size() < 2)
            return;
        _returned = _active ? _active->createReturnObject() : nullptr;
        _stack.resize(1);
        show(make(_stack.back()), _active);
    });
}

bool ViewNavigator::backKey()
{
    if (_active && _active->backKeyPressed())
        return true;
    if (_stack.size() > 1) {
        popView();
        return true;
    }
    return false;
}

} // namespace platform
