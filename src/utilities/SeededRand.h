#pragma once

#include "utilities/Shuffle.h"

#include <cstdint>

// The Park-Miller minimal standard generator (multiplier 16807, modulus 2^31 - 1). The same seed
// gives the same numbers on every device, so a shuffle made from a seed can be made again.
class SeededRand
{
public:
    static constexpr std::uint64_t MULTIPLIER = 16807;
    static constexpr std::uint64_t MODULUS = 2147483647;

    // The state; a seed of 0 (or a multiple of the modulus) stays 0 for ever.
    std::uint32_t seed = 1;

    std::uint32_t nextInt() { return gen(); }
    double nextDouble() { return double(gen()) / double(MODULUS); }
    // A whole number from a to b, each end as likely as the others: the range is widened by
    // 0.4999 on both sides before the nearest whole number (halves upward) is taken.
    std::uint32_t nextIntRange(double a, double b);
    double nextDoubleRange(double a, double b) { return a + (b - a) * nextDouble(); }

    // Fisher-Yates from the end (shuffleWithDraws), drawing one nextDoubleRange(0, 1) per element.
    template <class List> static void shuffle(List &list, std::uint32_t seed);

private:
    std::uint32_t gen()
    {
        // The product stays below 2^47, so 64-bit whole numbers hold it exactly.
        seed = std::uint32_t((std::uint64_t(seed) * MULTIPLIER) % MODULUS);
        return seed;
    }
};

template <class List> void SeededRand::shuffle(List &list, std::uint32_t seed)
{
    SeededRand rand;
    rand.seed = seed;
    shuffleWithDraws(list, [&rand] { return rand.nextDoubleRange(0, 1); });
}
