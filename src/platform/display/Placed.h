#pragma once

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace platform {

// Bounds unite only rectangles that hold something: an empty piece or child stretches no holder.
inline bool holdsSomething(const QRectF &r)
{
    return r.width() > 0 || r.height() > 0;
}

inline QRectF uniteBounds(const QRectF &a, const QRectF &b)
{
    if (!holdsSomething(b))
        return a;
    if (!holdsSomething(a))
        return b;
    return a.united(b);
}

inline double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// Where a display object (a Sprite or a piece) stands in its holder: a real (x, y) and a per-axis
// scale, with the bounds that follow from them. `Self` provides localBounds() and
// placementChanged(), which hears of every change; not-a-number or infinity places at 0 and
// scales by 1.
template <class Self> class Placed
{
public:
    double x() const { return _x; }
    double y() const { return _y; }
    void setX(double x) { setPosition(x, _y); }
    void setY(double y) { setPosition(_x, y); }
    void setPosition(double x, double y)
    {
        x = finiteOr(x, 0);
        y = finiteOr(y, 0);
        if (x == _x && y == _y)
            return;
        _x = x;
        _y = y;
        self().placementChanged();
    }

    double scaleX() const { return _scaleX; }
    double scaleY() const { return _scaleY; }
    void setScaleX(double s) { setScales(s, _scaleY); }
    void setScaleY(double s) { setScales(_scaleX, s); }
    void setScale(double s) { setScales(s, s); }

    // localBounds() placed at (x, y) and scaled: the rectangle taken in the holder's coordinates.
    QRectF boundsInParent() const
    {
        const QRectF b = self().localBounds();
        if (!holdsSomething(b))
            return {};
        const double left = _x + b.left() * _scaleX;
        const double right = _x + b.right() * _scaleX;
        const double top = _y + b.top() * _scaleY;
        const double bottom = _y + b.bottom() * _scaleY;
        return QRectF(QPointF(std::min(left, right), std::min(top, bottom)),
                      QPointF(std::max(left, right), std::max(top, bottom)));
    }
    double shownWidth() const { return boundsInParent().width(); }
    double shownHeight() const { return boundsInParent().height(); }

protected:
    double _x = 0;
    double _y = 0;
    double _scaleX = 1;
    double _scaleY = 1;

private:
    void setScales(double sx, double sy)
    {
        sx = finiteOr(sx, 1);
        sy = finiteOr(sy, 1);
        if (sx == _scaleX && sy == _scaleY)
            return;
        _scaleX = sx;
        _scaleY = sy;
        self().placementChanged();
    }
    Self &self() { return static_cast<Self &>(*this); }
    const Self &self() const { return static_cast<const Self &>(*this); }
};

} // namespace platform
