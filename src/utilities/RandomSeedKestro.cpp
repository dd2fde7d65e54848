#include "utilities/RandomSeedKestro.h"

#include <cmath>

RandomSeedKestro::RandomSeedKestro(std::uint32_t seed) : _seed(seed), bmpd(WIDTH, HEIGHT)
{}

void RandomSeedKestro::setSeed(std::uint32_t value)
{
    if (value != _seed) {
        seedInvalid = true;
        _pointer = 0;
    }
    _seed = value;
}

double RandomSeedKestro::random()
{
    if (seedInvalid) {
        bmpd.noise(std::int32_t(_seed), 0, 255,
                   platform::BitmapData::Red | platform::BitmapData::Green | platform::BitmapData::Blue |
                       platform::BitmapData::Alpha,
                   false);
        seedInvalid = false;
    }
    // Widened first: a pointer set near 2^32 must not wrap before the modulo.
    _pointer = std::uint32_t((std::uint64_t(_pointer) + 1) % PIXELS);
    // The index counts along the rows: 1234 is x 234, y 1. After a reset the first draw reads
    // index 1, and index 0 comes last.
    const double p = bmpd.getPixel32(int(_pointer % WIDTH), int(_pointer / WIDTH));
    // Never 0 (P = 0 gives about 2.3e-25) and never 1 (P = 2^32 - 1 gives 0.999999999999998).
    // The file is built without floating-point contraction (src/CMakeLists.txt): fused into one
    // multiply-add, this would differ in the last bit for some pixels.
    return (p * 0.999999999999998 + 1e-15) / 4294967295.0;
}

double RandomSeedKestro::float_(double min, double max)
{
    // NaN stands for an omitted max: float_(5) draws from 0 to 5.
    if (std::isnan(max)) {
        max = min;
        min = 0;
    }
    return random() * (max - min) + min;
}

std::int32_t RandomSeedKestro::integer(double min, double max)
{
    return toInt32(std::floor(float_(min, max)));
}

RandomSeedKestro &RandomSeedKestro::instance()
{
    static RandomSeedKestro shared(0);
    return shared;
}

std::uint32_t RandomSeedKestro::toUint32(double value)
{
    if (!std::isfinite(value))
        return 0;
    // fmod keeps the sign, so negatives are raised by 2^32: -1.5 is cut to -1 and gives
    // 4294967295, which toInt32() turns back into -1.
    const double whole = std::fmod(std::trunc(value), 4294967296.0);
    return std::uint32_t(std::int64_t(whole < 0 ? whole + 4294967296.0 : whole));
}
