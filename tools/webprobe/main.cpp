// Sends one request through the web client, with the bounds every request of the application has,
// and prints one line: the failure, the HTTP status, the body's size, the process's peak resident
// memory in kB (VmHWM) and the guard's reason, if any.
//   pelliton-webprobe URL [post]
// Or makes one metaWeblog.getRecentPosts call of the blog service to the blog at ENDPOINT, and
// prints "None", the number of items, the peak memory with every item held and a digest of the
// items (or "Failed" and the reason): of the posts the reply is parsed into, or of the values it
// decodes to.
//   pelliton-webprobe ENDPOINT blog posts|values
#include "BlogReplies.h"
#include "PeakMemory.h"
#include "core/webapis/events/ServiceEvent.h"
#include "core/webapis/wordpress/Post.h"
#include "core/webapis/wordpress/WPMethodGroupHelper.h"
#include "core/webapis/wordpress/WPService.h"
#include "core/webapis/wordpress/WPServiceRequest.h"
#include "core/webapis/wordpress/events/WPServiceEvent.h"
#include "platform/remoting/WebClient.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

const char *failureName(platform::remoting::WebResult::Failure failure)
{
    using platform::remoting::WebResult;
    switch (failure) {
    case WebResult::None:
        return "None";
    case WebResult::Unreachable:
        return "Unreachable";
    case WebResult::Cancelled:
        return "Cancelled";
    case WebResult::TimedOut:
        return "TimedOut";
    case WebResult::Closed:
        return "Closed";
    case WebResult::Other:
        break;
    }
    return "Other";
}

QStringList postFields(const webapis::wordpress::Post &post)
{
    return {post.userid,
            post.dateCreated.toString(Qt::ISODate),
            QString::number(post.postid),
            post.description,
            post.title,
            post.link,
            post.permaLink,
            post.mt_excerpt,
            post.mt_text_more,
            QString::number(post.mt_allow_comments),
            QString::number(post.mt_allow_pings),
            post.mt_convert_breaks,
            post.mt_keywords};
}

void printBlogResult(const webapis::wordpress::WPServiceRequest &request, bool posts)
{
    if (!request.failure().isEmpty()) {
        std::printf("Failed 0 %ld - %s\n", webprobe::peakKb(), qPrintable(request.failure()));
        return;
    }
    const webapis::wordpress::WPMethodGroupHelper helper;
    const QVariant parsed = posts ? helper.parse(request.data(), request.parseFunction()) : request.data();
    const QVariantList items = parsed.toList();
    // Everything the call made is still held here.
    const long peak = webprobe::peakKb();
    webprobe::RecordDigest digest;
    for (const QVariant &item : items)
        digest.add(posts ? postFields(item.value<webapis::wordpress::Post>())
                         : QStringList{QString::fromLatin1(item.metaType().name()), item.toString()});
    std::printf("None %lld %ld %s\n", static_cast<long long>(items.size()), peak, digest.hex().constData());
}

int blogCall(const QString &endpoint, bool posts)
{
    using namespace webapis::wordpress;
    WPService service(endpoint, QStringLiteral("editor"), QStringLiteral("secret"));
    service.setBlogId(1);
    // The request the posts group builds for getRecentPosts, sent and parsed as its reply handler
    // would parse it.
    WPServiceRequest request(&service, QStringLiteral("metaWeblog.getRecentPosts"),
                             {service.blogId(), service.username(), service.password(), 100000},
                             posts ? WPMethodGroupHelper::PARSE_RECENT_POSTS : QString(),
                             WPServiceEvent::GET_RECENT_POSTS);
    request.addEventListener(webapis::ServiceEvent::COMPLETE, &request, [&](const platform::Event &) {
        printBlogResult(request, posts);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    request.load();
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: pelliton-webprobe URL [post] | ENDPOINT blog posts|values\n");
        return 2;
    }
    if (arguments.value(2) == QLatin1String("blog"))
        return blogCall(arguments[1], arguments.value(3) != QLatin1String("values"));
    platform::remoting::WebRequest request;
    request.url = QUrl(arguments[1]);
    request.post = arguments.value(2) == QLatin1String("post");
    request.body = "probe=1";
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    platform::remoting::WebClient client;
    client.send(request, nullptr, [](const platform::remoting::WebResult &result) {
        std::printf("%s %d %lld %ld %s\n", failureName(result.failure), result.httpStatus,
                    static_cast<long long>(result.body.size()), webprobe::peakKb(),
                    qPrintable(result.refusalReason));
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    return app.exec();
}
