#include "platform/navigator/ViewNavigator.h"

#include "platform/display/Sprite.h"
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

void ViewNavigator::present(View *view, View *leaving, Transition transition)
{
    if (leaving)
        leaving->deactivate();
    _leaving = leaving;
    _active = view;
    _transitioning = true;
    refreshActionBar();
    // The view builds its pieces before it is shown, so that they are shown once with it instead
    // of one by one on screen, each putting its rectangle up for repainting.
    view->attach(this);
    // The view may have navigated again from creationComplete; only the current one is shown and
    // activates.
    if (_active == view) {
        view->show();
        view->activate();
        emit viewChanged(view);
    }
    const int direction = transition == Transition::SlideRight  ? 1
                          : transition == Transition::SlideLeft ? -1
                                                                : 0;
    if (leaving && direction != 0 && durationMs() > 0 && _active == view) {
        slide(view, leaving, direction);
        return;
    }
    if (leaving)
        leaving->hide();
    QTimer::singleShot(durationMs(), this, &ViewNavigator::finishTransition);
}

// Both views move together by one width; taps wait until the slide has ended.
void ViewNavigator::slide(View *view, View *leaving, int direction)
{
    const int w = _content->width();
    QPointer<View> in(view);
    QPointer<View> out(leaving);
    _content->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    auto *animation = new QVariantAnimation(this);
    _slide = animation;
    animation->setDuration(durationMs());
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    auto place = [in, out, w, direction](double p) {
        if (in)
            in->move(int(-direction * w * (1 - p)), 0);
        if (out)
            out->move(int(direction * w * p), 0);
    };
    place(0);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [place](const QVariant &v) { place(v.toDouble()); });
    connect(animation, &QVariantAnimation::finished, this, [this, in, out] {
        if (in)
            in->move(0, 0);
        if (out)
            out->hide();
        _content->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        finishTransition();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ViewNavigator::finishTransition()
{
    emit transitionEnd();
    if (_leaving) {
        // Qt repaints the rectangle a deleted child covered even when the child was hidden, and
        // the view now shown covers the same rectangle: without this the whole screen would be
        // painted a second time right after the transition.
        if (_leaving->isHidden())
            _leaving->setGeometry(QRect());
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
        // A new screen's pieces are laid out once, when it is built and placed, or, in a window
        // not yet shown, when the window is shown and every screen has its size.
        LayoutBatch batch(window());
        present(make(_stack.back()), nullptr, Transition::None);
    });
}

void ViewNavigator::pushView(ViewFactory factory, QObject *data, Transition transition)
{
    if (transition == Transition::Default)
        transition = Transition::SlideLeft;
    whenIdle([this, factory = std::move(factory), data, transition] {
        if (_active && !_stack.empty())
            _stack.back().data = _active->data();
        _stack.push_back(Entry{factory, data});
        _returned = nullptr;
        LayoutBatch batch;
        present(make(_stack.back()), _active, transition);
    });
}

void ViewNavigator::popView(Transition transition)
{
    whenIdle([this, transition] { popTo(_stack.size() - 1, transition); });
}

void ViewNavigator::popToFirstView(Transition transition)
{
    whenIdle([this, transition] { popTo(1, transition); });
}

void ViewNavigator::popTo(std::size_t depth, Transition transition)
{
    if (_stack.size() < 2 || depth < 1 || depth >= _stack.size())
        return;
    if (transition == Transition::Default)
        transition = Transition::SlideRight;
    _returned = _active ? _active->createReturnObject() : nullptr;
    _stack.resize(depth);
    LayoutBatch batch;
    present(make(_stack.back()), _active, transition);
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
