/*
 * Loads the chart module through the platform's loader on first use and keeps the loaded object
 * for later charts.
 */
#include "views/ChartModule.h"

#include "platform/modules/ModuleLoader.h"

void ChartModule::setSearchFolders(const QStringList &folders)
{
    platform::setModuleFolders(QStringLiteral(PELLITON_CHART_VIEW_MODULE), folders);
}

ChartModule *ChartModule::instance(QString *error)
{
    static ChartModule *loaded = nullptr;
    // A failed load leaves the pointer null, so the next call tries again.
    if (!loaded)
        loaded = qobject_cast<ChartModule *>(
            platform::loadModule(QStringLiteral(PELLITON_CHART_VIEW_MODULE),
                                 QStringLiteral(PELLITON_CHART_VIEW_MODULE_DIR), error));
    return loaded;
}
