#include "platform/storage/PrivateStorage.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/aio_abi.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <optional>
#include <utility>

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

// Flushes in flight: the kernel writes a file or a folder to the disk (an asynchronous fsync)
// while the application goes on. At most one of each kind is in flight.
class Flushes
{
public:
    enum Kind { File, Folder };

    // Starts flushing `fd`; false when the kernel cannot do it asynchronously.
    bool start(Kind kind, int fd)
    {
        if (context() == 0)
            return false;
        iocb request = {};
        request.aio_data = kind;
        request.aio_lio_opcode = IOCB_CMD_FSYNC;
        request.aio_fildes = quint32(fd);
        iocb *requests[] = {&request};
        if (::syscall(SYS_io_submit, context(), 1, requests) != 1)
            return false;
        _flying[kind] = true;
        return true;
    }
    // Waits for the flush of `kind` started last: whether it reached the disk, or nothing when
    // the kernel cannot tell.
    std::optional<bool> wait(Kind kind)
    {
        while (_flying[kind])
            if (!reap(1, nullptr))
                return std::nullopt;
        return _ok[kind];
    }
    // Whether the flush of `kind` started last is over, without waiting.
    bool over(Kind kind)
    {
        timespec now = {};
        return !_flying[kind] || (reap(0, &now) && !_flying[kind]);
    }

private:
    // The process's one context, made at the first flush and kept: destroying one waits for the
    // kernel a long time. 0 when the kernel offers none.
    static aio_context_t context()
    {
        static const aio_context_t made = [] {
            aio_context_t c = 0;
            return ::syscall(SYS_io_setup, 4, &c) == 0 ? c : aio_context_t(0);
        }();
        return made;
    }
    // Takes the flushes that are over; false when the kernel cannot say, and then none is in
    // flight any more.
    bool reap(long minimum, timespec *timeout)
    {
        io_event done[2] = {};
        long got = 0;
        do
            got = ::syscall(SYS_io_getevents, context(), minimum, 2, done, timeout);
        while (got < 0 && errno == EINTR);
        if (got < 0) {
            _flying[File] = _flying[Folder] = false;
            return false;
        }
        for (long i = 0; i < got; ++i) {
            const auto kind = Kind(done[i].data);
            _ok[kind] = done[i].res == 0;
            _flying[kind] = false;
        }
        return true;
    }

    bool _flying[2] = {false, false};
    bool _ok[2] = {false, false};
};

Flushes &flushes()
{
    static Flushes f;
    return f;
}

// A new file whose content is on its way to the disk: once it is there, it is renamed over the
// key's file.
struct PendingWrite {
    int fd = -1;
    QByteArray temporary;
    QByteArray target;
    QByteArray folder;
};

std::optional<PendingWrite> &pendingWrite()
{
    static std::optional<PendingWrite> pending;
    return pending;
}

// The folder that a pending write was renamed into, while its flush is in flight; -1: none.
int &pendingFolder()
{
    static int fd = -1;
    return fd;
}

// Takes the folder's flush: waiting for it, or (`wait` false) only when it is over.
void finishFolder(bool wait)
{
    int &fd = pendingFolder();
    if (fd < 0)
        return;
    if (wait) {
        if (!flushes().wait(Flushes::Folder))
            ::fsync(fd);
    } else if (!flushes().over(Flushes::Folder)) {
        return;
    }
    ::close(std::exchange(fd, -1));
}

// Opens a new temporary file in `folder` for `key` and writes `bytes` to it; its descriptor, or
// -1 (and no file left behind) when that fails.
int writeTemporary(const QString &folder, const QString &key, const QByteArray &bytes, QByteArray &temporary)
{
    if (!QDir().mkpath(folder))
        return -1;
    temporary =
        QFile::encodeName(QDir(folder).filePath(QStringLiteral(".") + PrivateStorage::fileNameForKey(key))) +
        ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    bool ok = true;
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += n > 0 ? n : 0;
    }
    if (!ok) {
        ::close(fd);
        ::unlink(temporary.constData());
        return -1;
    }
    return fd;
}

