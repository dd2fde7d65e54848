// The network module: every request of the application on Qt Network, with its safe defaults and
// the guard on its reply, and the module object that WebClient loads.
#include "platform/remoting/WebModule.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTimer>

#include <algorithm>
#include <utility>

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
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        request.setSslConfiguration(tls);
    }
    // Each redirect waits for the guard's verdict.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    // HTTP/1.1 only: there Qt's network thread stops reading while the reply's read buffer is
    // full, which is what holds a reply to its bound as it arrives.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    if (made.idleTimeoutMs > 0)
        request.setTransferTimeout(made.idleTimeoutMs);
    for (const auto &[name, value] : made.headers)
        request.setRawHeader(name, value);
    return request;
}

// Takes a reply's body as it arrives and holds it to the bound. Qt's network thread reads no more
// than the reply's small read buffer ahead of what this has taken, so a reply that passes the
// bound ends with no more than the bound held, however fast it comes.
class BodyReader : public QObject
{
public:
    BodyReader(QNetworkReply *reply, qint64 maxBytes) : QObject(reply), _reply(reply), _maxBytes(maxBytes)
    {
        // A request with a body starts on a later turn, and Qt's network thread takes the read
        // buffer's size only from a change made once it has started: make it again then.
        reply->setReadBufferSize(readAheadBytes);
        QMetaObject::invokeMethod(
            this, [reply] { reply->setReadBufferSize(readAheadBytes); }, Qt::QueuedConnection);
        connect(reply, &QIODevice::readyRead, this, &BodyReader::take);
    }

    // The length the reply announced, within the bound.
    void expect(qint64 length) { _announced = length; }

    // Takes what has arrived, straight into the body; false once the reply has passed the bound.
    bool take()
    {
        const qint64 available = _reply->bytesAvailable();
        if (_tooLarge || available > _maxBytes - _body.size()) {
            _tooLarge = true;
            refuse(_reply, "reply too large");
            return false;
        }
        if (available <= 0)
            return true;
        // Room is set aside once, for the announced length or else the whole bound (a larger
        // bound than the usual one grows in steps): a page is held only once it is written, and
        // a body that never moves is never held twice.
        const qint64 at = _body.size();
        const qint64 needed = at + available;
        if (_body.capacity() < needed)
            _body.reserve(_announced >= needed ? _announced
                                               : std::min(_maxBytes, std::max(MaxReplyBytes, 2 * needed)));
        _body.resize(at + available);
        _body.resize(at + std::max<qint64>(_reply->read(_body.data() + at, available), 0));
        return true;
    }

    QByteArray body()
    {
        // A small body gives back the room it did not use; copying it costs little.
        if (_body.size() <= squeezeBytes)
            _body.squeeze();
        return std::exchange(_body, {});
    }

private:
    static constexpr qint64 readAheadBytes = 256 * 1024;
    static constexpr qint64 squeezeBytes = 1024 * 1024;

    QNetworkReply *_reply;
    qint64 _maxBytes;
    qint64 _announced = -1;
    QByteArray _body;
    bool _tooLarge = false;
};

BodyReader *guard(QNetworkReply *reply, const ReplyLimits &limits)
{
    const QUrl origin = reply->request().url();
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, origin](const QUrl &target) {
        if (sameOrigin(origin, origin.resolved(target)))
            emit reply->redirectAllowed();
        else
            refuse(reply, "redirect to another origin");
    });
    const qint64 maxBytes = limits.maxBytes;
    auto *reader = new BodyReader(reply, maxBytes);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, reader, maxBytes] {
        bool known = false;
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && announced > maxBytes)
            refuse(reply, "reply too large");
        else if (known)
            reader->expect(announced);
    });
    if (limits.deadlineMs > 0)
        QTimer::singleShot(limits.deadlineMs, reply, [reply] { refuse(reply, "deadline passed"); });
    return reader;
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

WebResult resultOf(QNetworkReply *reply, BodyReader *reader)
{
    WebResult result;
    // The last bytes can come with the end; a reply that passed the bound only then is refused
    // all the same.
    const bool inBound = reader->take();
    result.failure = inBound ? failureOf(reply->error()) : WebResult::Cancelled;
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (result.ok())
        result.body = reader->body();
    else
        result.errorString = reply->errorString();
    result.refusalReason =
        inBound ? reply->property(refusalProperty).toString() : QStringLiteral("reply too large");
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
        auto *network = static_cast<QNetworkAccessManager *>(session);
        const QNetworkRequest request = makeSafeRequest(made);
        QNetworkReply *reply = made.post ? network->post(request, made.body) : network->get(request);
        BodyReader *reader = guard(reply, made.limits);
        QObject::connect(reply, &QNetworkReply::finished, context, [reply, reader, done = std::move(done)] {
            reply->deleteLater();
            done(resultOf(reply, reader));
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
