#include "platform/remoting/RemotingConnection.h"

#include "platform/amf/Amf.h"
#include "platform/remoting/SafeRequest.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace platform::remoting {

ReplyOutcome interpretReply(QByteArrayView body, const QString &responseUri)
{
    ReplyOutcome outcome;
    const amf::PacketResult decoded = amf::decodePacket(body);
    if (!decoded.ok()) {
        outcome.kind = ReplyOutcome::BadVersion;
        outcome.detail = QStringLiteral("undecodable reply: ") + decoded.error;
        return outcome;
    }
    if (decoded.packet.version != 0 && decoded.packet.version != 3) {
        outcome.kind = ReplyOutcome::BadVersion;
        outcome.detail = QStringLiteral("unknown packet version %1").arg(decoded.packet.version);
        return outcome;
    }
    const QString onResult = responseUri + QStringLiteral("/onResult");
    const QString onStatus = responseUri + QStringLiteral("/onStatus");
    for (const amf::Message &message : decoded.packet.messages) {
        if (message.target == onResult) {
            outcome.kind = ReplyOutcome::Result;
            outcome.value = message.body;
            return outcome;
        }
        if (message.target == onStatus) {
            outcome.kind = ReplyOutcome::Fault;
            outcome.value = message.body;
            return outcome;
        }
    }
    outcome.detail = QStringLiteral("no answer for ") + responseUri;
    return outcome;
}

RemotingConnection::RemotingConnection(QObject *parent)
    : QObject(parent), _network(new QNetworkAccessManager(this))
{
    qRegisterMetaType<platform::remoting::StatusInfo>();
}

RemotingConnection::~RemotingConnection() = default;

void RemotingConnection::connectTo(const QUrl &gateway)
{
    _gateway = gateway;
}

QString RemotingConnection::call(const QString &target, const Responder &responder, const QVariantList &args)
{
    const QString responseUri = QStringLiteral("/%1").arg(_nextResponse++);
    const QString scheme = _gateway.scheme();
    if (!_gateway.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        reportStatusLater(ConnectFailed, QStringLiteral("no usable gateway address"), responseUri);
        return responseUri;
    }

    amf::Packet packet;
    amf::Message message;
    message.target = target;
    message.response = responseUri;
    message.body = args;
    packet.messages.append(message);
    const amf::EncodeResult encoded = amf::encodePacket(packet);
    if (!encoded.ok()) {
        reportStatusLater(CallFailed, QStringLiteral("arguments have no AMF form"), responseUri);
        return responseUri;
    }

    QNetworkRequest request = makeSafeRequest(_gateway, _idleTimeoutMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-amf"));
    QNetworkReply *reply = postSafe(*_network, request, encoded.bytes, _limits);
    ++_pending;
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, responseUri, responder] { finish(reply, responseUri, responder); });
    return responseUri;
}

void RemotingConnection::finish(QNetworkReply *reply, const QString &responseUri, const Responder &responder)
{
    reply->deleteLater();
    --_pending;
    const QNetworkReply::NetworkError error = reply->error();
    if (error != QNetworkReply::NoError) {
        const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        switch (error) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::SslHandshakeFailedError:
        case QNetworkReply::ProtocolUnknownError:
        case QNetworkReply::InsecureRedirectError:
            reportStatus(ConnectFailed, reply->errorString(), responseUri);
            break;
        case QNetworkReply::OperationCanceledError:
            reportStatus(CallFailed, refusalReason(reply), responseUri);
            break;
        case QNetworkReply::RemoteHostClosedError:
            reportStatus(ConnectClosed, reply->errorString(), responseUri);
            break;
        default:
            reportStatus(CallFailed,
                         httpStatus ? QStringLiteral("HTTP: Status %1").arg(httpStatus)
                                    : reply->errorString(),
                         responseUri);
            break;
        }
        return;
    }
    const ReplyOutcome outcome = interpretReply(reply->readAll(), responseUri);
    switch (outcome.kind) {
    case ReplyOutcome::Result:
        responder.result(outcome.value);
        break;
    case ReplyOutcome::Fault:
        responder.fault(outcome.value);
        break;
    case ReplyOutcome::BadVersion:
        reportStatus(CallBadVersion, outcome.detail, responseUri);
        break;
    case ReplyOutcome::NoAnswer:
        reportStatus(CallFailed, outcome.detail, responseUri);
        break;
    }
}

// A failure found before anything was sent still arrives after call() has returned, as a network
// failure would.
void RemotingConnection::reportStatusLater(const char *code, const QString &description,
                                           const QString &responseUri)
{
    QTimer::singleShot(
        0, this, [this, code, description, responseUri] { reportStatus(code, description, responseUri); });
}

void RemotingConnection::reportStatus(const char *code, const QString &description,
                                      const QString &responseUri)
{
    emit status(StatusInfo{QString::fromLatin1(code), QStringLiteral("error"), description, responseUri});
}

} // namespace platform::remoting
