/*
 * Finds one diagram either below a web address or in a local folder, reads it within fixed limits
 * and reports the outcome through signals. load() marks the loader busy, asks locationFor() for a
 * place and then takes one of three paths: a queued failure, a web request or a queued file read.
 * The three end in finish(), which stores the image and emits one signal. The busy flag is the
 * state they share: once it is cleared, a result that still arrives changes nothing.
 */
#include "views/QuizDiagramLoader.h"

#include "model/EditionSettings.h"
#include "platform/remoting/WebClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTimer>
#include <QUrl>

namespace {

// Diagrams are small pictures; anything bigger is not one of ours.
constexpr qint64 maxDiagramBytes = 8 * 1024 * 1024;
constexpr int maxDiagramSide = 8192;

bool isRemote(const QString &root)
{
    return root.startsWith(QLatin1String("http://")) || root.startsWith(QLatin1String("https://"));
}

QImage decode(const QByteArray &bytes)
{
    QImage image;
    // Oversized input and bytes that are no readable picture both end as a null image, which
    // finish() reports as a failure.
    if (bytes.size() > maxDiagramBytes)
        return image;
    image.loadFromData(bytes);
    if (image.width() > maxDiagramSide || image.height() > maxDiagramSide)
        return {};
    return image;
}

} // namespace

QuizDiagramLoader::QuizDiagramLoader(QObject *parent) : QObject(parent)
{}

QuizDiagramLoader::~QuizDiagramLoader()
{
    // Cleared before the abort, so that a callback run by the abort would find nothing loading and
    // emit no signal from a dying object.
    _loading = false;
    platform::remoting::WebClient::abort(_reply);
}

bool QuizDiagramLoader::isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString QuizDiagramLoader::locationFor(const QString &folder, const QString &name)
{
    if (!isPlainFileName(name))
        return {};
    QString root = EditionSettings::string(QStringLiteral("imageRoot"));
    if (root.isEmpty()) {
        // The content server that answers the gateway also serves the diagrams, below its root.
        const QUrl gateway(EditionSettings::string(QStringLiteral("gateway")));
        if (gateway.isValid() && isRemote(gateway.toString()))
            root = gateway.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
    }
    if (isRemote(root)) {
        if (!root.endsWith(QLatin1Char('/')))
            root += QLatin1Char('/');
        // The name is percent-encoded, so a space becomes %20, while the folder is joined as it
        // stands and must bring its own closing slash.
        return root + folder + QString::fromLatin1(QUrl::toPercentEncoding(name));
    }
    if (root.isEmpty())
        root = QCoreApplication::applicationDirPath();
    return QDir(root).filePath(folder + name);
}

void QuizDiagramLoader::load(const QString &folder, const QString &name)
{
    if (_loading)
        return;
    _loading = true;
    _image = QImage();
    const QString location = locationFor(folder, name);
    if (location.isEmpty()) {
        // A refused name fails through the event loop too, so a caller can connect or update
        // itself after load() returns.
        QTimer::singleShot(0, this, [this] { finish({}); });
        return;
    }
    if (isRemote(location)) {
        if (!_web)
            _web = new platform::remoting::WebClient(this);
        platform::remoting::WebRequest request;
        request.url = QUrl(location);
        request.limits.maxBytes = maxDiagramBytes;
        _reply = _web->send(request, this, [this](const platform::remoting::WebResult &reply) {
            finish(reply.ok() ? decode(reply.body) : QImage());
        });
        return;
    }
    // Shipped files are read on the next turn, as a load would complete on the device.
    QTimer::singleShot(0, this, [this, location] {
        QFile file(location);
        QImage image;
        // One byte more than the limit is asked for: a file of exactly the limit still decodes,
        // while a longer one exceeds it and is refused by decode().
        if (QFileInfo(location).isFile() && file.open(QIODevice::ReadOnly))
            image = decode(file.read(maxDiagramBytes + 1));
        finish(image);
    });
}

void QuizDiagramLoader::unload()
{
    _loading = false;
    _image = QImage();
    platform::remoting::WebClient::abort(_reply);
}

void QuizDiagramLoader::finish(const QImage &image)
{
    if (!_loading)
        return;
    // The state is settled before the signal, so a connected slot can read image() or call load()
    // again at once.
    _loading = false;
    _image = image;
    if (_image.isNull())
        emit failed();
    else
        emit loaded();
}
