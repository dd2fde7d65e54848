#include "TestSupport.h"

#include "platform/storage/PrivateStorage.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QThread>

namespace testsupport {

ScopedStorage::ScopedStorage()
{
    platform::PrivateStorage::setRoot(_dir.path());
}

ScopedStorage::~ScopedStorage()
{
    platform::PrivateStorage::setRoot(QString());
}

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

QString sourceDir()
{
    return qEnvironmentVariable("PELLITON_SOURCE_DIR", QStringLiteral(PELLITON_SOURCE_DIR_DEFAULT));
}

QString binaryDir()
{
    return qEnvironmentVariable("PELLITON_BINARY_DIR", QStringLiteral(PELLITON_BINARY_DIR_DEFAULT));
}

} // namespace testsupport

namespace testsupport {

QList<Seed> readSeeds(const QString &target)
{
    const QDir dir(sourceDir() + QStringLiteral("/fuzz/") + target + QStringLiteral("/corpus"));
    QList<Seed> seeds;
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        seeds.append(Seed{name, file.readAll()});
    }
    return seeds;
}

QString saveShot(const QImage &image, const QString &name, const QString &area)
{
    QString dir = qEnvironmentVariable("PELLITON_PNG_DIR");
    if (dir.isEmpty())
        dir = binaryDir() + QStringLiteral("/pngs/") + area;
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    image.save(path);
    return path;
}

} // namespace testsupport
