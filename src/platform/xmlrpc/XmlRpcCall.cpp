#include "platform/xmlrpc/XmlRpcCall.h"

#include "platform/remoting/SafeRequest.h"
#include "platform/xmlrpc/XmlRpc.h"

#include <QTimer>

namespace platform::xmlrpc {

XmlRpcCall::XmlRpcCall(platform::remoting::WebClient *web, QObject *parent)
    : QObject(parent), _web(web ? web : new platform::remoting::WebClient(this))
{
    qRegisterMetaType<platform::xmlrpc::Fault>();
}

XmlRpcCall::~XmlRpcCall()
{
    platform::remoting::WebClient::abandon(_reply);
}

QUrl XmlRpcCall::address() const
{
    return QUrl(_endpoint + _destination, QUrl::StrictMode);
}

void XmlRpcCall::call(const QString &methodName, const QVariantList &params)
{
    platform::remoting::WebClient::abandon(std::exchange(_reply, nullptr));
    const QUrl url = address();
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        failLater(QStringLiteral("no usable address for the call"));
        return;
    }
    const EncodeResult encoded = encodeCall(methodName, params);
    if (!encoded.ok()) {
        failLater(encoded.error);
        return;
    }
    platform::remoting::WebRequest request;
    request.url = url;
    request.post = true;
    request.body = encoded.bytes;
    request.headers = {{"Content-Type", "text/xml"}};
    request.idleTimeoutMs = _timeoutMs;
    _reply =
        _web->send(request, this, [this](platform::remoting::WebResult reply) { finish(std::move(reply)); });
}

void XmlRpcCall::finish(platform::remoting::WebResult reply)
{
    using platform::remoting::WebResult;
    _reply = nullptr;
    switch (reply.failure) {
    case WebResult::None:
        break;
    case WebResult::Cancelled:
    case WebResult::TimedOut:
        if (!reply.refusalReason.isEmpty())
            emit failed(reply.refusalReason);
        else
            emit failed(QStringLiteral("no reply within %1 ms").arg(_timeoutMs));
        return;
    default:
        // The error text of an HTTP failure names the address; the status says enough.
        emit failed(reply.httpStatus ? QStringLiteral("HTTP status %1").arg(reply.httpStatus)
                                     : reply.errorString);
        return;
    }
    // The body is read in its own bytes: the reply hands over its only reference.
    const Response response = decodeResponseInPlace(std::move(reply.body));
    if (response.kind == Response::Malformed) {
        emit failed(QStringLiteral("the reply is not an XML-RPC response (%1)").arg(response.error));
        return;
    }
    emit result(response.value);
}

// A failure found before anything was sent still arrives after call() has returned, as a network
// failure would.
void XmlRpcCall::failLater(const QString &message)
{
    // With this object as context, the timer's message is dropped if the object is destroyed
    // first.
    QTimer::singleShot(0, this, [this, message] { emit failed(message); });
}

} // namespace platform::xmlrpc
