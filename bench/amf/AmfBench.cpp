// Decoding and encoding a 4000-record question list in AMF3, beside Node's JSON.parse of the same
// records as JSON and amf3-ts's decode of the same AMF3 bytes (node, from bench/peers), in one run.
// Node's iterations are timed inside node, so the pipe between the two processes is not counted.
#include "Comparison.h"
#include "QuestionList.h"

#include "platform/amf/Amf.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int RecordCount = 4000;

struct Data {
    QVariantList records;
    QByteArray dynamic;      // anonymous dynamic objects, our encoder's form (string and trait references)
    QByteArray sealedInline; // the same records with sealed traits written inline for every object
    QByteArray json;
};

Data &data()
{
    static Data d;
    return d;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Node's side reads the list from files in a temporary folder.
bool startPeer(benchpeer::NodePeer &peer, const QString &folder)
{
    const QString jsonPath = folder + QStringLiteral("/questions.json");
    const QString amfPath = folder + QStringLiteral("/questions.amf3");
    return writeFile(jsonPath, data().json) && writeFile(amfPath, data().dynamic) &&
           peer.start(QStringLiteral("amf-peer.js"), {jsonPath, amfPath}, QStringLiteral("amf3-ts"));
}

std::unique_ptr<benchpeer::NodePeer> &peer()
{
    static std::unique_ptr<benchpeer::NodePeer> p;
    return p;
}

// `andFree`: the decoded value is released inside the timing; otherwise outside it.
void decode(benchmark::State &state, const QByteArray &bytes, bool andFree)
{
    for (auto _ : state) {
        platform::amf::DecodeResult result = platform::amf::decodeAmf3(bytes);
        benchmark::DoNotOptimize(result);
        if (!andFree)
            state.PauseTiming();
        result = {};
        if (!andFree)
            state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void encode(benchmark::State &state)
{
    const QVariant list = data().records;
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::amf::encodeAmf3(list));
}

void inNode(benchmark::State &state, const char *what)
{
    benchpeer::timeInPeer(state, peer().get(), what, "AMF peer");
}

// Prints as usual, then each figure beside Node's JSON.parse of the same records and its goal.
class RatioReporter : public benchpeer::TimesReporter
{
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const Data &d = data();
        std::printf("\nquestion list: %d records; AMF3 %lld bytes dynamic (%.0f a record), %lld sealed "
                    "inline; JSON %lld bytes\n",
                    RecordCount, static_cast<long long>(d.dynamic.size()),
                    double(d.dynamic.size()) / RecordCount, static_cast<long long>(d.sealedInline.size()),
                    static_cast<long long>(d.json.size()));
        const auto json = _ns.find("Node/JSON.parse");
        std::printf("%-32s %10s %12s %8s\n", "", "ms", "/JSON.parse", "goal");
        const auto line = [&](const char *label, const std::string &name, const char *goal) {
            const auto it = _ns.find(name);
            if (it == _ns.end())
                return;
            if (json == _ns.end())
                std::printf("%-32s %10.2f %12s %8s\n", label, it->second / 1e6, "-", goal);
            else
                std::printf("%-32s %10.2f %12.2f %8s\n", label, it->second / 1e6, it->second / json->second,
                            goal);
        };
        line("JSON.parse (node)", "Node/JSON.parse", "");
        line("decode, dynamic", "Decode/dynamic", "<= 1.00");
        line("decode and free, dynamic", "DecodeAndFree/dynamic", "<= 1.50");
        line("decode, sealed inline", "Decode/sealedInline", "<= 1.00");
        line("decode and free, sealed inline", "DecodeAndFree/sealedInline", "<= 1.50");
        line("amf3-ts decode (node)", "Node/amf3-ts", "");
        const auto enc = _ns.find("Encode/dynamic");
        if (enc != _ns.end())
            std::printf("%-32s %10.2f %12s %8s\n", "encode, dynamic", enc->second / 1e6, "", "< 5 ms");
    }
};

bool prepare()
{
    Data &d = data();
    d.records = questionlist::records(RecordCount);
    const platform::amf::EncodeResult encoded = platform::amf::encodeAmf3(d.records);
    if (!encoded.ok())
        return false;
    d.dynamic = encoded.bytes;
    d.sealedInline = questionlist::sealedInlineAmf3(d.records);
    d.json = QJsonDocument::fromVariant(d.records).toJson(QJsonDocument::Compact);
    // Both forms must read back as the generated records, or the comparison means nothing.
    const QVariant expected = d.records;
    return platform::amf::decodeAmf3(d.dynamic).value == expected &&
           platform::amf::decodeAmf3(d.sealedInline).value == expected;
}

} // namespace

int main(int argc, char **argv)
{
    if (!prepare()) {
        std::fprintf(stderr, "the generated question list does not read back as written\n");
        return 1;
    }
    QTemporaryDir folder;
    peer() = std::make_unique<benchpeer::NodePeer>();
    if (!folder.isValid() || !startPeer(*peer(), folder.path()))
        peer().reset();

    // Medians of five repetitions each, since the machine's load moves single runs by a fifth.
    const auto repeated = [](benchmark::internal::Benchmark *b) {
        b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
    };
    benchmark::RegisterBenchmark("Decode/dynamic", [](benchmark::State &s) {
        decode(s, data().dynamic, false);
    })->Apply(repeated);
    benchmark::RegisterBenchmark("DecodeAndFree/dynamic", [](benchmark::State &s) {
        decode(s, data().dynamic, true);
    })->Apply(repeated);
    benchmark::RegisterBenchmark("Decode/sealedInline", [](benchmark::State &s) {
        decode(s, data().sealedInline, false);
    })->Apply(repeated);
    benchmark::RegisterBenchmark("DecodeAndFree/sealedInline", [](benchmark::State &s) {
        decode(s, data().sealedInline, true);
    })->Apply(repeated);
    benchmark::RegisterBenchmark("Encode/dynamic", encode)->Apply(repeated);
    benchmark::RegisterBenchmark("Node/JSON.parse", [](benchmark::State &s) { inNode(s, "json"); })
        ->UseManualTime()
        ->Apply(repeated);
    benchmark::RegisterBenchmark("Node/amf3-ts", [](benchmark::State &s) { inNode(s, "amf3-ts"); })
        ->UseManualTime()
        ->Apply(repeated);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    peer().reset();
    return 0;
}
