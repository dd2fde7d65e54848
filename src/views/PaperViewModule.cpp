/*
 * Loads the paper-view module on first use and keeps its pointer for later calls; a failed load
 * leaves the pointer null, so the next call tries again.
 */
#include "views/PaperViewModule.h"

#include "platform/modules/ModuleLoader.h"

void PaperViewModule::setSearchFolders(const QStringList &folders)
{
    platform::setModuleFolders(QStringLiteral(PELLITON_PAPER_VIEW_MODULE), folders);
}

PaperViewModule *PaperViewModule::instance(QString *error)
{
    static PaperViewModule *loaded = nullptr;
    if (!loaded)
        loaded = qobject_cast<PaperViewModule *>(
            platform::loadModule(QStringLiteral(PELLITON_PAPER_VIEW_MODULE),
                                 QStringLiteral(PELLITON_PAPER_VIEW_MODULE_DIR), error));
    return loaded;
}
