/*
 * Finds a plugin file on disk and returns its root object, trying the candidate folders in order
 * and stopping at the first that works. The folder lists sit in one process-wide table that
 * setModuleFolders writes and loadModule reads, so a list must be set before the load that should
 * use it.
 */
#include "platform/modules/ModuleLoader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QPluginLoader>

namespace platform {

namespace {

QHash<QString, QStringList> &folders()
{
    static QHash<QString, QStringList> byFile;
    return byFile;
}

} // namespace

void setModuleFolders(const QString &fileName, const QStringList &where)
{
    folders().insert(fileName, where);
}

QObject *loadModule(const QString &fileName, const QString &buildFolder, QString *error)
{
    QStringList where = folders().value(fileName);
    if (where.isEmpty())
        where = {QCoreApplication::applicationDirPath(), buildFolder};
    QStringList tried;
    for (const QString &folder : std::as_const(where)) {
        const QString path = folder + QLatin1Char('/') + fileName;
        if (!QFileInfo::exists(path)) {
            tried << path + QStringLiteral(": not found");
            continue;
        }
        // The loader is never deleted: the module is never unloaded.
        auto *loader = new QPluginLoader(path);
        if (QObject *module = loader->instance())
            return module;
        // A file that exists but fails to load does not end the search; the next folder still gets
        // its turn.
        tried << path + QStringLiteral(": ") + loader->errorString();
        delete loader;
    }
    // Written only on failure: after a success the caller's string keeps its old contents.
    if (error)
        *error = tried.join(QStringLiteral("; "));
    return nullptr;
}

} // namespace platform
