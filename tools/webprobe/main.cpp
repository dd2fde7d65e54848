// Sends one request through the web client, with the bounds every request of the application has,
// and prints one line: the failure, the HTTP status, the body's size, the process's peak resident
// memory in kB (VmHWM) and the guard's reason, if any.
//   pelliton-webprobe URL [post]
#include "PeakMemory.h"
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: pelliton-webprobe URL [post]\n");
        return 2;
    }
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
