#include "platform/storage/PrivateStorage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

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

// The new content goes to a file of its own in the folder, reaches the disk, and is renamed over
// the key's name; the folder is then flushed too, so that the rename itself survives a power cut.
// The rename replaces the directory entry: a key whose file is a symbolic link becomes a regular
// file, and whatever the link pointed to is left as it was. The temporary name starts with '.',
// which no key's file name does.
bool PrivateStorage::write(const QString &key, const QByteArray &bytes)
{
    const QString folder = root();
    if (!QDir().mkpath(folder))
        return false;
    const QByteArray target = QFile::encodeName(pathForKey(key));
    QByteArray temporary =
        QFile::encodeName(QDir(folder).filePath(QStringLiteral(".") + fileNameForKey(key))) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = true;
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += n > 0 ? n : 0;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.constData(), target.constData()) == 0;
    if (!ok) {
        ::unlink(temporary.constData());
        return false;
    }
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool PrivateStorage::remove(const QString &key)
{
    return QFile::remove(pathForKey(key));
}

} // namespace platform
