#include "platform/xmlrpc/XmlRpcCall.h"

#include "platform/remoting/SafeRequest.h"
#include "platform/xmlrpc/XmlRpc.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace platform::xmlrpc {

XmlRpcCall::XmlRpcCall(QNetworkAccessManager *network, QObject *parent)
    : QObject(parent), _network(network ? network : new QNetworkAccessManager(this))
{
    qRegisterMetaType<platform::xmlrpc::Fault>();
}

XmlRpcCall::~XmlRpcCall()
{
    if (_reply) {
        _reply->disconnect(this);
        _reply->abort();
        _reply->deleteLater();
    }
}

QUrl XmlRpcCall::address() const
{
    return QUrl(_endpoint + _destination, QUrl::StrictMode);
}

void XmlRpcCall::call(const QString &methodName, const QVariantList &params)
{
    if (_reply) {
        QNetworkReply *open = std::exchange(_reply, nullptr);
        open->disconnect(this);
        open->abort();
        open->deleteLater();
    }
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
    QNetworkRequest request = platform::remoting::makeSafeRequest(url, _timeoutMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml"));
    QNetworkReply *reply = platform::remoting::postSafe(*_network, request, encoded.bytes);
    _reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
}

void XmlRpcCall::finish(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply != _reply)
        return;
    _reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    switch (reply->error()) {
    case QNetworkReply::NoError:
        break;
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        if (const QString refused = platform::remoting::refusalReason(reply); !refused.isEmpty())
            emit failed(refused);
        else
            emit failed(QStringLiteral("no reply within %1 ms").arg(_timeoutMs));
        return;
    default:
        // The error text of an HTTP failure names the address; the status says enough.
        emit failed(status ? QStringLiteral("HTTP status %1").arg(status) : reply->errorString());
        return;
    }
    const Response response = decodeResponse(reply->readAll());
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
    QTimer::singleShot(0, this, [this, message] { emit failed(message); });
}

} // namespace platform::xmlrpc
