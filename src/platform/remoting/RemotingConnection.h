#pragma once

#include "platform/remoting/Responder.h"
#include "platform/remoting/SafeRequest.h"
#include "platform/remoting/WebClient.h"

#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>

namespace platform::remoting {

// Status codes of the connection, as the remoting runtime names them.
inline constexpr char ConnectFailed[] = "NetConnection.Connect.Failed";
inline constexpr char ConnectClosed[] = "NetConnection.Connect.Closed";
inline constexpr char CallFailed[] = "NetConnection.Call.Failed";
inline constexpr char CallBadVersion[] = "NetConnection.Call.BadVersion";

struct StatusInfo {
    QString code;        // one of the codes above
    QString level;       // "error"
    QString description; // what went wrong, without any of the request's or reply's content
    QString response;    // response URI of the call that failed ("/1", ...)
};

// What a gateway reply body says about the call with `responseUri`.
struct ReplyOutcome {
    enum Kind { Result, Fault, BadVersion, NoAnswer };
    Kind kind = NoAnswer;
    QVariant value; // the result or the fault information
    QString detail; // for BadVersion / NoAnswer: why
};

// Reads a reply packet: an undecodable body or a packet version other than 0 or 3 is BadVersion;
// a message whose target is the response URI + "/onResult" is the result, + "/onStatus" a fault.
ReplyOutcome interpretReply(QByteArrayView body, const QString &responseUri);

// The remoting connection to an AMF gateway over HTTP: each call is one POST of an AMF0 packet
// whose body is the argument list in AMF3, answered with "/N/onResult" or "/N/onStatus".
// Transport failures are reported as status(); the call's responder then hears nothing.
class RemotingConnection : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultIdleTimeoutMs = 10000;

    explicit RemotingConnection(QObject *parent = nullptr);
    ~RemotingConnection() override;

    // Remembers the gateway; nothing goes on the wire until the first call.
    void connectTo(const QUrl &gateway);
    QUrl gateway() const { return _gateway; }
    bool connected() const { return _gateway.isValid(); }

    // A call that gets no HTTP data for this long fails like a lost connection.
    void setIdleTimeout(int ms) { _idleTimeoutMs = ms; }
    int idleTimeout() const { return _idleTimeoutMs; }
    // A reply larger than this, or not finished by the deadline, fails like a lost connection.
    void setReplyLimits(const ReplyLimits &limits) { _limits = limits; }
    ReplyLimits replyLimits() const { return _limits; }

    // Sends `target` ("Service.method") with `args`; returns the call's response URI ("/1", ...).
    QString call(const QString &target, const Responder &responder, const QVariantList &args = {});

    int pendingCalls() const { return _pending; }

signals:
    void status(const platform::remoting::StatusInfo &info);

private:
    void finish(const WebResult &reply, const QString &responseUri, const Responder &responder);
    void reportStatus(const char *code, const QString &description, const QString &responseUri);
    void reportStatusLater(const char *code, const QString &description, const QString &responseUri);

    WebClient *_web = nullptr;
    QUrl _gateway;
    int _idleTimeoutMs = DefaultIdleTimeoutMs;
    ReplyLimits _limits;
    int _nextResponse = 1;
    int _pending = 0;
};

} // namespace platform::remoting

Q_DECLARE_METATYPE(platform::remoting::StatusInfo)
