#include "views/PaperViewModule.h"

#include "views/ModuleLoader.h"

void PaperViewModule::setSearchFolders(const QStringList &folders)
{
    views::setModuleFolders(QStringLiteral(PELLITON_PAPER_VIEW_MODULE), folders);
}

PaperViewModule *PaperViewModule::instance(QString *error)
{
    static PaperViewModule *loaded = nullptr;
    if (!loaded)
        loaded = qobject_cast<PaperViewModule *>(
            views::loadModule(QStringLiteral(PELLITON_PAPER_VIEW_MODULE),
                              QStringLiteral(PELLITON_PAPER_VIEW_MODULE_DIR), error));
    return loaded;
}
