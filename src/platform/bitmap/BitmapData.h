#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// A fixed-size bitmap of 32-bit ARGB pixels (alpha in the top byte, then red, green, blue), with
// the seeded noise fill that the draws of a seeded random source read from.
class BitmapData
{
public:
    enum Channel : unsigned { Red = 1, Green = 2, Blue = 4, Alpha = 8 };

    // Every pixel starts as `fill`.
    BitmapData(int width, int height, std::uint32_t fill = 0);

    int width() const { return _width; }
    int height() const { return _height; }
    // The pixel at (x, y); 0 outside the bitmap.
    std::uint32_t getPixel32(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= _width || y >= _height)
            return 0;
        return _pixels[std::size_t(y) * std::size_t(_width) + std::size_t(x)];
    }

    // Fills every pixel with noise fixed by `seed`; the same arguments give the same bitmap on
    // every machine and build, since stored orders depend on it.
    //
    // The generator is SplitMix64 (state += 0x9E3779B97F4A7C15; z = state;
    // z = (z ^ z >> 30) * 0xBF58476D1CE4E5B9; z = (z ^ z >> 27) * 0x94D049BB133111EB; z ^= z >> 31),
    // its state starting at the seed's 32 bits read as unsigned. Pixels are filled in rows from
    // the top left, one output z per pixel: byte k of z (k = 0 lowest) is the raw value of red,
    // green, blue and alpha for k = 0, 1, 2, 3, and a raw value b becomes
    // low + (b * (high - low + 1)) / 256 (whole-number division; low and high are clamped to
    // 0..255 and swapped when high < low). With `grayScale` the value of byte 0 serves all three
    // colour channels, whatever `channels` says of them. A channel outside `channels` is 0, except
    // alpha, which is then 255.
    void noise(std::int32_t seed, int low = 0, int high = 255, unsigned channels = Red | Green | Blue,
               bool grayScale = false);

private:
    int _width;
    int _height;
    std::vector<std::uint32_t> _pixels;
};

} // namespace platform
