#pragma once

#include <QColor>
#include <QImage>
#include <QString>

class QWidget;

namespace kittest {

// Saves an image under the build folder's pngs/kit/ (or $PELLITON_PNG_DIR) for people to look at;
// returns the path.
QString savePng(const QImage &image, const QString &name);
// The widget drawn on an opaque background of `background`.
QImage render(QWidget *widget, const QColor &background = Qt::white, double scale = 1);

// Colour distance small enough to count as the same colour after antialiasing.
bool near(const QColor &a, const QColor &b, int tolerance = 12);

} // namespace kittest
