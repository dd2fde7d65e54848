// Encoding and decoding a section's question list in the stored-object form.
#include "platform/amf/Amf.h"

#include <benchmark/benchmark.h>

namespace {

QVariant storedQuestions(int count)
{
    QVariantList list;
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        list.append(QVariantMap{{"QUESTION", "Which landform is described by statement " + n + "?"},
                                {"ANSWER", "Answer " + n},
                                {"WRONG_ANS_1", "Wrong one " + n},
                                {"WRONG_ANS_2", QStringLiteral("Meander")},
                                {"WRONG_ANS_3", QStringLiteral("Ox-bow lake")},
                                {"EXPLANATION", "<p>Explanation for question " + n + ".</p>"},
                                {"IMAGE", i % 4 == 0 ? QStringLiteral("diagram.png") : QString()},
                                {"INDEX", QString::number(1000 + i)}});
    }
    return QVariantMap{{"value", list}};
}

void BM_EncodeQuestions(benchmark::State &state)
{
    const QVariant value = storedQuestions(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::amf::encodeAmf3(value));
}
BENCHMARK(BM_EncodeQuestions)->Arg(500);

void BM_DecodeQuestions(benchmark::State &state)
{
    const QByteArray bytes =
        platform::amf::encodeAmf3(storedQuestions(static_cast<int>(state.range(0)))).bytes;
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::amf::decodeAmf3(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DecodeQuestions)->Arg(500);

} // namespace

BENCHMARK_MAIN();
