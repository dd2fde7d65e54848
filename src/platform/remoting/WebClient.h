#pragma once

#include "platform/remoting/SafeRequest.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <utility>

namespace platform::remoting {

// One HTTP request of the application.
struct WebRequest {
    QUrl url;
    bool post = false;
    QByteArray body; // sent when `post`
    QList<std::pair<QByteArray, QByteArray>> headers;
    // A request that gets no HTTP data for this long fails with TimedOut; 0: no idle time-out.
    int idleTimeoutMs = 0;
    ReplyLimits limits;
};

// What became of a request.
struct WebResult {
    enum Failure {
        None,
        // No connection: refused, no such host, a failed TLS handshake, an unknown scheme or a
        // redirect from https to http.
        Unreachable,
        // Ended before its reply was in: by the guard (refusalReason says why) or by abort().
        Cancelled,
        // No HTTP data for the idle time-out.
        TimedOut,
        // The server closed the connection before the reply was in.
        Closed,
        // Anything else, an HTTP error status among them.
        Other,
    };
    Failure failure = None;
    int httpStatus = 0; // 0 when no status arrived
    QString errorString;
    // Why the guard ended the request ("redirect to another origin", "reply too large",
    // "deadline passed"); empty when it did not.
    QString refusalReason;
    QByteArray body; // the reply's body when it succeeded

    bool ok() const { return failure == None; }
};

// The result is handed over, so that a handler can keep its body without copying it.
using WebHandler = std::function<void(WebResult)>;

// The HTTP client every web request of the application goes through. The network stack lives in a
// module of its own, loaded at the first request, so that a start-up, which sends none before the
// first frame, does not load and relocate it.
//
// Every request has the same defaults: TLS 1.2 or later with the system's certificate checks
// (never turned off), and a guard on its reply. The guard follows a redirect only to the same
// origin (scheme, host and port), so no body or header reaches another host, and it ends a reply
// larger than `limits.maxBytes` or not finished within `limits.deadlineMs` as Cancelled, with the
// reason in refusalReason.
class WebClient : public QObject
{
public:
    explicit WebClient(QObject *parent = nullptr);
    ~WebClient() override;

    // Sends `request`. `done` runs once with the result, after send() has returned, unless
    // `context` (this client when null) is gone or the request was abandoned first. Returns the
    // request, which lives until its result has been delivered.
    QObject *send(const WebRequest &request, const QObject *context, WebHandler done);

    // Ends an open request: abort() delivers its Cancelled result at once; abandon() delivers
    // none. Either does nothing to a request that has already finished.
    static void abort(QObject *request);
    static void abandon(QObject *request);

    // Where the network module is looked for (tests point it elsewhere); empty: beside the
    // executable, then the build folder.
    static void setModuleFolders(const QStringList &folders);

private:
    QObject *_session = nullptr;
};

} // namespace platform::remoting