// Closes the temporary file that reached the disk (`flushed`), renames it over the target and
// flushes the folder, so that the rename itself survives a power cut: at once, or (`folderSoon`)
// while the application goes on.
bool putInPlace(int fd, bool flushed, const QByteArray &temporary, const QByteArray &target,
                const QByteArray &folder, bool folderSoon = false)
{
    bool ok = ::close(fd) == 0 && flushed;
    ok = ok && ::rename(temporary.constData(), target.constData()) == 0;
    if (!ok) {
        ::unlink(temporary.constData());
        return false;
    }
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return true;
    if (folderSoon && flushes().start(Flushes::Folder, dir)) {
        pendingFolder() = dir;
        return true;
    }
    ::fsync(dir);
    ::close(dir);
    return true;
}

// Puts the pending write's file in place; its folder's flush may still be in flight.
void finishFile()
{
    std::optional<PendingWrite> &pending = pendingWrite();
    if (!pending)
        return;
    const std::optional<bool> told = flushes().wait(Flushes::File);
    const bool flushed = told ? *told : ::fsync(pending->fd) == 0;
    const PendingWrite finished = std::move(*pending);
    pending.reset();
    finishFolder(true);
    putInPlace(finished.fd, flushed, finished.temporary, finished.target, finished.folder, true);
}

// Before the event loop handles anything: the file in place, and the folder's flush taken when
// it is over.
void beforeEvents()
{
    finishFile();
    finishFolder(false);
}

// A read of the key that is being written waits for it; other keys are read at once.
void finishPendingWriteOf(const QString &key)
{
    if (pendingWrite() && pendingWrite()->target == QFile::encodeName(PrivateStorage::pathForKey(key)))
        finishFile();
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString tooLarge()
{
    return QStringLiteral("larger than %1 bytes").arg(PrivateStorage::MaxFileSize);
}

const QString symbolicLink = QStringLiteral("a symbolic link, not a regular file");

// Why an entry of the folder is not taken as a stored file; empty when it can be read.
QString unreadableKind(const struct stat &entry)
{
    if (S_ISREG(entry.st_mode))
        return entry.st_size > PrivateStorage::MaxFileSize ? tooLarge() : QString();
    if (S_ISLNK(entry.st_mode))
        return symbolicLink;
    if (S_ISFIFO(entry.st_mode))
        return QStringLiteral("a FIFO, not a regular file");
    if (S_ISCHR(entry.st_mode) || S_ISBLK(entry.st_mode))
        return QStringLiteral("a device, not a regular file");
    if (S_ISDIR(entry.st_mode))
        return QStringLiteral("a directory, not a regular file");
    return QStringLiteral("not a regular file");
}

// Reads `fd` to its end, `expected` bytes or so; nothing when a read fails or the file grows
// past the bound meanwhile.
std::optional<QByteArray> readToEnd(int fd, qint64 expected, QString &problem)
{
    QByteArray bytes;
    bytes.resize(qsizetype(expected) + 1);
    qsizetype done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > PrivateStorage::MaxFileSize) {
                problem = tooLarge();
                return std::nullopt;
            }
            bytes.resize(qsizetype(qMin(PrivateStorage::MaxFileSize + 1, qint64(done) * 2)));
        }
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            problem = systemError();
            return std::nullopt;
        }
        if (n == 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    return bytes;
}

