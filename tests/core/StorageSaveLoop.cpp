// Child process of the kill test: saves two lists under one key, one after the other, for ever.
// Usage: storage_save_loop FOLDER KEY [--once]. Prints "ready" once the first list is stored;
// with --once it then stores the second list once more and exits.
#include "StorageSaveLoop.h"
#include "model/DataPersistence.h"
#include "platform/storage/PrivateStorage.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const bool once = args.size() == 4 && args[3] == QLatin1String("--once");
    if (args.size() != 3 && !once)
        return 2;
    platform::PrivateStorage::setRoot(args[1]);
    const DataPersistence store;
    const QVariantList lists[] = {saveLoopList(QStringLiteral("old-")), saveLoopList(QStringLiteral("new-"))};
    if (!store.saveData(lists[0], args[2]))
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    if (once)
        return store.saveData(lists[1], args[2]) ? 0 : 1;
    for (unsigned n = 1;; ++n)
        store.saveData(lists[n % 2], args[2]);
}
