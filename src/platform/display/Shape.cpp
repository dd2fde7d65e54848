/*
 * Records drawing commands as items (path, pen, brush) and replays them through QPainter. Points
 * go into a pending line path and, while a fill is open, into a pending fill path too. flushLine()
 * and flushFill() turn those into items when the pen changes, a closed shape arrives or the fill
 * changes, so a style applies only to what is drawn after it. bounds() and paint() also read the
 * pending paths and change nothing, so they can be called in the middle of a drawing.
 */
#include "platform/display/Shape.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QtMath>

#include <cmath>

namespace platform {

QColor colorOf(quint32 rgb, double alpha)
{
    QColor c((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    // An alpha that is not finite counts as opaque; others are held to 0..1.
    c.setAlphaF(std::clamp(std::isfinite(alpha) ? alpha : 1.0, 0.0, 1.0));
    return c;
}

// _fillStart may keep its old value, since flushFill() reads it only while a fill is open and each
// begin call sets it.
void Graphics::clear()
{
    _items.clear();
    _fillPath = QPainterPath();
    _linePath = QPainterPath();
    _fill = Qt::NoBrush;
    _pen = Qt::NoPen;
    _filling = false;
}

void Graphics::lineStyle(double thickness, quint32 color, double alpha, bool cosmetic)
{
    // Must come before the pen changes, so that segments already recorded keep the pen they were
    // drawn with. An open fill goes on across the change.
    flushLine();
    // Written as a negation so that not-a-number, which fails every comparison, also ends up here.
    if (!(thickness >= 0)) {
        _pen = Qt::NoPen;
        return;
    }
    _pen = QPen(colorOf(color, alpha), thickness, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    _pen.setCosmetic(cosmetic || thickness == 0);
    if (thickness == 0)
        _pen.setWidthF(1); // a hairline
}

void Graphics::beginFill(quint32 color, double alpha)
{
    flushFill();
    _fill = QBrush(colorOf(color, alpha));
    _filling = true;
    // Taken after the flush, which may itself add items: the index then points just past
    // everything drawn before this fill.
    _fillStart = _items.size();
}

void Graphics::beginGradientFill(GradientType type, const std::vector<quint32> &colors,
                                 const std::vector<double> &alphas, const std::vector<double> &ratios,
                                 const QRectF &box, double rotation)
{
    flushFill();
    QGradientStops stops;
    // Lists of unequal length are cut to the shortest. A ratio of 51 becomes the stop 0.2.
    const size_t n = std::min({colors.size(), alphas.size(), ratios.size()});
    for (size_t i = 0; i < n; ++i)
        stops.append({std::clamp(ratios[i] / 255.0, 0.0, 1.0), colorOf(colors[i], alphas[i])});
    if (type == GradientType::Radial) {
        QRadialGradient g(box.center(), std::max(box.width(), box.height()) / 2);
        g.setStops(stops);
        _fill = QBrush(g);
    } else {
        // As a gradient box turned by `rotation`: the ends sit at the centre plus or minus half
        // the box's width and height along the turned axis.
        const QPointF c = box.center();
        // For a 100 x 40 box at the origin the centre is (50, 20): rotation 0 runs from (0, 20) to
        // (100, 20), pi / 2 from (50, 0) to (50, 40).
        const QPointF half(std::cos(rotation) * box.width() / 2, std::sin(rotation) * box.height() / 2);
        QLinearGradient g(c - half, c + half);
        g.setStops(stops);
        _fill = QBrush(g);
    }
    _filling = true;
    _fillStart = _items.size();
}

void Graphics::beginBitmapFill(const QImage &tile)
{
    flushFill();
    // With a null image the fill still opens and its path still counts in bounds(), but it paints
    // nothing.
    _fill = tile.isNull() ? QBrush(Qt::NoBrush) : QBrush(tile);
    _filling = true;
    _fillStart = _items.size();
}

void Graphics::endFill()
{
    flushFill();
    _fill = Qt::NoBrush;
    _filling = false;
}

void Graphics::moveTo(double x, double y)
{
    _linePath.moveTo(x, y);
    if (_filling)
        _fillPath.moveTo(x, y);
}

void Graphics::lineTo(double x, double y)
{
    // With no moveTo() since the start or clear(), drawing begins at the origin.
    if (_linePath.elementCount() == 0)
        _linePath.moveTo(0, 0);
    _linePath.lineTo(x, y);
    if (_filling) {
        if (_fillPath.elementCount() == 0)
            _fillPath.moveTo(0, 0);
        _fillPath.lineTo(x, y);
    }
}

void Graphics::curveTo(double cx, double cy, double ax, double ay)
{
    if (_linePath.elementCount() == 0)
        _linePath.moveTo(0, 0);
    _linePath.quadTo(cx, cy, ax, ay);
    if (_filling) {
        if (_fillPath.elementCount() == 0)
            _fillPath.moveTo(0, 0);
        _fillPath.quadTo(cx, cy, ax, ay);
    }
}

void Graphics::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double ax, double ay)
{
    if (_linePath.elementCount() == 0)
        _linePath.moveTo(0, 0);
    _linePath.cubicTo(c1x, c1y, c2x, c2y, ax, ay);
    if (_filling) {
        if (_fillPath.elementCount() == 0)
            _fillPath.moveTo(0, 0);
        _fillPath.cubicTo(c1x, c1y, c2x, c2y, ax, ay);
    }
}

// The shape joins the open fill, if there is one, and its outline becomes an item of its own. The
// pending line is flushed first so that it stays below that outline.
void Graphics::addClosed(const QPainterPath &shape)
{
    flushLine();
    if (_filling)
        _fillPath.addPath(shape);
    if (_pen.style() != Qt::NoPen)
        _items.push_back({shape, _pen, Qt::NoBrush});
}

void Graphics::drawRect(double x, double y, double w, double h)
{
    QPainterPath p;
    p.addRect(x, y, w, h);
    addClosed(p);
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH)
{
    QPainterPath p;
    // A corner height that is missing, negative or not-a-number takes the width. Both are full
    // diameters, so 20 gives a corner radius of 10.
    if (!(ellipseH > 0))
        ellipseH = ellipseW;
    p.addRoundedRect(QRectF(x, y, w, h), ellipseW / 2, ellipseH / 2);
    addClosed(p);
}

void Graphics::drawEllipse(double x, double y, double w, double h)
{
    QPainterPath p;
    p.addEllipse(QRectF(x, y, w, h));
    addClosed(p);
}

void Graphics::drawCircle(double cx, double cy, double r)
{
    drawEllipse(cx - r, cy - r, 2 * r, 2 * r);
}

void Graphics::flushLine()
{
    if (!_linePath.isEmpty() && _pen.style() != Qt::NoPen && _linePath.elementCount() > 1)
        _items.push_back({_linePath, _pen, Qt::NoBrush});
    // The new path starts where the old one stopped, so a line goes on from the same point after a
    // style change.
    const QPointF at = _linePath.currentPosition();
    _linePath = QPainterPath();
    _linePath.moveTo(at);
}

void Graphics::flushFill()
{
    // Lines go first, so that those drawn along this fill are already items when it is slipped in
    // beneath them.
    flushLine();
    if (_filling && !_fillPath.isEmpty()) {
        QPainterPath p = _fillPath;
        // Overlapping shapes in one fill cut holes: a circle inside a rectangle leaves a ring-like
        // gap.
        p.setFillRule(Qt::OddEvenFill);
        p.closeSubpath();
        // The fill goes under the lines drawn along it since it began.
        const size_t at = std::min(_fillStart, _items.size());
        // If two items existed when the fill began and two outlines followed, the fill goes in at
        // index 2 and the outlines move to 3 and 4.
        _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(at), {p, Qt::NoPen, _fill});
    }
    _fillPath = QPainterPath();
}

QRectF Graphics::bounds() const
{
    QRectF r;
    auto add = [&r](const QRectF &b) { r = r.isNull() ? b : r.united(b); };
    auto addItem = [&](const QPainterPath &path, const QPen &pen) {
        // Encloses the control points, so a curve may report more room than it covers, never less.
        QRectF b = path.controlPointRect();
        // A stroke reaches half its width beyond the path: a width of 4 adds 2 on each side. A
        // cosmetic width is in pixels, not in these coordinates, so it is left out.
        if (pen.style() != Qt::NoPen && !pen.isCosmetic()) {
            const double h = pen.widthF() / 2;
            b.adjust(-h, -h, h, h);
        }
        add(b);
    };
    for (const Item &item : _items)
        addItem(item.path, item.pen);
    if (!_fillPath.isEmpty())
        addItem(_fillPath, Qt::NoPen);
    if (_linePath.elementCount() > 1)
        addItem(_linePath, _pen);
    return r;
}

void Graphics::paint(QPainter &painter) const
{
    auto draw = [&painter](const QPainterPath &path, const QPen &pen, const QBrush &brush) {
        painter.setPen(pen);
        painter.setBrush(brush);
        painter.drawPath(path);
    };
    for (const Item &item : _items)
        draw(item.path, item.pen, item.brush);
    // A drawing shows even if endFill() was never called.
    if (_filling && !_fillPath.isEmpty())
        draw(_fillPath, Qt::NoPen, _fill);
    if (_linePath.elementCount() > 1 && _pen.style() != Qt::NoPen)
        draw(_linePath, _pen, Qt::NoBrush);
}

Shape::Shape(QWidget *parent) : Sprite(parent)
{}

} // namespace platform
