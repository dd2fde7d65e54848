// Decoding two large XML-RPC replies as a blog server writes them (indented, one member or item a
// line): a text-heavy metaWeblog.getRecentPosts reply of 11 800 posts (15 MiB), decoded and then
// parsed into posts, and a reply of two million tiny values. Each reply's peak memory is measured
// in a child run of this program (the peak resident set above the child's own start, the reply
// itself included), and printed beside the reply's size.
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

constexpr int PostCount = 11800;
constexpr int TinyCount = 2000000;

QByteArray closeResponse(QByteArray &out)
{
    out += "      </data></array>\n      </value>\n    </param>\n  </params>\n</methodResponse>\n";
    return std::move(out);
}

QByteArray openResponse(qsizetype reserve)
{
    QByteArray out;
    out.reserve(reserve);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<methodResponse>\n  <params>\n    <param>\n"
           "      <value><array><data>\n";
    return out;
}

void member(QByteArray &out, const char *name, const char *type, const QByteArray &text)
{
    out += "  <member><name>";
    out += name;
    out += "</name><value><";
    out += type;
    out += '>';
    out += text;
    out += "</";
    out += type;
    out += "></value></member>\n";
}

// A post's text: markup escaped as a blog server sends it, about 800 characters.
QByteArray description(int post)
{
    static const char *const sentences[] = {
        "&lt;p&gt;Longshore drift moves sediment along the coast in the direction of the prevailing wind. ",
        "Groynes &amp; sea walls slow it down, but the beaches further along then lose their supply. ",
        "A spit forms where the coast changes direction and the sediment is carried out to sea.&lt;/p&gt; ",
        "&lt;p&gt;Meanders migrate downstream as erosion on the outside bend undercuts the bank. ",
        "Ox-bow lakes are left behind when the neck of a meander is cut through during a flood.&lt;/p&gt; ",
        "&lt;p&gt;Tropical storms form over oceans warmer than 27 \xc2\xb0"
        "C and lose strength over land. ",
        "Their effects depend on a country's wealth as much as on the storm's strength.&lt;/p&gt; ",
        "&lt;p&gt;Urban heat islands make city centres several degrees warmer than the "
        "countryside.&lt;/p&gt; ",
        "&lt;p&gt;Revision tip: learn one named example for each process, with its figures.&lt;/p&gt; ",
    };
    QByteArray text;
    for (int i = 0; i < 8; ++i)
        text += sentences[(post + i) % std::size(sentences)];
    return text;
}

QByteArray postsReply()
{
    QByteArray out = openResponse(16 << 20);
    for (int i = 0; i < PostCount; ++i) {
        const QByteArray id = QByteArray::number(100000 + i);
        out += "<value><struct>\n";
        member(out, "postid", "string", id);
        member(out, "userid", "string", "7");
        member(out, "dateCreated", "dateTime.iso8601",
               "2026" + QByteArray::number(1 + i % 12).rightJustified(2, '0') +
                   QByteArray::number(1 + i % 28).rightJustified(2, '0') +
                   "T10:" + QByteArray::number(10 + i % 50) + ":00");
        member(out, "title", "string", "Revision note " + id + ": coasts, rivers &amp; weather");
        member(out, "link", "string", "https://www.example.org/blog/revision-notes/" + id + "/");
        member(out, "description", "string", description(i));
        out += "</struct></value>\n";
    }
    return closeResponse(out);
}

QByteArray tinyReply()
{
    static const char *const values[] = {
        "<value><int>7</int></value>\n",         "<value><boolean>1</boolean></value>\n",
        "<value><string>ab</string></value>\n",  "<value>x</value>\n",
        "<value><double>0.5</double></value>\n", "<value><nil/></value>\n",
    };
    QByteArray out = openResponse(56 << 20);
    for (int i = 0; i < TinyCount; ++i)
        out += values[i % std::size(values)];
    return closeResponse(out);
}

QByteArray reply(const std::string &name)
{
    return name == "tiny" ? tinyReply() : postsReply();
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
        if (posts.size() != PostCount || posts.back().value<webapis::wordpress::Post>().description.isEmpty())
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
