#include "utilities/SeededRand.h"

#include <cmath>

std::uint32_t SeededRand::nextIntRange(double a, double b)
{
    const double low = a - 0.4999;
    const double high = b + 0.4999;
    const double value = std::floor(low + (high - low) * nextDouble() + 0.5);
    // Out-of-range results wrap as an unsigned 32-bit conversion would.
    return std::uint32_t(std::int64_t(value));
}
