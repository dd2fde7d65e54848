/*
 * Pins down the random generator and the shuffle built on it, so that a seed keeps giving the same
 * order. The public `seed` is the whole state: a draw multiplies it by 16807, takes the remainder
 * by 2147483647 and stores the result back. The doubles, the ranges and the shuffle come from that
 * one sequence, so the number of draws matters as much as their values.
 */
#include "utilities/SeededRand.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

TEST(SeededRand, SeedOneGivesTheMinimalStandardSequence)
{
    SeededRand rand;
    EXPECT_EQ(rand.seed, 1u);
    EXPECT_EQ(rand.nextInt(), 16807u);
    EXPECT_EQ(rand.nextInt(), 282475249u);
    EXPECT_EQ(rand.nextInt(), 1622650073u);
    EXPECT_EQ(rand.nextInt(), 984943658u);
    EXPECT_EQ(rand.seed, 984943658u);
}

TEST(SeededRand, TenThousandthStateFromSeedOne)
{
    // The published check value of the minimal standard generator.
    SeededRand rand;
    for (int i = 0; i < 9999; ++i)
        rand.nextInt();
    EXPECT_EQ(rand.nextInt(), 1043618065u);
}

TEST(SeededRand, LargeSeedsAreMultipliedExactly)
{
    SeededRand rand;
    // This seed is twice the modulus plus 1, so the exact result is 16807, the same as from seed
    // 1. A product cut to 32 bits would give another number.
    rand.seed = 4294967295u; // above the modulus: the product needs more than 32 bits
    EXPECT_EQ(rand.nextInt(), std::uint32_t((4294967295ull * 16807ull) % 2147483647ull));
}

// Zero times the multiplier is zero, so the generator never leaves this state; a seed equal to the
// modulus falls into it with the first draw.
TEST(SeededRand, ZeroSeedStaysZero)
{
    SeededRand rand;
    rand.seed = 0;
    EXPECT_EQ(rand.nextDouble(), 0.0);
    EXPECT_EQ(rand.nextInt(), 0u);
    rand.seed = 2147483647u;
    EXPECT_EQ(rand.nextInt(), 0u);
}

TEST(SeededRand, NextDoubleIsTheStateOverTheModulus)
{
    SeededRand rand;
    EXPECT_DOUBLE_EQ(rand.nextDouble(), 16807.0 / 2147483647.0);
    EXPECT_DOUBLE_EQ(rand.nextDoubleRange(2, 4), 2 + 2 * (282475249.0 / 2147483647.0));
}

// The first three states are about 0.000008, 0.13 and 0.756 of the modulus, which lie in the
// first, first and fifth sixth of the range.
TEST(SeededRand, NextIntRangeOneToSix)
{
    SeededRand rand;
    EXPECT_EQ(rand.nextIntRange(1, 6), 1u);
    EXPECT_EQ(rand.nextIntRange(1, 6), 1u);
    EXPECT_EQ(rand.nextIntRange(1, 6), 5u);
}

struct ShuffleCase {
    const char *name;
    std::uint32_t seed;
    QStringList in;
    QStringList out;
};

class Shuffle : public ::testing::TestWithParam<ShuffleCase>
{
};

TEST_P(Shuffle, GivesTheOrderOfTheSeed)
{
    QStringList list = GetParam().in;
    SeededRand::shuffle(list, GetParam().seed);
    EXPECT_EQ(list, GetParam().out);
}

// "threeSeedOne" by hand: the first draw picks index 0 of 3 and swaps it with the last, giving c b
// a; the second picks 0 of 2, giving b c a; the third has one element left. With seed 0 the pick
// is index 0 each time, which moves the first element to the end.
INSTANTIATE_TEST_SUITE_P(
    SeededRand, Shuffle,
    ::testing::Values(ShuffleCase{"threeSeedOne", 1, {"a", "b", "c"}, {"b", "c", "a"}},
                      ShuffleCase{"fourSeedOne", 1, {"a", "b", "c", "d"}, {"c", "b", "d", "a"}},
                      ShuffleCase{"empty", 1, {}, {}}, ShuffleCase{"one", 7, {"a"}, {"a"}},
                      ShuffleCase{"zeroSeedRotates", 0, {"a", "b", "c"}, {"b", "c", "a"}}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(SeededRand, ShuffleDrawsOneNumberPerElement)
{
    // The shuffle against the algorithm written out by hand, for several lengths.
    for (int length : {0, 1, 2, 5, 10}) {
        std::vector<int> list(static_cast<std::size_t>(length));
        for (int i = 0; i < length; ++i)
            list[std::size_t(i)] = i;
        std::vector<int> expected = list;
        SeededRand rand;
        rand.seed = 12345;
        // A draw is below 1, so j stays below n. The last round, with n at 1, swaps an element
        // with itself but still uses up a draw.
        for (auto n = expected.size(); n != 0;) {
            const auto j = std::size_t(rand.nextDoubleRange(0, 1) * double(n));
            --n;
            std::swap(expected[n], expected[j]);
        }
        SeededRand::shuffle(list, 12345);
        EXPECT_EQ(list, expected) << length;
    }
}

TEST(SeededRand, ShuffleKeepsEveryElement)
{
    QStringList list;
    for (int i = 0; i < 50; ++i)
        list << QString::number(i);
    QStringList shuffled = list;
    SeededRand::shuffle(shuffled, 987654321u);
    EXPECT_NE(shuffled, list);
    shuffled.sort();
    list.sort();
    EXPECT_EQ(shuffled, list);
}
