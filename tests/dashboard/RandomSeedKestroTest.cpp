#include "utilities/RandomSeedKestro.h"
#include "platform/bitmap/BitmapData.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Maps a 32-bit pixel into the open range 0 to 1. The small addend keeps pixel 0 above 0, and the
// factor just under 1 keeps pixel 4294967295 below 1. The sequence test compares these doubles
// exactly, so a reordering of the arithmetic here could fail it through rounding alone.
double drawOf(std::uint32_t pixel)
{
    return (double(pixel) * 0.999999999999998 + 1e-15) / 4294967295.0;
}

// Takes the source by reference and moves it on by count draws, so a second call on the same
// source gives the values that follow, not the same ones.
std::vector<double> draws(RandomSeedKestro &source, int count)
{
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(source.random());
    return values;
}

} // namespace

// The noise is SplitMix64 from the seed, one output per pixel, byte 0 to 3 as red, green, blue,
// alpha. Seed 0's first two outputs are the generator's published check values
// 0xE220A8397B1DCDAF and 0x6E789E6AA1B965F4.
TEST(BitmapNoise, SeedZeroPixelsAreTheSplitMixCheckValues)
{
    platform::BitmapData bitmap(3, 2);
    using C = platform::BitmapData::Channel;
    bitmap.noise(0, 0, 255, C::Red | C::Green | C::Blue | C::Alpha, false);
    // The low four bytes of 0xE220A8397B1DCDAF, lowest first, are AF, CD, 1D, 7B for red, green,
    // blue and alpha. getPixel32() puts alpha on top, then red, green and blue, which gives
    // 7BAFCD1D. The second output ends in A1B965F4 and gives A1F465B9 in the same way.
    EXPECT_EQ(bitmap.getPixel32(0, 0), 0x7BAFCD1Du);
    EXPECT_EQ(bitmap.getPixel32(1, 0), 0xA1F465B9u);
}

TEST(BitmapNoise, BoundsChannelsAndGreyScale)
{
    using C = platform::BitmapData::Channel;
    platform::BitmapData narrow(50, 40);
    // Both bounds are inclusive: the checks below accept 10, 11, 12 and 13 in each of the four
    // bytes, alpha among them.
    narrow.noise(12345, 10, 13, C::Red | C::Green | C::Blue | C::Alpha);
    platform::BitmapData colourOnly(50, 40);
    colourOnly.noise(12345, 0, 255, C::Red | C::Blue);
    platform::BitmapData grey(50, 40);
    // Grey scale puts one value into red, green and blue alike, even though only the red channel
    // is asked for.
    grey.noise(12345, 0, 255, C::Red, true);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 50; ++x) {
            const std::uint32_t p = narrow.getPixel32(x, y);
            for (int shift : {0, 8, 16, 24}) {
                EXPECT_GE((p >> shift) & 0xFF, 10u);
                EXPECT_LE((p >> shift) & 0xFF, 13u);
            }
            const std::uint32_t c = colourOnly.getPixel32(x, y);
            EXPECT_EQ(c >> 24, 255u) << "alpha left out is opaque";
            EXPECT_EQ((c >> 8) & 0xFF, 0u) << "green left out is 0";
            const std::uint32_t g = grey.getPixel32(x, y);
            EXPECT_EQ((g >> 16) & 0xFF, (g >> 8) & 0xFF);
            EXPECT_EQ((g >> 8) & 0xFF, g & 0xFF);
            // Holds only if the choice of channels and the grey flag do not shift which random
            // byte a pixel's red is taken from.
            EXPECT_EQ((c >> 16) & 0xFF, (g >> 16) & 0xFF) << "the same seed gives the same red";
        }
    }
    // Column 50 is one past the last of a 50-pixel row and column -1 lies before the first; both
    // read as 0 and do not reach a neighbouring row.
    EXPECT_EQ(narrow.getPixel32(50, 0), 0u);
    EXPECT_EQ(narrow.getPixel32(-1, 0), 0u);
}

