/*
 * Checks the two calculations behind the results screen by table: the pair of messages for a
 * percentage, and the percentage for a score. Each row becomes a test case named after its first
 * field, and neither table needs a window or a quiz.
 */
#include "model/ResultsMessages.h"

#include <gtest/gtest.h>

namespace {

template <class T> std::string caseName(const ::testing::TestParamInfo<T> &row)
{
    return row.param.name;
}

// The texts are compared exactly, so the blanks at their ends are part of what is expected.
struct BandCase {
    const char *name;
    int percentage;
    const char *first;
    const char *second;
};

class ResultsMessagesBands : public ::testing::TestWithParam<BandCase>
{
};

TEST_P(ResultsMessagesBands, GivesTheBandsPairWithItsBlanks)
{
    const BandCase &c = GetParam();
    // The size is asserted first because at() must not be called beyond the end of the list.
    const QStringList pair = ResultsMessages::GetResultsMessages(c.percentage);
    ASSERT_EQ(pair.size(), 2);
    EXPECT_EQ(pair.at(0), QString::fromUtf8(c.first));
    EXPECT_EQ(pair.at(1), QString::fromUtf8(c.second));
}

// The rows for 9 and 10 stand on either side of a band edge: 9 still gets the pair for 0, and 10
// gets the next one.
INSTANTIATE_TEST_SUITE_P(
    Table, ResultsMessagesBands,
    ::testing::Values(BandCase{"zero", 0, "Oh no!", "It's a big fat zero"},
                      BandCase{"nine", 9, "Oh no!", "It's a big fat zero"},
                      BandCase{"ten", 10, "Ouch!", "Let's forget about that one"},
                      BandCase{"twenty", 20, "Oh dear!", "We all have to start somewhere"},
                      BandCase{"thirty", 30, " Bad luck!", " Have another go"},
                      BandCase{"fortyNine", 49, " Chin up!", " You can only get better"},
                      BandCase{"fifty", 50, " Not bad! ", " But room for improvement"},
                      BandCase{"sixtySix", 66, " Good work!", " Keep at it"},
                      BandCase{"seventy", 70, "Fantastic effort!", " You're coming on well"},
                      BandCase{"eighty", 80, "Well done!", " You really know your stuff"},
                      BandCase{"ninetyNine", 99, "Great score!", " That was nearly perfect"},
                      BandCase{"hundred", 100, "Top marks!", " You're a genius"}),
    caseName<BandCase>);

struct PercentCase {
    const char *name;
    int score;
    int answered;
    int percentage;
};

class ResultsPercentage : public ::testing::TestWithParam<PercentCase>
{
};

TEST_P(ResultsPercentage, IsTruncatedInWholeNumbers)
{
    const PercentCase &c = GetParam();
    EXPECT_EQ(ResultsMessages::percentageOf(c.score, c.answered), c.percentage);
}

// The fraction is cut off, not rounded: 2 of 3 is 66.67 and gives 66, 3 of 7 is 42.86 and gives
// 42. 29 of 50 is exactly 58, but 29 / 50.0 * 100 in double arithmetic falls just below it and
// would be cut to 57. With nothing answered the result is 0, without a division by zero.
INSTANTIATE_TEST_SUITE_P(
    Table, ResultsPercentage,
    ::testing::Values(PercentCase{"sevenOfTen", 7, 10, 70}, PercentCase{"twoOfThree", 2, 3, 66},
                      PercentCase{"twentyNineOfFifty", 29, 50, 58}, PercentCase{"allRight", 10, 10, 100},
                      PercentCase{"noneRight", 0, 10, 0}, PercentCase{"threeOfSeven", 3, 7, 42},
                      PercentCase{"nothingAnswered", 0, 0, 0}),
    caseName<PercentCase>);

} // namespace
