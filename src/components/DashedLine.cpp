/*
 * Draws the rule by painting one dash into a transparent tile and letting a bitmap fill repeat
 * that tile over the whole length.
 */
#include "components/DashedLine.h"

#include "model/HomeScreenOrientationValues.h"

#include <QImage>
#include <QPainter>

void DashedLine::drawDottedLine(double length, double thickness, quint32 colour, double alpha, double dash,
                                double gap)
{
    _length = length;
    _thickness = thickness;
    _colour = colour;
    _lineAlpha = alpha;
    _dash = dash;
    _gap = gap;
    setAlpha(alpha);
    // Cleared before the size check, so that a rejected size leaves an empty shape, not the
    // previous line.
    graphics().clear();
    const int tileWidth = HomeScreenOrientationValues::toWhole(dash + gap);
    // The extra unit keeps the tile at least as high as the rule, so it never repeats downwards
    // inside it.
    const int tileHeight = HomeScreenOrientationValues::toWhole(thickness + 1);
    // A tile of nothing (or an absurd one) draws nothing rather than a huge image.
    if (tileWidth > 0 && tileHeight > 0 && tileWidth <= 4096 && tileHeight <= 4096 && length > 0) {
        QImage tile(tileWidth, tileHeight, QImage::Format_ARGB32_Premultiplied);
        tile.fill(Qt::transparent);
        {
            QPainter p(&tile);
            p.fillRect(QRectF(0, 0, dash, thickness), platform::colorOf(colour));
        }
        graphics().beginBitmapFill(tile);
        graphics().drawRect(0, 0, length, thickness);
        graphics().endFill();
    }
    redraw();
}
