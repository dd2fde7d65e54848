/*
 * Renders a widget with its children into an image, or returns a null image when there is no
 * widget or the scale is not finite and positive.
 */
#include "platform/display/Snapshot.h"

#include <QPainter>
#include <QWidget>

#include <cmath>

namespace platform {

QImage snapshot(QWidget *widget, double scale)
{
    if (!widget || !std::isfinite(scale) || scale <= 0)
        return {};
    // Rounded up, at least one pixel: width 15 at 1.5 gives 23.
    const QSize size(std::max(1, static_cast<int>(std::ceil(widget->width() * scale))),
                     std::max(1, static_cast<int>(std::ceil(widget->height() * scale))));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    widget->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace platform