TEST(RandomSeedKestro, FirstDrawReadsPixelOneOfTheNoise)
{
    RandomSeedKestro source;
    // A source made without a seed draws as seed 0 does. The pointer steps before the read, so the
    // first draw takes pixel 1, the generator's second output, and pixel 0 is passed over.
    EXPECT_DOUBLE_EQ(source.random(), drawOf(0xA1F465B9u));
    EXPECT_EQ(source.pointer(), 1u);
}

// The first five draws of a few seeds, as the pixels they read (worked out from SplitMix64 apart
// from this code): a change of noise generator changes every stored assignment's question order,
// and fails here.
struct KnownSequence {
    const char *name;
    std::uint32_t seed;
    // Pixels 1 to 5 of the seed's noise, as 32-bit values with alpha in the top byte; drawOf()
    // turns them into the expected draws.
    std::array<std::uint32_t, 5> pixels;
};

class RandomSeedKestroSequence : public ::testing::TestWithParam<KnownSequence>
{
};

TEST_P(RandomSeedKestroSequence, FirstFiveDraws)
{
    RandomSeedKestro source(GetParam().seed);
    // One source serves the whole loop, so a skipped or repeated pixel fails every later
    // comparison that expects another value.
    for (std::uint32_t pixel : GetParam().pixels)
        EXPECT_EQ(source.random(), drawOf(pixel));
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, RandomSeedKestroSequence,
    ::testing::Values(
        KnownSequence{"seed0", 0u, {0xA1F465B9u, 0x804F4509u, 0x72EC814Cu, 0x519B74A8u, 0x74EAA27Eu}},
        KnownSequence{"seed1", 1u, {0x6567EC8Eu, 0xFB5E5532u, 0xEE0BC942u, 0xD1B9B501u, 0x90800215u}},
        KnownSequence{"seed7", 7u, {0xF41C663Cu, 0xBA022AB1u, 0x67CB293Eu, 0x6ADA211Eu, 0xCB11AABEu}},
        KnownSequence{
            "seed2pow31", 2147483648u, {0x285B9553u, 0x1BD60FA9u, 0x89EFF5E9u, 0x29EE1C69u, 0xA72F5C89u}}),
    [](const auto &row) { return std::string(row.param.name); });

// A source of seed 42 makes some draws and goes through a step; its next draws must equal those
// of a fresh source of seed 42 after `referenceSkip` draws.
struct SequenceStep {
    const char *name;
    // Draws made before the step, so that a step which restarts the sequence can be told from one
    // which leaves it alone.
    int drawsBefore;
    std::function<void(RandomSeedKestro &)> step;
    // Where the sequence must stand after the step, counted in draws from the start: 0 means it
    // has restarted, 3 that three values are used up.
    int referenceSkip;
};

class RandomSeedKestroSteps : public ::testing::TestWithParam<SequenceStep>
{
};

TEST_P(RandomSeedKestroSteps, NextDrawsMatchTheReference)
{
    const SequenceStep &c = GetParam();
    RandomSeedKestro source(42);
    for (int i = 0; i < c.drawsBefore; ++i)
        source.random();
    c.step(source);
    RandomSeedKestro reference(42);
    for (int i = 0; i < c.referenceSkip; ++i)
        reference.random();
    // Five draws are compared, not one, so the sequence must also go on in step after the first
    // value.
    EXPECT_EQ(draws(source, 5), draws(reference, 5));
}

