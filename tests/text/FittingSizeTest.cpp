#include "platform/text/FittingSize.h"

#include <cmath>
#include <limits>
#include <set>

#include <gtest/gtest.h>

using platform::fittingSize;

namespace {

// The rule itself: one point smaller at a time until the text fits or the floor is reached.
int countingDown(int start, int smallest, const std::function<bool(int)> &fits)
{
    int size = start;
    while (size > smallest && !fits(size))
        --size;
    return size;
}

// Text that fits at `largest` and every smaller size.
std::function<bool(int)> fitsUpTo(int largest, std::set<int> *asked = nullptr)
{
    return [=](int size) {
        if (asked)
            asked->insert(size);
        return size <= largest;
    };
}

TEST(FittingSize, FindsWhatCountingDownFindsForEveryGuess)
{
    for (int smallest : {0, 6}) {
        for (int start = smallest - 2; start <= 34; ++start) {
            for (int largest = smallest - 3; largest <= 36; ++largest) {
                const int expected = countingDown(start, smallest, fitsUpTo(largest));
                for (double guess = -4; guess <= 40; guess += 0.5) {
                    ASSERT_EQ(fittingSize(start, smallest, guess, fitsUpTo(largest)), expected)
                        << "start " << start << ", smallest " << smallest << ", fits up to " << largest
                        << ", guess " << guess;
                }
            }
        }
    }
}

TEST(FittingSize, AGuessThatIsNoNumberStillFindsTheSize)
{
    for (double guess :
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
        EXPECT_EQ(fittingSize(32, 6, guess, fitsUpTo(24)), 24);
}

struct Guessing {
    const char *name;
    double guess;
    std::set<int> asked;
};

class FittingSizeQuestions : public ::testing::TestWithParam<Guessing>
{
};

// Counting down from 32 to 24 lays the text out nine times; a good guess needs its neighbour and
// the starting size only, a poor one a few halvings more.
TEST_P(FittingSizeQuestions, AsksOnlyTheSizesItNeeds)
{
    std::set<int> asked;
    EXPECT_EQ(fittingSize(32, 6, GetParam().guess, fitsUpTo(24, &asked)), 24);
    EXPECT_EQ(asked, GetParam().asked);
}

INSTANTIATE_TEST_SUITE_P(Text, FittingSizeQuestions,
                         ::testing::Values(Guessing{"exact", 24.7, {32, 24, 25}},
                                           Guessing{"oneAbove", 25.2, {32, 25, 24}},
                                           Guessing{"farBelow", 12, {32, 12, 13, 22, 27, 24, 25}},
                                           Guessing{"farAbove", 31, {32, 31, 30, 18, 24, 27, 25}}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(FittingSize, TextThatFitsAtOnceIsAskedOnce)
{
    std::set<int> asked;
    EXPECT_EQ(fittingSize(20, 6, 3, fitsUpTo(40, &asked)), 20);
    EXPECT_EQ(asked, std::set<int>{20});
}

} // namespace