// The key's file in the folder `dir`. The entry is looked at without following a link and only a
// regular file is opened; the open follows no link and does not wait (for a FIFO swapped in after
// the look), and the open file is looked at again, so that a swap between the two is caught too.
PrivateStorage::ReadResult readEntry(int dir, const QByteArray &name, QString &problem)
{
    const PrivateStorage::ReadResult missing;
    const PrivateStorage::ReadResult damaged{PrivateStorage::ReadResult::Damaged, {}};
    struct stat entry = {};
    if (::fstatat(dir, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return missing;
        problem = systemError();
        return damaged;
    }
    if (problem = unreadableKind(entry); !problem.isEmpty())
        return damaged;
    const int fd = ::openat(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return missing;
        problem = errno == ELOOP ? symbolicLink : systemError();
        return damaged;
    }
    std::optional<QByteArray> bytes;
    if (::fstat(fd, &entry) != 0)
        problem = systemError();
    else if (problem = unreadableKind(entry); problem.isEmpty())
        bytes = readToEnd(fd, entry.st_size, problem);
    ::close(fd);
    if (!bytes)
        return damaged;
    return {PrivateStorage::ReadResult::Read, std::move(*bytes)};
}

// The pending write is finished before the event loop handles anything, and when the
// application ends.
void finishBeforeEvents(QAbstractEventDispatcher *dispatcher)
{
    static QPointer<QAbstractEventDispatcher> hooked;
    if (hooked == dispatcher)
        return;
    hooked = dispatcher;
    qAddPostRoutine(&PrivateStorage::finishPendingWrites);
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, &beforeEvents);
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, &beforeEvents);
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
    finishPendingWrites();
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
    finishPendingWriteOf(key);
    struct stat entry = {};
    return ::lstat(QFile::encodeName(pathForKey(key)).constData(), &entry) == 0;
}

PrivateStorage::ReadResult PrivateStorage::readFile(const QString &key)
{
    finishPendingWriteOf(key);
    const int dir = ::open(QFile::encodeName(root()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return {};
    QString problem;
    ReadResult result = readEntry(dir, QFile::encodeName(fileNameForKey(key)), problem);
    ::close(dir);
    if (result.status == ReadResult::Damaged)
        qWarning("stored file %s cannot be read: %s", qPrintable(fileNameForKey(key)), qPrintable(problem));
    return result;
}

std::optional<QByteArray> PrivateStorage::read(const QString &key)
{
    ReadResult result = readFile(key);
    if (result.status != ReadResult::Read)
        return std::nullopt;
    return std::move(result.bytes);
}

// The new content goes to a file of its own in the folder, reaches the disk, and is renamed over
// the key's name; the folder is then flushed too, so that the rename itself survives a power cut.
// The rename replaces the directory entry: a key whose file is a symbolic link becomes a regular
// file, and whatever the link pointed to is left as it was. The temporary name starts with '.',
// which no key's file name does.
bool PrivateStorage::write(const QString &key, const QByteArray &bytes)
{
    finishPendingWrites();
    const QString folder = root();
    QByteArray temporary;
    const int fd = writeTemporary(folder, key, bytes, temporary);
    if (fd < 0)
        return false;
    return putInPlace(fd, ::fsync(fd) == 0, temporary, QFile::encodeName(pathForKey(key)),
                      QFile::encodeName(folder));
}

void PrivateStorage::writeSoon(const QString &key, const QByteArray &bytes)
{
    finishPendingWrites();
    QAbstractEventDispatcher *dispatcher =
        QCoreApplication::instance() ? QAbstractEventDispatcher::instance(qApp->thread()) : nullptr;
    if (!dispatcher) {
        write(key, bytes);
        return;
    }
    const QString folder = root();
    PendingWrite pending;
    pending.fd = writeTemporary(folder, key, bytes, pending.temporary);
    if (pending.fd < 0)
        return;
    pending.target = QFile::encodeName(pathForKey(key));
    pending.folder = QFile::encodeName(folder);
    // Where the kernel cannot flush it asynchronously, the file is flushed and put in place now.
    if (!flushes().start(Flushes::File, pending.fd)) {
        putInPlace(pending.fd, ::fsync(pending.fd) == 0, pending.temporary, pending.target, pending.folder);
        return;
    }
    pendingWrite() = std::move(pending);
    finishBeforeEvents(dispatcher);
}

void PrivateStorage::finishPendingWrites()
{
    finishFile();
    finishFolder(true);
}

bool PrivateStorage::remove(const QString &key)
{
    finishPendingWrites();
    return QFile::remove(pathForKey(key));
}

} // namespace platform
