/*
 * Watches the application's events and turns those for the target or its descendants into swipe,
 * double tap, pan and zoom signals. eventFilter() drops unrelated events and repeats of one
 * already counted, then feeds the mouse handlers or touch(). The mouse handlers share the press
 * state, which a two-finger touch clears so that a pinch does not also count as a drag. Zoom input
 * is consumed; mouse events and single-finger touches go on to their receiver.
 */
#include "platform/gestures/GestureRecognizer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QTouchEvent>
#include <QWheelEvent>

#include <cmath>

namespace platform {

GestureRecognizer::GestureRecognizer(QWidget *target) : QObject(target), _target(target)
{
    if (target)
        target->setAttribute(Qt::WA_AcceptTouchEvents);
    // The filter sits on the application because one on the target would not see events delivered
    // to its children.
    qApp->installEventFilter(this);
}

GestureRecognizer::~GestureRecognizer()
{
    // qApp is null if the application object has already been destroyed.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool GestureRecognizer::concernsTarget(QObject *watched) const
{
    auto *w = qobject_cast<QWidget *>(watched);
    return w && _target && (w == _target || _target->isAncestorOf(w));
}

bool GestureRecognizer::isCopyOfLastDelivery(QWidget *receiver, const Delivery &delivery) const
{
    // Nothing else is delivered while one event climbs the parent chain, so the copy of the event
    // seen last, now at one of its receiver's ancestors, is the same physical event.
    const Delivery &last = _lastDelivery;
    return last.receiver && delivery.type == last.type && delivery.timestamp == last.timestamp &&
           delivery.global == last.global && receiver != last.receiver &&
           receiver->isAncestorOf(last.receiver);
}

void GestureRecognizer::pressAt(QPointF global)
{
    _down = true;
    _dragging = false;
    _start = global;
    _last = global;
}

void GestureRecognizer::moveTo(QPointF global)
{
    if (!_down)
        return;
    // The first pan carries the whole way from the press, so the steps add up to the full
    // movement. Press at x = 0: a move to 5 emits nothing, a move to 9 emits 9, a move to 12 emits
    // 3.
    if (!_dragging && QLineF(_start, global).length() >= DRAG_SLOP) {
        _dragging = true;
        emit pan(global - _start);
        _last = global;
        return;
    }
    if (_dragging && global != _last) {
        emit pan(global - _last);
        _last = global;
    }
}

void GestureRecognizer::releaseAt(QPointF global)
{
    if (!_down)
        return;
    // The swipe test looks only at the press and release points, so a drag that already emitted
    // pan can also end as a swipe. With dx = -60 and dy = 20, 60 is at least 50 and at least 40,
    // giving Left; with dy = 40 it would need 80, so there is none.
    _down = false;
    const double dx = global.x() - _start.x();
    const double dy = global.y() - _start.y();
    if (std::abs(dx) >= SWIPE_MIN_DISTANCE && std::abs(dx) >= 2 * std::abs(dy)) {
        if (dx < 0)
            emit swipe(Direction::Left, -1);
        else
            emit swipe(Direction::Right, 1);
    }
    _dragging = false;
}

bool GestureRecognizer::touch(QEvent *event)
{
    auto *te = static_cast<QTouchEvent *>(event);
    const auto &points = te->points();
    if (points.size() < 2) {
        // One finger: left to the mouse events Qt makes from it, so buttons still get their taps.
        _pinchDistance = 0;
        return false;
    }
    const QPointF a = points.at(0).globalPosition();
    const QPointF b = points.at(1).globalPosition();
    const double distance = QLineF(a, b).length();
    if (event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel) {
        // Zero means no pinch is under way, so the next one starts from its own finger distance
        // rather than the old one.
        _pinchDistance = 0;
    } else {
        // The first two-finger event only records the distance. Each later one reports the ratio
        // to the event before: 100 then 120 pixels gives 1.2, centred midway between the fingers.
        if (_pinchDistance > 0 && distance > 0 && distance != _pinchDistance)
            emit zoom(distance / _pinchDistance, (a + b) / 2);
        _pinchDistance = distance;
    }
    // A second finger makes this a pinch, not a drag.
    _down = false;
    // With the press state cleared, later mouse moves and releases do nothing until a new press.
    _dragging = false;
    te->accept();
    return true;
}

bool GestureRecognizer::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // This sees every event of the application, so other types leave before any further work.
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::NativeGesture:
        break;
    default:
        return false;
    }
    if (!concernsTarget(watched))
        return false;
    auto *receiver = static_cast<QWidget *>(watched);
    const auto *pointerEvent = dynamic_cast<const QPointerEvent *>(event);
    if (!pointerEvent)
        return false;
    const QList<QEventPoint> &points = pointerEvent->points();
    const Delivery delivery{type, pointerEvent->timestamp(),
                            points.isEmpty() ? QPointF() : points.first().globalPosition(), receiver};
    // A copy leaves _lastDelivery untouched, so each higher ancestor is still compared with the
    // first receiver.
    if (isCopyOfLastDelivery(receiver, delivery))
        return false;
    _lastDelivery = delivery;

    switch (type) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton)
            pressAt(me->globalPosition());
        break;
    }
    case QEvent::MouseMove:
        moveTo(static_cast<QMouseEvent *>(event)->globalPosition());
        break;
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton)
            releaseAt(me->globalPosition());
        break;
    }
    // Qt sends this in place of the second press, so it must also start a press; otherwise a drag
    // or swipe begun on the second click would be missed.
    case QEvent::MouseButtonDblClick: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton) {
            pressAt(me->globalPosition());
            emit doubleTap(me->globalPosition());
        }
        break;
    }
    case QEvent::Wheel: {
        auto *we = static_cast<QWheelEvent *>(event);
        // A wheel turn without Ctrl passes on, so scrolling still works. A vertical delta of 0
        // would only give a factor of 1.
        if (!(we->modifiers() & Qt::ControlModifier) || we->angleDelta().y() == 0)
            return false;
        // One notch (120) zooms by about a fifth.
        emit zoom(std::pow(1.0015, we->angleDelta().y()), we->globalPosition());
        return true;
    }
    case QEvent::NativeGesture: {
        auto *ge = static_cast<QNativeGestureEvent *>(event);
        if (ge->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture's value is a change relative to the current scale: 0.1 becomes a factor
            // of 1.1, and -0.1 becomes 0.9.
            emit zoom(1 + ge->value(), ge->globalPosition());
            return true;
        }
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return touch(event);
    default:
        break;
    }
    return false;
}

} // namespace platform
