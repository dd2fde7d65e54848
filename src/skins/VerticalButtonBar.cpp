/*
 * Draws the buttons of a vertical bar and reports the bar's state. One paintEvent() serves all
 * three button classes: it asks the virtual roundTop() and roundBottom() which corners to curve,
 * then fills and outlines the resulting path.
 */
#include "skins/VerticalButtonBar.h"

#include "components/ButtonBar.h"

#include <QPainter>
#include <QPainterPath>

VerticalButtonBarInnerClass0::VerticalButtonBarInnerClass0(QWidget *parent) : QPushButton(parent)
{
    setCheckable(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void VerticalButtonBarInnerClass0::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Moved in by half a pixel on each side, the 1-pixel outline covers whole pixels and is not
    // cut off at the widget's edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Keeps a curve within half the height: a 12-pixel button gives r.height() 11 and a radius of
    // 5.5.
    const double radius = std::min(10.0, r.height() / 2);
    QPainterPath path;
    // The path runs clockwise from the left edge; a rounded top starts lower to leave room for its
    // closing curve.
    path.moveTo(r.left(), r.top() + (roundTop() ? radius : 0));
    if (roundTop()) {
        path.quadTo(r.topLeft(), QPointF(r.left() + radius, r.top()));
        path.lineTo(r.right() - radius, r.top());
        path.quadTo(r.topRight(), QPointF(r.right(), r.top() + radius));
    } else {
        path.lineTo(r.topLeft());
        path.lineTo(r.topRight());
    }
    if (roundBottom()) {
        path.lineTo(r.right(), r.bottom() - radius);
        path.quadTo(r.bottomRight(), QPointF(r.right() - radius, r.bottom()));
        path.lineTo(r.left() + radius, r.bottom());
        path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - radius));
    } else {
        path.lineTo(r.bottomRight());
        path.lineTo(r.bottomLeft());
    }
    path.closeSubpath();
    const bool on = isChecked() || isDown();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, on ? QColor(0x1A, 0x6D, 0xAF) : QColor(0xFA, 0xFA, 0xFA));
    g.setColorAt(1, on ? QColor(0x2A, 0x8A, 0xD6) : QColor(0xE2, 0xE6, 0xEA));
    p.fillPath(path, g);
    p.setPen(QPen(QColor(0x9A, 0xA4, 0xAE), 1));
    p.drawPath(path);
    p.setPen(on ? Qt::white : QColor(0x22, 0x2B, 0x33));
    p.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignCenter | Qt::TextWordWrap, text());
}

QString VerticalButtonBar::currentState() const
{
    // Without a host the state is "normal".
    return hostComponent && !hostComponent->isEnabled() ? QStringLiteral("disabled")
                                                        : QStringLiteral("normal");
}
