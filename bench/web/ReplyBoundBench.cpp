// One request through the web client against a reply past the 16 MiB bound, poured over loopback
// as fast as it is read: an endless body and chunked floods of 1 and 2 GiB, as a get and as a
// post, beside two replies within the bound. Each run is a fresh process (tools/webprobe) against
// the flood server in this process; the table at the end gives each reply's size, its result and
// the highest peak memory (VmHWM) of its runs. Goal: every flood refused with "reply too large",
// its peak within the bound plus a small constant.
#include "FloodProbe.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr qint64 MiB = 1024 * 1024;
constexpr qint64 BoundBytes = 16 * MiB;

struct Flood {
    std::string name;
    std::string size;
    qint64 bytes; // 0: endless
    bool post;
};

struct Outcome {
    std::string size;
    std::string result;
    long peakKb = 0;
    int runs = 0;
};

webprobe::FloodServer *&server()
{
    static webprobe::FloodServer *s = nullptr;
    return s;
}

std::map<std::string, Outcome> &outcomes()
{
    static std::map<std::string, Outcome> all;
    return all;
}

void floodOnce(benchmark::State &state, const Flood &flood)
{
    Outcome &outcome = outcomes()[flood.name];
    outcome.size = flood.size;
    const QString url = flood.bytes > 0 ? server()->floodUrl(flood.bytes) : server()->endlessUrl();
    for (auto _ : state) {
        const webprobe::ProbeResult result = webprobe::probe(url, flood.post);
        if (!result.ran) {
            state.SkipWithError("the probe reported no result");
            break;
        }
        outcome.result = (result.failure + QLatin1Char(' ') + result.refusalReason).trimmed().toStdString();
        outcome.peakKb = std::max(outcome.peakKb, result.peakKb);
        ++outcome.runs;
        state.counters["peak_MiB"] = double(result.peakKb) / 1024;
    }
}

class BoundReporter : public benchmark::ConsoleReporter
{
public:
    BoundReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-22s %-10s %-28s %16s\n", "", "reply", "result", "peak memory (MiB)");
        for (const auto &[name, o] : outcomes())
            if (o.runs > 0)
                std::printf("%-22s %-10s %-28s %16.1f\n", name.c_str(), o.size.c_str(), o.result.c_str(),
                            double(o.peakKb) / 1024);
        std::printf(
            "bound: %.0f MiB of body (goal: every flood refused with \"reply too large\", peak within "
            "the bound plus a small constant)\n",
            double(BoundBytes) / MiB);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    webprobe::FloodServer flood;
    if (!flood.listen()) {
        std::fprintf(stderr, "flood server did not start\n");
        return 1;
    }
    server() = &flood;
    // The first two are within the bound: what a process holds for a small reply, and for one of
    // the whole bound.
    const Flood floods[] = {
        {"a_within_64KiB_get", "64 KiB", 64 * 1024, false},
        {"b_within_16MiB_get", "16 MiB", 16 * MiB, false},
        {"endless_get", "endless", 0, false},
        {"endless_post", "endless", 0, true},
        {"chunked_1GiB_get", "1 GiB", 1024 * MiB, false},
        {"chunked_1GiB_post", "1 GiB", 1024 * MiB, true},
        {"chunked_2GiB_get", "2 GiB", 2048 * MiB, false},
    };
    for (const Flood &f : floods)
        benchmark::RegisterBenchmark(("ReplyBound/" + f.name).c_str(),
                                     [f](benchmark::State &state) { floodOnce(state, f); })
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    BoundReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
