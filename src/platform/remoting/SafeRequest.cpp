#include "platform/remoting/SafeRequest.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTimer>

namespace platform::remoting {

namespace {

constexpr char refusalProperty[] = "platform.remoting.refusal";

void refuse(QNetworkReply *reply, const char *reason)
{
    if (!reply->isRunning())
        return;
    reply->setProperty(refusalProperty, QString::fromLatin1(reason));
    reply->abort();
}

QNetworkReply *guard(QNetworkReply *reply, const ReplyLimits &limits)
{
    const QUrl origin = reply->request().url();
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, origin](const QUrl &target) {
        if (sameOrigin(origin, origin.resolved(target)))
            emit reply->redirectAllowed();
        else
            refuse(reply, "redirect to another origin");
    });
    const qint64 maxBytes = limits.maxBytes;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes] {
        bool known = false;
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && announced > maxBytes)
            refuse(reply, "reply too large");
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, maxBytes](qint64 received, qint64) {
                         if (received > maxBytes)
                             refuse(reply, "reply too large");
                     });
    if (limits.deadlineMs > 0)
        QTimer::singleShot(limits.deadlineMs, reply, [reply] { refuse(reply, "deadline passed"); });
    return reply;
}

} // namespace

QNetworkRequest makeSafeRequest(const QUrl &url, int idleTimeoutMs)
{
    QNetworkRequest request(url);
    // Only https needs the TLS settings; asking for them loads and starts the TLS library, which
    // a plain http request (and a start-up against one) should not wait for.
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setProtocol(QSsl::TlsV1_2OrLater);
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        request.setSslConfiguration(tls);
    }
    // Each redirect waits for the guard's verdict; a request sent without the guard follows none.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    if (idleTimeoutMs > 0)
        request.setTransferTimeout(idleTimeoutMs);
    return request;
}

QNetworkReply *postSafe(QNetworkAccessManager &network, const QNetworkRequest &request,
                        const QByteArray &body, const ReplyLimits &limits)
{
    return guard(network.post(request, body), limits);
}

QNetworkReply *getSafe(QNetworkAccessManager &network, const QNetworkRequest &request,
                       const ReplyLimits &limits)
{
    return guard(network.get(request), limits);
}

QString refusalReason(const QNetworkReply *reply)
{
    return reply->property(refusalProperty).toString();
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    const QString scheme = a.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https")  ? 443
                            : scheme == QLatin1String("http") ? 80
                                                              : -1;
    return scheme == b.scheme().toLower() && a.host().toLower() == b.host().toLower() &&
           a.port(defaultPort) == b.port(defaultPort);
}

QByteArray encodeForm(const QList<std::pair<QString, QString>> &fields)
{
    QByteArray body;
    for (const auto &[name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(name);
        body += '=';
        body += QUrl::toPercentEncoding(value);
    }
    return body;
}

} // namespace platform::remoting
