/*
 * Sizes a button skin by screen density and paints its background. The constructor copies one
 * table row into the layout fields that the base class measures and places with. Painting picks
 * the border art for the state, draws it over the full area, then lays the chrome-coloured fill
 * inside the border, leaving a rim of the art visible.
 */
#include "skins/MyButtonSkin.h"

#include "platform/display/Shape.h"
#include "platform/display/SvgArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
// Shared by all skins but read when one is constructed, so it must be set before the skins are
// made; existing skins keep their sizes.
int g_dpi = 160;
}

int MyButtonSkin::applicationDPI()
{
    return g_dpi;
}

void MyButtonSkin::setApplicationDPI(int dpi)
{
    g_dpi = dpi;
}

namespace {

struct DensityValues {
    int density, gap, corner, left, right, top, bottom, border;
    double width, height;
};

// Per-density sizes; any density not listed takes the 160 row.
constexpr DensityValues densityTable[] = {
    {320, 10, 20, 15, 20, 20, 20, 2, 64, 86},
    {240, 7, 15, 10, 15, 15, 15, 1, 48, 65},
    {160, 0, 10, 5, 25, 0, 0, 1, 32, 43},
};

} // namespace

MyButtonSkin::MyButtonSkin()
{
    upBorderSkin = {BorderArt::Kind::ToolkitUp, {}};
    downBorderSkin = {BorderArt::Kind::ToolkitDown, {}};
    // Starts at the 160 row, so an unlisted density such as 200 keeps those values, and density()
    // then reports 160.
    const DensityValues *v = &densityTable[2];
    for (const DensityValues &row : densityTable)
        if (row.density == applicationDPI())
            v = &row;
    _density = v->density;
    layoutGap = v->gap;
    layoutCornerEllipseSize = v->corner;
    layoutPaddingLeft = v->left;
    layoutPaddingRight = v->right;
    layoutPaddingTop = v->top;
    layoutPaddingBottom = v->bottom;
    layoutBorderSize = v->border;
    _defaultSize = {v->width, v->height};
}

// The correct and wrong art start as Kind::None, so until they are set those states show the fill
// with no border.
BorderArt MyButtonSkin::borderFor(const QString &state) const
{
    if (state == QLatin1String("down"))
        return downBorderSkin;
    if (state == QLatin1String("correct"))
        return correctBorderSkin;
    if (state == QLatin1String("wrong"))
        return wrongBorderSkin;
    return upBorderSkin;
}

void MyButtonSkin::drawBorderArt(QPainter &painter, const QSizeF &size, const BorderArt &art,
                                 const QColor &tint) const
{
    const QRectF all(QPointF(0, 0), size);
    // The outer radius adds the border to the fill's radius, which keeps the rim even round the
    // corners: at 160 it is 10 / 2 + 1 = 6 around a fill of 5.
    const double r = layoutCornerEllipseSize / 2.0 + layoutBorderSize;
    switch (art.kind) {
    case BorderArt::Kind::None:
        return;
    case BorderArt::Kind::Picture:
        platform::paintSvg(painter, art.file, all, tint);
        return;
    case BorderArt::Kind::ToolkitUp:
    case BorderArt::Kind::ToolkitDown: {
        // The toolkit's frame: a soft shadow under a grey rim; pressed, the shadow sits inside.
        const bool down = art.kind == BorderArt::Kind::ToolkitDown;
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, down ? 40 : 60));
        // Raised, the shadow starts one pixel lower and the rim ends one pixel higher, so a strip
        // of shadow shows below. Pressed, both cover the same area.
        painter.drawRoundedRect(all.adjusted(0, down ? 0 : 1, 0, 0), r, r);
        painter.setBrush(QColor(0x70, 0x70, 0x70));
        painter.drawRoundedRect(all.adjusted(0, 0, 0, down ? 0 : -1), r, r);
        painter.restore();
        return;
    }
    }
}

void MyButtonSkin::drawBackground(QPainter &painter, const QSizeF &size, const QString &state) const
{
    drawBorderArt(painter, size, borderFor(state), QColor());
    const quint32 chrome = hostComponent ? hostComponent->chromeColor() : SkinnedButton::DEFAULT_CHROME;
    const QColor c = platform::colorOf(chrome);
    const double b = layoutBorderSize;
    const QRectF inner(b, b, size.width() - 2 * b, size.height() - 2 * b);
    // A button no larger than its two borders has no room for a fill; the art already drawn stays.
    if (inner.width() <= 0 || inner.height() <= 0)
        return;
    QPainterPath path;
    path.addRoundedRect(inner, layoutCornerEllipseSize / 2.0, layoutCornerEllipseSize / 2.0);
    if (state == QLatin1String("down")) {
        painter.fillPath(path, c);
        return;
    }
    // The chrome colour lightened 70 per cent towards white at the top, plain from the middle.
    const QColor light(c.red() + (255 - c.red()) * 0.7, c.green() + (255 - c.green()) * 0.7,
                       c.blue() + (255 - c.blue()) * 0.7);
    // A channel of 221 becomes 221 + 34 * 0.7 = 244.8 at the top, cut to 244. The stop at 127.5 /
    // 255 is the exact middle.
    QLinearGradient g(inner.topLeft(), inner.bottomLeft());
    g.setColorAt(0, light);
    g.setColorAt(127.5 / 255, c);
    g.setColorAt(1, c);
    painter.fillPath(path, g);
}
