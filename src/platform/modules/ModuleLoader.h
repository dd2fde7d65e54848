#pragma once

#include <QString>
#include <QStringList>

class QObject;

namespace platform {

// Loads the module file `fileName` from the first folder that holds it: those set for it with
// setModuleFolders, else beside the executable, then `buildFolder`. Gives its module object; null
// when none loads, with each folder's reason in `error`. A module, once loaded, stays.
QObject *loadModule(const QString &fileName, const QString &buildFolder, QString *error);

// Where loadModule looks for `fileName` (tests point it elsewhere); empty: the usual folders.
void setModuleFolders(const QString &fileName, const QStringList &folders);

} // namespace platform
