#pragma once

#include <QEvent>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

namespace platform {

// Swipe, double tap, pan and pinch on a widget and everything inside it, from touch and from the
// mouse: a desktop user pages with a mouse drag and zooms with Ctrl+wheel (or a touchpad pinch).
// It only watches: presses still reach the buttons under the pointer.
class GestureRecognizer : public QObject
{
    Q_OBJECT
public:
    enum class Direction { Left, Right };

    // A swipe travels at least this far sideways, at least twice as far as it moves up or down.
    static constexpr double SWIPE_MIN_DISTANCE = 50;
    // Movement below this many pixels is a tap, not a pan.
    static constexpr double DRAG_SLOP = 8;

    explicit GestureRecognizer(QWidget *target);
    ~GestureRecognizer() override;

    QWidget *target() const { return _target; }

signals:
    // offsetX is -1 for a swipe to the left and +1 for one to the right.
    void swipe(platform::GestureRecognizer::Direction direction, int offsetX);
    void doubleTap(QPointF globalPosition);
    // Each step of a drag, in pixels since the step before.
    void pan(QPointF delta);
    // A change of scale about a point (global coordinates): > 1 zooms in.
    void zoom(double factor, QPointF globalCentre);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool concernsTarget(QObject *watched) const;
    void pressAt(QPointF global);
    void moveTo(QPointF global);
    void releaseAt(QPointF global);
    bool touch(QEvent *event);

    QPointer<QWidget> _target;
    bool _down = false;
    bool _dragging = false;
    QPointF _start;
    QPointF _last;
    double _pinchDistance = 0;
    // An event that a child ignores goes on to each parent in turn, as a fresh copy: the filter
    // sees one physical event once per widget on the way up and counts it at the first.
    struct Delivery {
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        QPointF global;
        QPointer<QWidget> receiver;
    };
    bool isCopyOfLastDelivery(QWidget *receiver, const Delivery &delivery) const;
    Delivery _lastDelivery;
};

} // namespace platform
