// Decoding two large XML-RPC replies as a blog server writes them (indented, one member or item a
// line): a metaWeblog.getRecentPosts reply of 5 100 posts of every member a blog sends (15 MiB),
// decoded and then parsed into posts, and a reply of two million tiny values. Each reply's peak memory is
// measured in a child run of this program (the peak resident set above the child's own start, the reply
// itself included), and printed beside the reply's size.
#include "BlogReplies.h"
#include "core/webapis/wordpress/WPMethodGroupHelper.h"
#include "platform/xmlrpc/XmlRpc.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include <unistd.h>

namespace {

constexpr int TinyCount = 2000000;

QByteArray reply(const std::string &name)
{
    return name == "tiny" ? webprobe::tinyValuesReply(TinyCount)
                          : webprobe::recentPostsReply(webprobe::RecentPostsIn15MiB);
}

// ---- memory, in a child run

long statusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Prints "<reply bytes> <peak kB above the start>" for one reply: decoded, or (posts-parsed)
// decoded and parsed into posts.
int measure(const std::string &what)
{
    const long startKb = statusKb("VmRSS:");
    QByteArray body = reply(what == "tiny" ? "tiny" : "posts");
    const qsizetype size = body.size();
    platform::xmlrpc::Response response = platform::xmlrpc::decodeResponseInPlace(std::move(body));
    if (response.kind != platform::xmlrpc::Response::Result) {
        std::fprintf(stderr, "not decoded: %s\n", qPrintable(response.error));
        return 1;
    }
    if (what == "posts-parsed") {
        // As a request's helper parses its reply, by the parse function's name.
        const webapis::wordpress::WPMethodGroupHelper helper;
        const QVariantList posts =
            helper.parse(response.value, webapis::wordpress::WPMethodGroupHelper::PARSE_RECENT_POSTS)
                .toList();
        if (posts.size() != webprobe::RecentPostsIn15MiB ||
            posts.back().value<webapis::wordpress::Post>().description.isEmpty())
            return 1;
        benchmark::DoNotOptimize(posts);
    }
    std::printf("%lld %ld\n", static_cast<long long>(size), statusKb("VmHWM:") - startKb);
    return 0;
}

struct Peak {
    double replyMiB = 0;
    double peakMB = 0;
};
std::map<std::string, Peak> &peaks()
{
    static std::map<std::string, Peak> p;
    return p;
}

void peakMemory(benchmark::State &state, const char *what)
{
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--measure=%1").arg(QLatin1String(what))});
        if (!child.waitForFinished(600000) || child.exitCode() != 0) {
            state.SkipWithError("the child run failed");
            return;
        }
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        Peak peak{figures.value(0).toDouble() / (1 << 20), figures.value(1).toDouble() / 1000 * 1.024};
        peaks()[what] = peak;
        state.counters["reply_MiB"] = peak.replyMiB;
        state.counters["peak_MB"] = peak.peakMB;
        state.counters["times_reply"] = peak.peakMB / (peak.replyMiB * 1.048576);
    }
}

// ---- time, in this process

void decode(benchmark::State &state, const char *what)
{
    const QByteArray body = reply(what);
    for (auto _ : state) {
        state.PauseTiming();
        QByteArray own(body.constData(), body.size());
        state.ResumeTiming();
        platform::xmlrpc::Response response = platform::xmlrpc::decodeResponseInPlace(std::move(own));
        benchmark::DoNotOptimize(response);
        state.PauseTiming();
        response = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}

class PeakReporter : public benchmark::ConsoleReporter
{
public:
    PeakReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        static const std::map<std::string, std::pair<const char *, double>> goals{
            {"posts", {"posts reply, decoded", 6}},
            {"posts-parsed", {"posts reply, decoded and parsed into posts", 0}},
            {"tiny", {"two million tiny values, decoded", 10}},
        };
        std::printf("\n%-44s %10s %14s %8s\n", "", "reply (MB)", "peak (MB)", "times");
        for (const auto &[name, peak] : peaks()) {
            const auto &[label, goal] = goals.at(name);
            const double replyMB = peak.replyMiB * 1.048576;
            std::printf("%-44s %10.1f %14.1f %8.1f", label, replyMB, peak.peakMB, peak.peakMB / replyMB);
            if (goal > 0)
                std::printf("   (goal: about %.0f times)", goal);
            std::printf("\n");
        }
        std::printf(
            "peak: the resident set's peak above the start of a run of its own, the reply included\n");
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--measure=", 10) == 0)
            return measure(argv[i] + 10);
    benchmark::RegisterBenchmark("Decode/posts_15MiB", decode, "posts")->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Decode/tiny_values_2M", decode, "tiny")->Unit(benchmark::kMillisecond);
    for (const char *what : {"posts", "posts-parsed", "tiny"})
        benchmark::RegisterBenchmark((std::string("PeakMemory/") + what).c_str(), peakMemory, what)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    PeakReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
