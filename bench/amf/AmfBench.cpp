// Decoding and encoding a 4000-record question list in AMF3, beside Node's JSON.parse of the same
// records as JSON and amf3-ts's decode of the same AMF3 bytes (node, from bench/peers), in one run;
// and decoding a list of the same size whose texts are nearly all distinct, as real question
// texts are, beside JSON.parse of its records. That list is decoded in a process of its own, whose
// allocator has seen nothing but its decodes, as in an app that has just fetched it: here the
// generating of the lists frees blocks large enough to change how much freed memory the C
// library keeps, which would hide what a decode costs when its memory goes back to the system.
// Node's iterations, and those of the decoding process, are timed inside those processes, so the
// pipes between them are not counted.
//   bench_amf --decode-peer <list.amf3>   the decoding process: answers "decode" and "decode and
//                                         free" with nanoseconds, as the node peer answers
#include "Comparison.h"
#include "QuestionList.h"

#include "platform/amf/Amf.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int RecordCount = 4000;

struct Data {
    QVariantList records;
    QByteArray dynamic;      // anonymous dynamic objects, our encoder's form (string and trait references)
    QByteArray sealedInline; // the same records with sealed traits written inline for every object
    QByteArray json;
    // Nearly all texts distinct, laid out as an independent writer lays them out.
    QVariantList distinctRecords;
    QByteArray distinct;
    QByteArray distinctJson;
    qsizetype distinctTexts = 0;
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
    const QString distinctJsonPath = folder + QStringLiteral("/distinct.json");
    const QString distinctAmfPath = folder + QStringLiteral("/distinct.amf3");
    return writeFile(jsonPath, data().json) && writeFile(amfPath, data().dynamic) &&
           writeFile(distinctJsonPath, data().distinctJson) && writeFile(distinctAmfPath, data().distinct) &&
           peer.start(QStringLiteral("amf-peer.js"), {jsonPath, amfPath, distinctJsonPath, distinctAmfPath},
                      QStringLiteral("amf3-ts"));
}

// This program again, as the decoding process of the distinct list.
bool startDecoder(benchpeer::NodePeer &decoder, const QString &self, const QString &folder)
{
    const QString path = folder + QStringLiteral("/distinct.amf3");
    return writeFile(path, data().distinct) &&
           decoder.startProgram(self, {QStringLiteral("--decode-peer"), path});
}

std::unique_ptr<benchpeer::NodePeer> &peer()
{
    static std::unique_ptr<benchpeer::NodePeer> p;
    return p;
}

std::unique_ptr<benchpeer::NodePeer> &decoder()
{
    static std::unique_ptr<benchpeer::NodePeer> p;
    return p;
}

// The decoding process: decodes the list in `path` once a request and prints the nanoseconds.
int decodePeer(const char *path)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = file.readAll();
    std::printf(platform::amf::decodeAmf3(bytes).ok() ? "ready\n" : "unreadable\n");
    std::fflush(stdout);
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
        const std::string request(line, std::strcspn(line, "\r\n"));
        if (request == "quit")
            break;
        const bool andFree = request == "decode and free";
        long long ns = -1;
        if (andFree || request == "decode") {
            const auto start = std::chrono::steady_clock::now();
            platform::amf::DecodeResult result = platform::amf::decodeAmf3(bytes);
            benchmark::DoNotOptimize(result);
            if (andFree)
                result = {};
            ns =
                std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
                    .count();
        }
        std::printf("%lld\n", ns);
        std::fflush(stdout);
    }
    return 0;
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

void inDecoder(benchmark::State &state, const char *what)
{
    benchpeer::timeInPeer(state, decoder().get(), what, "decoding process");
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
        std::printf(
            "distinct list: %d records, %lld distinct texts of %d; AMF3 %lld bytes; JSON %lld bytes\n",
            RecordCount, static_cast<long long>(d.distinctTexts), RecordCount * 8,
            static_cast<long long>(d.distinct.size()), static_cast<long long>(d.distinctJson.size()));
        std::printf("%-32s %10s %12s %8s\n", "", "ms", "/JSON.parse", "goal");
        // Each figure beside JSON.parse of the same records.
        auto json = _ns.find("Node/JSON.parse");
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
        json = _ns.find("Node/JSON.parse/distinct");
        line("JSON.parse, distinct (node)", "Node/JSON.parse/distinct", "");
        line("decode, distinct", "Decode/distinct", "<= 1.00");
        line("decode and free, distinct", "DecodeAndFree/distinct", "<= 1.50");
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
    d.distinctRecords = questionlist::records(RecordCount, questionlist::Texts::Distinct);
    d.distinct = questionlist::serverOrderAmf3(d.distinctRecords);
    d.distinctJson = QJsonDocument::fromVariant(d.distinctRecords).toJson(QJsonDocument::Compact);
    d.distinctTexts = questionlist::distinctTexts(d.distinctRecords);
    // Every form must read back as its generated records, or the comparison means nothing.
    const QVariant expected = d.records;
    return platform::amf::decodeAmf3(d.dynamic).value == expected &&
           platform::amf::decodeAmf3(d.sealedInline).value == expected &&
           platform::amf::decodeAmf3(d.distinct).value == QVariant(d.distinctRecords);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--decode-peer") == 0)
        return decodePeer(argv[2]);
    if (!prepare()) {
        std::fprintf(stderr, "the generated question list does not read back as written\n");
        return 1;
    }
    QTemporaryDir folder;
    peer() = std::make_unique<benchpeer::NodePeer>();
    if (!folder.isValid() || !startPeer(*peer(), folder.path()))
        peer().reset();
    decoder() = std::make_unique<benchpeer::NodePeer>();
    if (!folder.isValid() || !startDecoder(*decoder(), QString::fromLocal8Bit(argv[0]), folder.path()))
        decoder().reset();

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
    benchmark::RegisterBenchmark("Decode/distinct", [](benchmark::State &s) { inDecoder(s, "decode"); })
        ->UseManualTime()
        ->Apply(repeated);
    benchmark::RegisterBenchmark("DecodeAndFree/distinct",
                                 [](benchmark::State &s) { inDecoder(s, "decode and free"); })
        ->UseManualTime()
        ->Apply(repeated);
    benchmark::RegisterBenchmark("Encode/dynamic", encode)->Apply(repeated);
    benchmark::RegisterBenchmark("Node/JSON.parse", [](benchmark::State &s) { inNode(s, "json"); })
        ->UseManualTime()
        ->Apply(repeated);
    benchmark::RegisterBenchmark("Node/amf3-ts", [](benchmark::State &s) { inNode(s, "amf3-ts"); })
        ->UseManualTime()
        ->Apply(repeated);
    benchmark::RegisterBenchmark("Node/JSON.parse/distinct",
                                 [](benchmark::State &s) { inNode(s, "json distinct"); })
        ->UseManualTime()
        ->Apply(repeated);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    peer().reset();
    decoder().reset();
    return 0;
}
