#pragma once

class PellitonFatController;
class QWidget;

namespace views {

// The run's controller, which the application object offers as its "fatCon" property, for the
// screens that are pushed without data; nullptr outside an application window.
PellitonFatController *applicationController(const QWidget *from);

} // namespace views
