#pragma once

#include <QByteArray>
#include <QImage>
#include <QJsonValue>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace testsupport {

// A fresh private storage folder for one test; storage points back to the default afterwards.
class ScopedStorage
{
public:
    ScopedStorage();
    ~ScopedStorage();
    QString path() const { return _dir.path(); }

private:
    QTemporaryDir _dir;
};

// Spins the event loop until `done` holds or `timeoutMs` passes; returns whether it held.
bool waitFor(const std::function<bool()> &done, int timeoutMs = 5000);

// Saves `image` as <name>.png for a person to look at: under $PELLITON_PNG_DIR when that is set,
// else under the build folder's pngs/<area>/. Returns the file's path.
QString saveShot(const QImage &image, const QString &name, const QString &area = QStringLiteral("shots"));

// A laid-out text (anything with size() and paint(QPainter *, QPointF)) drawn at `at` on white,
// with 12 pixels of room beyond its size, for comparing two layouts pixel by pixel.
template <class Text> QImage paintedOnWhite(const Text &text, QPointF at)
{
    QImage image(int(text.size().width()) + 12, int(text.size().height()) + 12,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    text.paint(&painter, at);
    return image;
}

// The files of a fuzz target's seed corpus (fuzz/<target>/corpus), by name, in name order; empty
// when the folder is missing or a file cannot be read.
struct Seed {
    QString name;
    QByteArray bytes;
};
QList<Seed> readSeeds(const QString &target);

// The stored file `key` as the independent AMF peer (amf3-ts, tests/peers) reads it: its tagged
// JSON, or an undefined value after a reported failure.
QJsonValue readWithPeer(const QString &key);

// Runs `body` in a child process (a fork of this one) and gives its exit code, or ChildHung when
// it has not ended within `deadlineMs` (it is killed then) and ChildCrashed when a signal ended
// it. The child may take 1 GiB of memory beyond what this process has, so that a call that would
// wait or grow without end fails its test instead of stalling or flooding the machine.
inline constexpr int ChildHung = -1;
inline constexpr int ChildCrashed = -2;
int exitCodeInChild(const std::function<int()> &body, int deadlineMs = 10000);

// Folder of the source tree (for fixtures) and of the build tree (for built tools).
QString sourceDir();
QString binaryDir();

} // namespace testsupport
