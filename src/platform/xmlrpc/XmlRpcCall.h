#pragma once

#include "platform/remoting/WebClient.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>

namespace platform::xmlrpc {

// One XML-RPC call object: given an endpoint and a destination, which it joins into the address
// it posts to, it writes the call, posts it with the application's safe request defaults and
// decodes the reply. A reply (a result, or a fault as a Fault value) arrives as result(); a
// failure of the transport (no usable address, a parameter with no XML-RPC form, no reply within
// the time-out, an HTTP error, a body that is not an XML-RPC response) arrives as failed().
// Both arrive after call() has returned.
class XmlRpcCall : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultTimeoutMs = 10000;

    // Sends through `web` when given (it must outlive the call), else through a client of its own.
    explicit XmlRpcCall(platform::remoting::WebClient *web = nullptr, QObject *parent = nullptr);
    ~XmlRpcCall() override;

    QString endpoint() const { return _endpoint; }
    void setEndpoint(const QString &endpoint) { _endpoint = endpoint; }
    QString destination() const { return _destination; }
    void setDestination(const QString &destination) { _destination = destination; }
    // The endpoint followed by the destination, as written.
    QUrl address() const;

    // Time without HTTP data after which the call fails.
    int timeout() const { return _timeoutMs; }
    void setTimeout(int ms) { _timeoutMs = ms; }

    // Sends the call; a call still open is abandoned and reports nothing.
    void call(const QString &methodName, const QVariantList &params);
    bool busy() const { return _reply != nullptr; }

signals:
    void result(const QVariant &value);
    void failed(const QString &message);

private:
    void finish(platform::remoting::WebResult reply);
    void failLater(const QString &message);

    platform::remoting::WebClient *_web = nullptr;
    QPointer<QObject> _reply;
    QString _endpoint;
    QString _destination;
    int _timeoutMs = DefaultTimeoutMs;
};

} // namespace platform::xmlrpc
