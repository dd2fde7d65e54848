// The seeded random source: one fill of its noise bitmap (the first draw after a seed change)
// and a million ordinary draws, which must each be a pixel read and a little arithmetic.
#include "utilities/RandomSeedKestro.h"

#include <benchmark/benchmark.h>

namespace {

void BM_BitmapFill(benchmark::State &state)
{
    RandomSeedKestro source;
    std::uint32_t seed = 1;
    for (auto _ : state) {
        source.setSeed(seed++);
        benchmark::DoNotOptimize(source.random());
    }
    state.SetItemsProcessed(state.iterations() * RandomSeedKestro::PIXELS);
}
BENCHMARK(BM_BitmapFill)->Unit(benchmark::kMicrosecond);

void BM_MillionDraws(benchmark::State &state)
{
    RandomSeedKestro source(7);
    source.random();
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < 1000000; ++i)
            sum += source.random();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_MillionDraws)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
