#pragma once

#include "model/HomeScreenOrientationValues.h"

#include <QColor>
#include <QString>

class QObject;
class QWidget;

namespace platform {
class View;
}

// What every screen does alike, each in its own steps.
namespace views {

// The name a screen writes into theCurrentView: its class and its address.
QString identityOf(const QObject *screen);

// Fills the screen behind its children with `colour`.
void fillBackground(QWidget *screen, const QColor &colour);

// A screen's stage-resize step: the scale factors and the stage into `values` (when given), the
// screen's own average scale kept; true when the orientation differs from the one it last laid
// itself out for (`laidOutFor`, then updated).
bool followStage(HomeScreenOrientationValues *values, double averageScale, QString &laidOutFor,
                 ScaleFactors *factors = nullptr);

// Stops following stage resizes and the navigator's transitions (a screen's clean-up).
void stopFollowing(platform::View *screen);

} // namespace views
