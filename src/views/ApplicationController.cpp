/*
 * Finds the run's controller by climbing from a widget through its parents until one has a
 * "fatCon" property holding it.
 */
#include "views/ApplicationController.h"

#include "controller/PellitonFatController.h"

#include <QVariant>
#include <QWidget>

namespace views {

PellitonFatController *applicationController(const QWidget *from)
{
    for (const QWidget *w = from; w; w = w->parentWidget())
        if (auto *c = qobject_cast<PellitonFatController *>(w->property("fatCon").value<QObject *>()))
            return c;
    return nullptr;
}

} // namespace views
