/*
 * Compares the origins of two URLs and builds percent-encoded form bodies.
 */
#include "platform/remoting/SafeRequest.h"

namespace platform::remoting {

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    const QString scheme = a.scheme().toLower();
    // An https URL without a port and one with port 443 both compare as 443. Other schemes have no
    // default here, so a missing port counts as -1.
    const int defaultPort = scheme == QLatin1String("https")  ? 443
                            : scheme == QLatin1String("http") ? 80
                                                              : -1;
    return scheme == b.scheme().toLower() && a.host().toLower() == b.host().toLower() &&
           a.port(defaultPort) == b.port(defaultPort);
}

QByteArray encodeForm(const QList<std::pair<QString, QString>> &fields)
{
    QByteArray body;
    for (const auto &[name, value] : fields) {
        // Each pair adds at least "=", so a non-empty body means another pair came before.
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(name);
        body += '=';
        body += QUrl::toPercentEncoding(value);
    }
    return body;
}

} // namespace platform::remoting
