#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>

class QNetworkAccessManager;
class QNetworkReply;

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

    // Uses `network` when given (it must outlive the call), else a manager of its own.
    explicit XmlRpcCall(QNetworkAccessManager *network = nullptr, QObject *parent = nullptr);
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
    void finish(QNetworkReply *reply);
    void failLater(const QString &message);

    QNetworkAccessManager *_network = nullptr;
    QNetworkReply *_reply = nullptr;
    QString _endpoint;
    QString _destination;
    int _timeoutMs = DefaultTimeoutMs;
};

} // namespace platform::xmlrpc
