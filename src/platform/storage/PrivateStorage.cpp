#include "platform/storage/PrivateStorage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {

namespace {

QString &overrideRoot()
{
    static QString dir;
    return dir;
}

bool plainChar(char16_t c, bool first)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    if (c == '_' || c == '-' || c == ' ')
        return !(first && c == ' ');
    return c == '.' && !first;
}

} // namespace

QString PrivateStorage::root()
{
    if (!overrideRoot().isEmpty())
        return overrideRoot();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void PrivateStorage::setRoot(const QString &dir)
{
    overrideRoot() = dir.isEmpty() ? QString() : QDir(dir).absolutePath();
}

QString PrivateStorage::fileNameForKey(const QString &key)
{
    if (key.isEmpty())
        return QStringLiteral("%00");
    QString name;
    name.reserve(key.size());
    bool first = true;
    for (const QChar ch : key) {
        if (plainChar(ch.unicode(), first)) {
            name.append(ch);
        } else {
            for (const char byte : QString(ch).toUtf8())
                name.append(QStringLiteral("%%1").arg(uchar(byte), 2, 16, QLatin1Char('0')).toUpper());
        }
        first = false;
    }
    if (name.endsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char('.')))
        name.append(QStringLiteral("%00"));
    // Keep well inside the 255-byte name limit of common file systems.
    constexpr int maxName = 180;
    if (name.toUtf8().size() > maxName) {
        const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex();
        name = name.left(maxName - 41) + QLatin1Char('~') + QString::fromLatin1(digest);
    }
    return name;
}

QString PrivateStorage::pathForKey(const QString &key)
{
    return QDir(root()).filePath(fileNameForKey(key));
}

bool PrivateStorage::exists(const QString &key)
{
    return QFile::exists(pathForKey(key));
}

std::optional<QByteArray> PrivateStorage::read(const QString &key)
{
    QFile file(pathForKey(key));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool PrivateStorage::write(const QString &key, const QByteArray &bytes)
{
    if (!QDir().mkpath(root()))
        return false;
    QSaveFile file(pathForKey(key));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool PrivateStorage::remove(const QString &key)
{
    return QFile::remove(pathForKey(key));
}

} // namespace platform
