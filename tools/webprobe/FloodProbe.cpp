#include "FloodProbe.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace webprobe {

namespace {

standin::HttpResponse flood(const standin::HttpRequest &request)
{
    standin::HttpResponse response;
    response.contentType = "application/octet-stream";
    const QByteArray path = request.target;
    if (path == "/endless")
        response.endless = true;
    else if (path.startsWith("/flood/"))
        response.flood = path.mid(7).toLongLong();
    if (!response.endless && response.flood <= 0) {
        response.status = 404;
        response.body = "no such flood\n";
    }
    return response;
}

} // namespace

FloodServer::FloodServer() : _http(flood)
{}

bool FloodServer::listen()
{
    return _http.listen(0);
}

QString FloodServer::endlessUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/endless").arg(_http.port());
}

QString FloodServer::floodUrl(qint64 bytes) const
{
    return QStringLiteral("http://127.0.0.1:%1/flood/%2").arg(_http.port()).arg(bytes);
}

namespace {

// Runs pelliton-webprobe with `arguments` while this thread's event loop runs; its output's
// words, none when it printed nothing in time.
QList<QByteArray> runProbe(const QStringList &arguments, int timeoutMs)
{
    QProcess child;
    QEventLoop loop;
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&child, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(PELLITON_WEBPROBE), arguments);
    loop.exec();
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished();
    }
    return child.readAllStandardOutput().trimmed().split(' ');
}

} // namespace

ProbeResult probe(const QString &url, bool post, int timeoutMs)
{
    QStringList arguments{url};
    if (post)
        arguments << QStringLiteral("post");
    const QList<QByteArray> words = runProbe(arguments, timeoutMs);
    ProbeResult result;
    if (words.size() < 4)
        return result;
    result.ran = true;
    result.failure = QString::fromLatin1(words[0]);
    result.httpStatus = words[1].toInt();
    result.bodyBytes = words[2].toLongLong();
    result.peakKb = words[3].toLong();
    result.refusalReason = QString::fromLatin1(words.mid(4).join(' '));
    return result;
}

BlogProbeResult blogProbe(const QString &endpoint, BlogReply reply, int timeoutMs)
{
    const QList<QByteArray> words =
        runProbe({endpoint, QStringLiteral("blog"),
                  reply == BlogReply::Posts ? QStringLiteral("posts") : QStringLiteral("values")},
                 timeoutMs);
    BlogProbeResult result;
    if (words.size() < 4)
        return result;
    result.ran = true;
    result.decoded = words[0] == "None";
    result.items = words[1].toLongLong();
    result.peakKb = words[2].toLong();
    result.digest = words[3];
    result.failure = QString::fromUtf8(words.mid(4).join(' '));
    return result;
}

} // namespace webprobe