// Setting the seed already in use keeps the place in the sequence, so 3 draws stay used up.
// Pointer 9 makes the next draw read pixel 10, as after 9 draws. For pointer 4294967295 the step
// to 4294967296 is taken in 64 bits before the remainder: with 200000 pixels that is pixel 167296,
// reached by a reference that skips 167295. Wrapping at 32 bits would give pixel 0 instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, RandomSeedKestroSteps,
    ::testing::Values(SequenceStep{"sameSeedGoesOn", 3, [](RandomSeedKestro &s) { s.setSeed(42); }, 3},
                      SequenceStep{"otherSeedAndBackRestarts", 3,
                                   [](RandomSeedKestro &s) {
                                       // A change to another seed restarts the sequence, and so
                                       // does the change back, so neither the three earlier draws
                                       // nor this one count any more.
                                       s.setSeed(43);
                                       s.random();
                                       s.setSeed(42);
                                   },
                                   0},
                      SequenceStep{"resetRestarts", 7, [](RandomSeedKestro &s) { s.reset(); }, 0},
                      SequenceStep{"pointerKReadsPixelKPlusOne", 0,
                                   [](RandomSeedKestro &s) { s.setPointer(9); }, 9},
                      SequenceStep{"pointerNearTheTopWrapsThroughThePixelCount", 0,
                                   [](RandomSeedKestro &s) { s.setPointer(4294967295u); },
                                   int((4294967295ull + 1) % RandomSeedKestro::PIXELS) - 1},
                      SequenceStep{"periodIsTwoHundredThousand", 200000, [](RandomSeedKestro &) {}, 0}),
    [](const auto &row) { return std::string(row.param.name); });

// Seed 229's 8877th draw reads pixel 1019449, one of the few values whose draw comes out one bit
// higher when the product and the sum are fused into one multiply-add. The value here is that of
// the product and the sum each rounded; every device must draw it.
TEST(RandomSeedKestro, TheProductAndTheSumAreRoundedApart)
{
    RandomSeedKestro source(229);
    double draw = 0;
    for (int i = 0; i < 8877; ++i)
        draw = source.random();
    ASSERT_EQ(source.pointer(), 8877u);
    std::ostringstream bits;
    bits << std::hexfloat << draw;
    EXPECT_EQ(draw, 0x1.f1c72001f1c6p-13) << "drawn: " << bits.str();
}

TEST(RandomSeedKestro, SameSeedSameSequenceAndZeroSeedFromItsFirstValue)
{
    RandomSeedKestro a(99);
    RandomSeedKestro b;
    b.setSeed(99);
    EXPECT_EQ(draws(a, 50), draws(b, 50));

    RandomSeedKestro fresh;
    // A fresh source already draws as seed 0, so this is a call with the seed unchanged; it must
    // still start from the first value.
    fresh.setSeed(0);
    RandomSeedKestro zero(0);
    EXPECT_EQ(draws(fresh, 5), draws(zero, 5));
    RandomSeedKestro other(1);
    EXPECT_NE(draws(zero, 5), draws(other, 5));
}

TEST(RandomSeedKestro, DerivedDrawsStayInTheirRanges)
{
    RandomSeedKestro source(2024);
    for (int i = 0; i < 2000; ++i) {
        // A chance of 0 cannot succeed and a chance of 1 cannot fail, because a draw is compared
        // with "less than" and lies strictly between 0 and 1.
        EXPECT_FALSE(source.boolean(0));
        EXPECT_TRUE(source.boolean(1));
        const int three = source.integer(3);
        EXPECT_TRUE(three >= 0 && three <= 2) << three;
        // The upper end is exclusive: integer(2, 5) gives 2, 3 or 4, just as integer(3) gives 0, 1
        // or 2.
        const int twoToFive = source.integer(2, 5);
        EXPECT_TRUE(twoToFive >= 2 && twoToFive <= 4) << twoToFive;
        const double five = source.float_(5);
        EXPECT_TRUE(five >= 0 && five < 5) << five;
        const int sign = source.sign();
        EXPECT_TRUE(sign == 1 || sign == -1);
        const int bit = source.bit();
        EXPECT_TRUE(bit == 0 || bit == 1);
        const double r = source.random();
        EXPECT_TRUE(r > 0 && r < 1);
    }
}

