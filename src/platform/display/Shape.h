#pragma once

#include "platform/display/Piece.h"
#include "platform/display/Sprite.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPen>

#include <vector>

namespace platform {

// A recorded vector drawing: lines, curves, filled shapes (plain, gradient or tiled) and
// rectangles, ellipses and rounded rectangles, drawn in the order they were given. Colours are
// 0xRRGGBB with a separate alpha, as the screens give them.
class Graphics
{
public:
    enum class GradientType { Linear, Radial };

    void clear();
    // thickness < 0 or not-a-number: no line. A cosmetic line keeps its pixel width at any scale.
    void lineStyle(double thickness = -1, quint32 color = 0, double alpha = 1, bool cosmetic = false);
    void beginFill(quint32 color, double alpha = 1);
    // A gradient over `box`: linear from the box's left to its right, turned by `rotation` radians
    // about its centre (pi / 2 runs top to bottom); radial from the centre outwards. Ratios run
    // from 0 to 255.
    void beginGradientFill(GradientType type, const std::vector<quint32> &colors,
                           const std::vector<double> &alphas, const std::vector<double> &ratios,
                           const QRectF &box, double rotation = 0);
    // The image repeated from the origin.
    void beginBitmapFill(const QImage &tile);
    void endFill();

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double ax, double ay);
    void drawRect(double x, double y, double w, double h);
    void drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH);
    void drawEllipse(double x, double y, double w, double h);
    void drawCircle(double cx, double cy, double r);

    // Everything drawn so far, strokes included.
    QRectF bounds() const;
    void paint(QPainter &painter) const;
    bool isEmpty() const { return _items.empty() && _fillPath.isEmpty() && _linePath.isEmpty(); }

private:
    struct Item {
        QPainterPath path;
        QPen pen = Qt::NoPen;
        QBrush brush = Qt::NoBrush;
    };
    void flushLine();
    void flushFill();
    void addClosed(const QPainterPath &shape);

    std::vector<Item> _items;
    QPainterPath _fillPath;
    QPainterPath _linePath;
    QBrush _fill = Qt::NoBrush;
    QPen _pen = Qt::NoPen;
    bool _filling = false;
    size_t _fillStart = 0;
};

// A Sprite that shows a Graphics drawing; call contentChanged() through redraw() after drawing.
class Shape : public Sprite
{
    Q_OBJECT
public:
    explicit Shape(QWidget *parent = nullptr);

    Graphics &graphics() { return _graphics; }
    const Graphics &graphics() const { return _graphics; }
    // Takes a finished drawing into the bounds and onto the screen.
    void redraw() { contentChanged(); }

protected:
    QRectF contentBounds() const override { return _graphics.bounds(); }
    void paintContent(QPainter &painter) override { _graphics.paint(painter); }

private:
    Graphics _graphics;
};

// The same as a piece of a Sprite: drawn by its holder, not a widget of its own.
class ShapePiece : public Piece
{
public:
    explicit ShapePiece(Sprite *holder) : Piece(holder) {}
    explicit ShapePiece(PieceGroup *holder) : Piece(holder) {}

    Graphics &graphics() { return _graphics; }
    const Graphics &graphics() const { return _graphics; }
    void redraw() { contentChanged(); }

protected:
    QRectF contentBounds() const override { return _graphics.bounds(); }
    void paintContent(QPainter &painter) const override { _graphics.paint(painter); }

private:
    Graphics _graphics;
};

QColor colorOf(quint32 rgb, double alpha = 1);

} // namespace platform
