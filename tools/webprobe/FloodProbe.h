#pragma once

#include "HttpServer.h"

#include <QString>

namespace webprobe {

// A loopback server whose every reply floods: "/endless" sends body bytes with no stated length
// until the client goes away, "/flood/<bytes>" sends that many in chunks and ends.
class FloodServer
{
public:
    FloodServer();
    bool listen();
    QString endlessUrl() const;
    QString floodUrl(qint64 bytes) const;

private:
    standin::HttpServer _http;
};

// What pelliton-webprobe reported; `ran` is false when it printed no result.
struct ProbeResult {
    bool ran = false;
    QString failure; // "None", "Cancelled", ...
    int httpStatus = 0;
    qint64 bodyBytes = 0;
    long peakKb = -1;
    QString refusalReason;
};

// Runs pelliton-webprobe on `url` (a post when `post`) while this thread's event loop runs, so
// that a server in this process answers it.
ProbeResult probe(const QString &url, bool post, int timeoutMs = 120000);

enum class BlogReply { Posts, Values };

// What pelliton-webprobe reported of a blog call; `ran` is false when it printed no result.
struct BlogProbeResult {
    bool ran = false;
    bool decoded = false;
    qint64 items = 0;
    long peakKb = -1;  // with every item held
    QByteArray digest; // of the items, see RecordDigest
    QString failure;
};

// Runs pelliton-webprobe's metaWeblog.getRecentPosts call to the blog at `endpoint` (its reply
// parsed into posts, or only decoded into values) while this thread's event loop runs.
BlogProbeResult blogProbe(const QString &endpoint, BlogReply reply, int timeoutMs = 120000);

} // namespace webprobe
