#pragma once

#include "platform/bitmap/BitmapData.h"

#include <cstdint>
#include <limits>

// A pseudo-random source whose whole sequence is fixed by a 32-bit seed: draws read, one after
// another, the pixels of a 1000 by 200 bitmap of seeded noise (platform::BitmapData::noise), so
// that a seed gives the same sequence on every device. The sequence repeats after 200000 draws.
class RandomSeedKestro
{
public:
    static constexpr int WIDTH = 1000;
    static constexpr int HEIGHT = 200;
    static constexpr std::uint32_t PIXELS = std::uint32_t(WIDTH) * std::uint32_t(HEIGHT);

    explicit RandomSeedKestro(std::uint32_t seed = 0);

    std::uint32_t seed() const { return _seed; }
    // A different seed restarts from its first value (the noise is made again at the next draw);
    // the current seed changes nothing.
    void setSeed(std::uint32_t value);
    std::uint32_t pointer() const { return _pointer; }
    // The next draw reads pixel (value + 1) mod 200000.
    void setPointer(std::uint32_t value) { _pointer = value; }

    // Strictly between 0 and 1. Each draw below consumes exactly one value.
    double random();
    // In [min, max); with one argument in [0, min).
    double float_(double min, double max = std::numeric_limits<double>::quiet_NaN());
    bool boolean(double chance = 0.5) { return random() < chance; }
    int sign(double chance = 0.5) { return random() < chance ? 1 : -1; }
    int bit(double chance = 0.5) { return random() < chance ? 1 : 0; }
    // The floor of float_(min, max), as a 32-bit integer (wrapped modulo 2^32 like any number
    // taken to 32 bits; not a number gives 0).
    std::int32_t integer(double min, double max = std::numeric_limits<double>::quiet_NaN());
    // The next draw is again the first of the current seed's sequence.
    void reset() { _pointer = 0; }

    // The shared instance, made with seed 0 on first use.
    static RandomSeedKestro &instance();

    // Each operation of the same name, on the shared instance.
    struct Shared {
        static std::uint32_t seed() { return instance().seed(); }
        static void setSeed(std::uint32_t value) { instance().setSeed(value); }
        static std::uint32_t pointer() { return instance().pointer(); }
        static void setPointer(std::uint32_t value) { instance().setPointer(value); }
        static double random() { return instance().random(); }
        static double float_(double min, double max = std::numeric_limits<double>::quiet_NaN())
        {
            return instance().float_(min, max);
        }
        static bool boolean(double chance = 0.5) { return instance().boolean(chance); }
        static int sign(double chance = 0.5) { return instance().sign(chance); }
        static int bit(double chance = 0.5) { return instance().bit(chance); }
        static std::int32_t integer(double min, double max = std::numeric_limits<double>::quiet_NaN())
        {
            return instance().integer(min, max);
        }
        static void reset() { instance().reset(); }
    };

    // A number taken to 32 bits: the fraction cut off, then modulo 2^32; not a number (or an
    // infinity) gives 0.
    static std::uint32_t toUint32(double value);
    static std::int32_t toInt32(double value) { return std::int32_t(toUint32(value)); }

private:
    std::uint32_t _seed;
    std::uint32_t _pointer = 0;
    platform::BitmapData bmpd;
    bool seedInvalid = true;
};
