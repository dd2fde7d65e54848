#include "TestSupport.h"

#include "platform/storage/PrivateStorage.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace testsupport {

ScopedStorage::ScopedStorage()
{
    platform::PrivateStorage::setRoot(_dir.path());
}

ScopedStorage::~ScopedStorage()
{
    // The body runs before _dir is destroyed, so storage has stopped pointing at the folder by the
    // time QTemporaryDir removes it.
    platform::PrivateStorage::setRoot(QString());
}

// A pass of processEvents ends when its time is up, which on a busy machine can fall between a
// step and the deleteLater() it posted (a screen's release as its transition ends), so each check
// first lets the deferred deletions posted so far happen, as QTest::qWait does.
static void deliverDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    deliverDeferredDeletes();
    while (!done()) {
        // The deadline is looked at only after done() has said no, so a timeout of 0 still asks
        // once, and a condition met during the last pass counts even if the time ran out
        // meanwhile.
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        deliverDeferredDeletes();
        // processEvents returns at once when nothing is pending, so without this pause the loop
        // would keep a core busy.
        QThread::msleep(1);
    }
    return true;
}

int exitCodeInChild(const std::function<int()> &body, int deadlineMs)
{
    constexpr int threw = 125;
    QFile statm(QStringLiteral("/proc/self/statm"));
    rlim_t size = 0;
    if (statm.open(QIODevice::ReadOnly))
        size = rlim_t(statm.readAll().split(' ').value(0).toULongLong()) * rlim_t(::sysconf(_SC_PAGESIZE));
    const pid_t child = ::fork();
    if (child < 0)
        return ChildCrashed;
    if (child == 0) {
        const rlimit memory = {size + (rlim_t(1) << 30), size + (rlim_t(1) << 30)};
        ::setrlimit(RLIMIT_AS, &memory);
        // Nothing may leave the child but its exit: an exception would run the rest of the
        // suite in it.
        int code = threw;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    const QDeadlineTimer deadline(deadlineMs);
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended < 0 && errno != EINTR)
            return ChildCrashed;
        if (ended == child)
            break;
        if (deadline.hasExpired()) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return ChildHung;
        }
        QThread::msleep(10);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) != threw ? WEXITSTATUS(status) : ChildCrashed;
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

QJsonValue readWithPeer(const QString &key)
{
    const std::optional<QByteArray> bytes = platform::PrivateStorage::read(key);
    if (!bytes) {
        // ADD_FAILURE records the failure without leaving the function, which the ASSERT macros
        // could not do here because they need a void return type. The undefined value then tells
        // the caller to stop.
        ADD_FAILURE() << "no stored file " << key.toStdString();
        return QJsonValue(QJsonValue::Undefined);
    }
    const QString peers = testsupport::sourceDir() + QStringLiteral("/tests/peers");
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty() || !QFileInfo::exists(peers + QStringLiteral("/node_modules/amf3-ts/package.json"))) {
        ADD_FAILURE() << "node or amf3-ts missing; run scripts/install-deps";
        return QJsonValue(QJsonValue::Undefined);
    }
    QProcess peer;
    peer.setWorkingDirectory(peers);
    peer.start(node, {QStringLiteral("amf3-peer.js"), QStringLiteral("decode")});
    if (!peer.waitForStarted(10000)) {
        ADD_FAILURE() << "node did not start";
        return QJsonValue(QJsonValue::Undefined);
    }
    // Hex keeps the binary data plain text on its way through the pipe. Closing the channel
    // afterwards marks the end of the input.
    peer.write(bytes->toHex());
    peer.closeWriteChannel();
    if (!peer.waitForFinished(30000) || peer.exitCode() != 0) {
        ADD_FAILURE() << "peer failed: " << peer.readAllStandardError().toStdString();
        return QJsonValue(QJsonValue::Undefined);
    }
    QJsonParseError error;
    // The brackets turn a bare value into a document QJsonDocument accepts, since it wants an
    // array or object on the outside: 5 becomes [5], and first() takes the 5 out again.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + peer.readAllStandardOutput() + "]", &error);
    if (error.error != QJsonParseError::NoError) {
        ADD_FAILURE() << "peer output is not JSON: " << error.errorString().toStdString();
        return QJsonValue(QJsonValue::Undefined);
    }
    return doc.array().first();
}

} // namespace testsupport