// Each call below is matched with the next entry of r. A method that took two values, or none,
// would put the later lines out of step, so the order of these calls must follow the indices.
TEST(RandomSeedKestro, EachDerivedDrawConsumesOneValueOfTheSequence)
{
    RandomSeedKestro reference(5);
    const std::vector<double> r = draws(reference, 6);
    RandomSeedKestro source(5);
    EXPECT_DOUBLE_EQ(source.float_(2, 4), r[0] * 2 + 2);
    EXPECT_EQ(source.boolean(0.5), r[1] < 0.5);
    EXPECT_EQ(source.sign(0.3), r[2] < 0.3 ? 1 : -1);
    EXPECT_EQ(source.bit(0.7), r[3] < 0.7 ? 1 : 0);
    // The result is floored, not cut towards zero, which matters for negative ranges: a draw of
    // 0.49 gives 0.49 * 20 - 10 = -0.2 and so -1, where a plain cast would give 0.
    EXPECT_EQ(source.integer(-10, 10), int(std::floor(r[4] * 20 - 10)));
    EXPECT_DOUBLE_EQ(source.float_(8), r[5] * 8);
}

TEST(RandomSeedKestro, DrawsAtTheEndsOfThePixelRange)
{
    EXPECT_GT(drawOf(0), 0.0);
    // For pixel 0 only the addend is left: 1e-15 / 4294967295 is about 2.33e-25.
    EXPECT_NEAR(drawOf(0), 2.33e-25, 0.01e-25);
    EXPECT_LT(drawOf(4294967295u), 1.0);
    EXPECT_DOUBLE_EQ(drawOf(4294967295u), 0.999999999999998);
}

TEST(RandomSeedKestro, StaticFormsWorkOnTheSharedInstance)
{
    RandomSeedKestro::Shared::setSeed(11);
    // Needed after setSeed(): if the shared instance already had seed 11, setting it again would
    // keep its old place in the sequence.
    RandomSeedKestro::Shared::reset();
    EXPECT_EQ(RandomSeedKestro::Shared::seed(), 11u);
    EXPECT_EQ(&RandomSeedKestro::instance(), &RandomSeedKestro::instance());
    RandomSeedKestro reference(11);
    const std::vector<double> r = draws(reference, 3);
    EXPECT_DOUBLE_EQ(RandomSeedKestro::Shared::random(), r[0]);
    EXPECT_EQ(RandomSeedKestro::Shared::pointer(), 1u);
    EXPECT_EQ(RandomSeedKestro::Shared::integer(100), int(std::floor(r[1] * 100)));
    // Back to the start, so the next draw reads pixel 1 again and equals r[0], not r[2].
    RandomSeedKestro::Shared::setPointer(0);
    EXPECT_DOUBLE_EQ(RandomSeedKestro::Shared::float_(1), r[0]);
    // The instance lives on after this test, so it is put back on seed 0, the seed a fresh source
    // draws from.
    RandomSeedKestro::Shared::setSeed(0);
}

struct Conversion {
    const char *name;
    double value;
    std::uint32_t expected;
};

class RandomSeedKestroToUint32 : public ::testing::TestWithParam<Conversion>
{
};

TEST_P(RandomSeedKestroToUint32, CutsTheFractionAndWraps)
{
    EXPECT_EQ(RandomSeedKestro::toUint32(GetParam().value), GetParam().expected);
}

// The value is cut towards zero and then taken modulo 4294967296: 7.9 gives 7, 4294967303 gives 7
// and -1 gives 4294967295. 9007199254740994 is 2 to the power 53 plus 2, still exact as a double,
// and leaves 2. NaN and infinity have no remainder and give 0. A plain C++ cast is undefined for
// the values outside the 32-bit range.
INSTANTIATE_TEST_SUITE_P(Cases, RandomSeedKestroToUint32,
                         ::testing::Values(Conversion{"small", 7.9, 7u},
                                           Conversion{"aboveTwoPow32", 4294967296.0 + 7, 7u},
                                           Conversion{"negative", -1, 4294967295u},
                                           Conversion{"notANumber", std::nan(""), 0u},
                                           Conversion{"infinity", INFINITY, 0u},
                                           Conversion{"beyondTwoPow53", 9007199254740994.0, 2u}),
                         [](const auto &row) { return std::string(row.param.name); });
