/*
 * Holds a block of 32-bit ARGB pixels and can fill it with noise that repeats exactly for the same
 * seed and arguments.
 */
#include "platform/bitmap/BitmapData.h"

#include <algorithm>
#include <utility>

namespace platform {

// A negative size counts as 0, which gives an empty bitmap.
BitmapData::BitmapData(int width, int height, std::uint32_t fill)
    : _width(std::max(width, 0)), _height(std::max(height, 0)),
      _pixels(std::size_t(_width) * std::size_t(_height), fill)
{}

void BitmapData::noise(std::int32_t seed, int low, int high, unsigned channels, bool grayScale)
{
    low = std::clamp(low, 0, 255);
    high = std::clamp(high, 0, 255);
    if (high < low)
        std::swap(low, high);
    const std::uint32_t span = std::uint32_t(high - low + 1);
    const auto scaled = [low, span](std::uint64_t z, int byte) {
        // Maps a byte onto low..high inclusive: with 10 and 20 the span is 11, so 0 gives 10 and
        // 255 gives 10 + 2805 / 256 = 20.
        return std::uint32_t(low) + ((std::uint32_t(z >> (8 * byte)) & 0xFFu) * span) / 256u;
    };

    std::uint64_t state = std::uint32_t(seed);
    for (std::uint32_t &pixel : _pixels) {
        // The state moves once per pixel whatever the channels, so switching one colour off leaves
        // the others unchanged.
        state += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;

        const std::uint32_t grey = scaled(z, 0);
        const std::uint32_t red = (grayScale || (channels & Red)) ? grey : 0;
        const std::uint32_t green = grayScale ? grey : (channels & Green) ? scaled(z, 1) : 0;
        const std::uint32_t blue = grayScale ? grey : (channels & Blue) ? scaled(z, 2) : 0;
        // Without the alpha channel pixels are opaque, while a missing colour is 0.
        const std::uint32_t alpha = (channels & Alpha) ? scaled(z, 3) : 255;
        pixel = (alpha << 24) | (red << 16) | (green << 8) | blue;
    }
}

} // namespace platform
