#pragma once

#include <QNetworkRequest>
#include <QUrl>

namespace platform::remoting {

// A request with the defaults every outgoing request of the application uses: TLS 1.2 or later
// with the system's certificate checks (never turned off), redirects only to an address at least
// as safe (never https to http), and an idle time-out when `idleTimeoutMs` > 0.
QNetworkRequest makeSafeRequest(const QUrl &url, int idleTimeoutMs = 0);

// Form body: every name and value percent-encoded, so "+", "&", "=", "%", blanks and non-ASCII
// letters arrive intact.
QByteArray encodeForm(const QList<std::pair<QString, QString>> &fields);

} // namespace platform::remoting
