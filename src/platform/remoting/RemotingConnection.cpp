/*
 * Turns a remote call into one HTTP POST and sorts what comes back. call() assigns a response URI,
 * encodes the arguments and hands the bytes to the web client, whose handler passes the reply to
 * finish(). Transport failures go out there as a status signal; a delivered body goes through
 * interpretReply(), and the outcome reaches either the responder or the status signal. Because a
 * call rejected before sending also reports through that signal, the returned response URI is what
 * ties a status to its call. connectTo() has to come before the first call.
 */
#include "platform/remoting/RemotingConnection.h"

#include "platform/amf/Amf.h"
#include "platform/remoting/SafeRequest.h"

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
    // Decoding can succeed with a version this client does not accept, so the version is checked
    // separately; version 1, for example, ends here.
    if (decoded.packet.version != 0 && decoded.packet.version != 3) {
        outcome.kind = ReplyOutcome::BadVersion;
        outcome.detail = QStringLiteral("unknown packet version %1").arg(decoded.packet.version);
        return outcome;
    }
    // The whole target must match: for "/3" only "/3/onResult" or "/3/onStatus" counts, so a
    // message for "/30" is passed over. The first match in packet order decides.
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
    // The kind still has its default, NoAnswer, here. A packet with no messages ends the same way.
    outcome.detail = QStringLiteral("no answer for ") + responseUri;
    return outcome;
}

RemotingConnection::RemotingConnection(QObject *parent)
    : QObject(parent), _web(new WebClient(this))
{
    // Registering the type lets StatusInfo travel through queued signal connections, which copy
    // their arguments by meta type.
    qRegisterMetaType<platform::remoting::StatusInfo>();
}

RemotingConnection::~RemotingConnection() = default;

void RemotingConnection::connectTo(const QUrl &gateway)
{
    _gateway = gateway;
}

QString RemotingConnection::call(const QString &target, const Responder &responder, const QVariantList &args)
{
    // The number is used up even when the call fails below, so no two calls of this connection
    // share a URI: the first gets "/1", the next "/2".
    const QString responseUri = QStringLiteral("/%1").arg(_nextResponse++);
    const QString scheme = _gateway.scheme();
    // A default QUrl is invalid, so a call made before connectTo() ends here as well.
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

    WebRequest request;
    request.url = _gateway;
    request.post = true;
    request.body = encoded.bytes;
    request.headers = {{"Content-Type", "application/x-amf"}};
    request.idleTimeoutMs = _idleTimeoutMs;
    request.limits = _limits;
    // Only calls handed to the web client are counted; the early returns above never touch the
    // counter, which pairs with the decrement in finish().
    ++_pending;
    // The responder is captured by value because the caller's object may be gone by the time the
    // reply arrives. Passing this as context keeps the handler from running on a destroyed
    // connection.
    _web->send(request, this, [this, responseUri, responder](const WebResult &reply) {
        finish(reply, responseUri, responder);
    });
    return responseUri;
}

void RemotingConnection::finish(const WebResult &reply, const QString &responseUri, const Responder &responder)
{
    // The count drops before any signal or handler runs, so code reacting to the outcome sees
    // pendingCalls() without this call.
    --_pending;
    switch (reply.failure) {
    case WebResult::None:
        break;
    case WebResult::Unreachable:
        reportStatus(ConnectFailed, reply.errorString, responseUri);
        return;
    case WebResult::Cancelled:
        reportStatus(CallFailed, reply.refusalReason, responseUri);
        return;
    case WebResult::Closed:
        reportStatus(ConnectClosed, reply.errorString, responseUri);
        return;
    // A status that did arrive says more than the transport's text: 500 gives "HTTP: Status 500",
    // while 0 means none came and errorString is used.
    case WebResult::TimedOut:
    case WebResult::Other:
        reportStatus(CallFailed,
                     reply.httpStatus ? QStringLiteral("HTTP: Status %1").arg(reply.httpStatus)
                                      : reply.errorString,
                     responseUri);
        return;
    }
    const ReplyOutcome outcome = interpretReply(reply.body, responseUri);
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
    // The zero timer fires from the event loop, and not at all if the connection is destroyed
    // first. The code pointer can be captured as it is because the callers pass constants with
    // static storage.
    QTimer::singleShot(
        0, this, [this, code, description, responseUri] { reportStatus(code, description, responseUri); });
}

void RemotingConnection::reportStatus(const char *code, const QString &description,
                                      const QString &responseUri)
{
    emit status(StatusInfo{QString::fromLatin1(code), QStringLiteral("error"), description, responseUri});
}

} // namespace platform::remoting
