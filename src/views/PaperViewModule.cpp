#include "views/PaperViewModule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPluginLoader>

namespace {

QStringList &searchFolders()
{
    static QStringList folders;
    return folders;
}

} // namespace

void PaperViewModule::setSearchFolders(const QStringList &folders)
{
    searchFolders() = folders;
}

PaperViewModule *PaperViewModule::instance(QString *error)
{
    static PaperViewModule *loaded = nullptr;
    if (loaded)
        return loaded;
    QStringList folders = searchFolders();
    if (folders.isEmpty())
        folders = {QCoreApplication::applicationDirPath(), QStringLiteral(PELLITON_PAPER_VIEW_MODULE_DIR)};
    QStringList tried;
    for (const QString &folder : folders) {
        const QString path = folder + QStringLiteral("/" PELLITON_PAPER_VIEW_MODULE);
        if (!QFileInfo::exists(path)) {
            tried << path + QStringLiteral(": not found");
            continue;
        }
        // The loader stays: the module is never unloaded.
        static QPluginLoader loader;
        loader.setFileName(path);
        loaded = qobject_cast<PaperViewModule *>(loader.instance());
        if (loaded)
            return loaded;
        tried << path + QStringLiteral(": ") + loader.errorString();
    }
    if (error)
        *error = tried.join(QStringLiteral("; "));
    return nullptr;
}
