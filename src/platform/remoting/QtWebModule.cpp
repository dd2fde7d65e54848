// The network module: every request of the application on Qt Network, with its safe defaults and
// the guard on its reply, and the module object that WebClient loads.
#include "platform/remoting/WebModule.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTimer>

namespace platform::remoting {

namespace {

// Carries the reason from refuse to resultOf on the reply itself.
constexpr char refusalProperty[] = "platform.remoting.refusal";

// Ends a running reply and records why. The reason must be stored before abort(), because abort()
// emits finished at once and the handler reads the property there. A reply that has already ended
// is left alone, so a late deadline cannot spoil a finished result and the first refusal's reason
// stands.
void refuse(QNetworkReply *reply, const char *reason)
{
    if (!reply->isRunning())
        return;
    reply->setProperty(refusalProperty, QString::fromLatin1(reason));
    reply->abort();
}

QNetworkRequest makeSafeRequest(const WebRequest &made)
{
    QNetworkRequest request(made.url);
    // Only https needs the TLS settings; asking for them loads and starts the TLS library, which
    // a plain http request should not wait for.
    if (made.url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setProtocol(QSsl::TlsV1_2OrLater);
        // The server's certificate must verify, or the handshake fails and the request ends as
        // Unreachable.
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        request.setSslConfiguration(tls);
    }
    // Each redirect waits for the guard's verdict.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    // This limit counts time without any data moving; the deadline in guard counts the whole
    // request. Zero or less sets no idle limit.
    if (made.idleTimeoutMs > 0)
        request.setTransferTimeout(made.idleTimeoutMs);
    for (const auto &[name, value] : made.headers)
        request.setRawHeader(name, value);
    return request;
}

QNetworkReply *guard(QNetworkReply *reply, const ReplyLimits &limits)
{
    const QUrl origin = reply->request().url();
    // Under the user-verified policy a redirect goes on only once redirectAllowed is emitted. Each
    // hop is compared with the first URL, not with the hop before it, and a relative target such
    // as /next is resolved against that URL first.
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
        // A missing or unreadable length leaves known false and refuses nothing here; the count of
        // received bytes below covers that case. With maxBytes 1000, a reply of 1000 passes and
        // one of 1001 is refused.
        if (known && announced > maxBytes)
            refuse(reply, "reply too large");
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, maxBytes](qint64 received, qint64) {
                         if (received > maxBytes)
                             refuse(reply, "reply too large");
                     });
    // The reply is the timer's context, so the callback is dropped if the reply is deleted first.
    if (limits.deadlineMs > 0)
        QTimer::singleShot(limits.deadlineMs, reply, [reply] { refuse(reply, "deadline passed"); });
    return reply;
}

WebResult::Failure failureOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::NoError:
        return WebResult::None;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::InsecureRedirectError:
        return WebResult::Unreachable;
    // A refusal also ends through abort() and so arrives as Cancelled; refusalReason tells it from
    // a caller's own abort.
    case QNetworkReply::OperationCanceledError:
        return WebResult::Cancelled;
    case QNetworkReply::TimeoutError:
        return WebResult::TimedOut;
    case QNetworkReply::RemoteHostClosedError:
        return WebResult::Closed;
    // HTTP error statuses such as 404 land here too; httpStatus holds the exact code.
    default:
        return WebResult::Other;
    }
}

WebResult resultOf(QNetworkReply *reply)
{
    WebResult result;
    result.failure = failureOf(reply->error());
    // Stays 0 when no HTTP response arrived.
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (result.ok())
        result.body = reply->readAll();
    else
        result.errorString = reply->errorString();
    result.refusalReason = reply->property(refusalProperty).toString();
    return result;
}

} // namespace

class QtWebPlugin : public QObject, public WebModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID WebModule_iid)
    Q_INTERFACES(platform::remoting::WebModule)
public:
    QObject *makeSession(QObject *parent) override { return new QNetworkAccessManager(parent); }

    QObject *send(QObject *session, const WebRequest &made, const QObject *context, WebHandler done) override
    {
        // The cast is unchecked, so the session must be one that makeSession returned.
        auto *network = static_cast<QNetworkAccessManager *>(session);
        const QNetworkRequest request = makeSafeRequest(made);
        QNetworkReply *reply =
            guard(made.post ? network->post(request, made.body) : network->get(request), made.limits);
        // If context is destroyed first, done is not called. The reply is in the middle of
        // emitting its own signal here, so it is deleted later rather than at once.
        QObject::connect(reply, &QNetworkReply::finished, context, [reply, done = std::move(done)] {
            reply->deleteLater();
            done(resultOf(reply));
        });
        return reply;
    }

    // Still reports to the caller: aborting emits finished, so done runs with a Cancelled result
    // before this returns. A null or finished request is ignored.
    void abort(QObject *request) override
    {
        if (auto *reply = qobject_cast<QNetworkReply *>(request); reply && reply->isRunning())
            reply->abort();
    }

    void abandon(QObject *request) override
    {
        auto *reply = qobject_cast<QNetworkReply *>(request);
        if (!reply)
            return;
        // Cut off before the abort, which would otherwise call done. That also removes the handler
        // that schedules the deletion, so it is scheduled here instead.
        QObject::disconnect(reply, &QNetworkReply::finished, nullptr, nullptr);
        reply->abort();
        reply->deleteLater();
    }
};

} // namespace platform::remoting

#include "QtWebModule.moc"
