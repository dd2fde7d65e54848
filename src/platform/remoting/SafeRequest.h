#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <utility>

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

// Scheme, host and port alike (the port as the scheme's default when none is given).
bool sameOrigin(const QUrl &a, const QUrl &b);

// Form body: every name and value percent-encoded, so "+", "&", "=", "%", blanks and non-ASCII
// letters arrive intact.
QByteArray encodeForm(const QList<std::pair<QString, QString>> &fields);

} // namespace platform::remoting
