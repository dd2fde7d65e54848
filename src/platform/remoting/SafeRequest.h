#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace platform::remoting {

// The bounds every reply of the application is held to. The largest real reply, a section's
// question list, is about 1.6 MB; 16 MiB leaves ten times that. The deadline counts from the
// request's start to its last byte, so a reply that drips in slowly ends too, whatever the idle
// time-out says.
inline constexpr qint64 MaxReplyBytes = 16 * 1024 * 1024;
inline constexpr int ReplyDeadlineMs = 120000;

struct ReplyLimits {
    qint64 maxBytes = MaxReplyBytes;
    int deadlineMs = ReplyDeadlineMs;
};

// A request with the defaults every outgoing request of the application uses: TLS 1.2 or later
// with the system's certificate checks (never turned off), redirects left to the sender's guard
// (see sendSafe), and an idle time-out when `idleTimeoutMs` > 0.
QNetworkRequest makeSafeRequest(const QUrl &url, int idleTimeoutMs = 0);

// Sends a request made by makeSafeRequest and guards its reply: a redirect is followed only to
// the same origin (scheme, host and port), so no body or header reaches another host; a reply
// larger than `limits.maxBytes` or not finished within `limits.deadlineMs` is aborted. A refused
// or aborted reply finishes with OperationCanceledError, like any failed request, and
// refusalReason() says why.
QNetworkReply *postSafe(QNetworkAccessManager &network, const QNetworkRequest &request,
                        const QByteArray &body, const ReplyLimits &limits = {});
QNetworkReply *getSafe(QNetworkAccessManager &network, const QNetworkRequest &request,
                       const ReplyLimits &limits = {});

// Why the guard ended `reply` ("redirect to another origin", "reply too large", "deadline
// passed"); empty when it did not.
QString refusalReason(const QNetworkReply *reply);

// Scheme, host and port alike (the port as the scheme's default when none is given).
bool sameOrigin(const QUrl &a, const QUrl &b);

// Form body: every name and value percent-encoded, so "+", "&", "=", "%", blanks and non-ASCII
// letters arrive intact.
QByteArray encodeForm(const QList<std::pair<QString, QString>> &fields);

} // namespace platform::remoting
