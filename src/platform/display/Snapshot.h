#pragma once

#include <QImage>

class QWidget;

namespace platform {

// The widget and its children drawn into an image at `scale` (1 = its own pixel size), on a
// transparent background.
QImage snapshot(QWidget *widget, double scale = 1);

} // namespace platform
