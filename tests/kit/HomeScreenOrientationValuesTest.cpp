/*
 * Checks the rule that turns a stage size into the home screen's layout numbers. stageResized()
 * stores the orientation and the scales in Constants, which all screens share, and the getters
 * work from these and from the text heights set on the object. A taller stage is portrait and a
 * wider one landscape; a square one keeps the orientation there was, so a square first resize
 * leaves it unset. The tests also cover when a screen must lay out again and how doubles become
 * whole numbers. The shared state makes the resets around the cases necessary.
 */
#include "model/HomeScreenOrientationValues.h"
#include "model/Constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Values = HomeScreenOrientationValues;

// Every getter's value for one stage size (instructTextHeight 20, welcomeTextHeight 30, action
// bar 40 and tab bar 50 high; instructTextWidth(100) and padBottomY(yArg)).
struct Expected {
    const char *orientation;
    int welcomeTextFontSize;
    double paddyScale;
    const char *instructTextFont;
    int instructTextFontSize;
    double buttonsTextFontSize;
    int instructTextWidth100;
    int yArg;
    int padBottomY;
    int instructTextX;
    int instructTextY;
    int butScrollerY;
    double iconGroupScale;
    bool welcomeTextMultiLine;
    int welcomeTextWidth;
    int welcomeTextY;
    int butContainerWidth;
    int butContainerX;
    int butScollerHeight;
    int theLineHeight;
};

struct StageCase {
    const char *name;
    double width;
    double height;
    Expected e;
};

class LayoutValues : public ::testing::TestWithParam<StageCase>
{
protected:
    // The reset comes first because it also clears the bar heights, and the scroller height needs
    // both of them.
    void SetUp() override
    {
        Constants::resetToStartValues();
        Constants::ACTION_BAR_HEIGHT = 40;
        Constants::TAB_HEIGHT = 50;
    }
    void TearDown() override { Constants::resetToStartValues(); }
};

TEST_P(LayoutValues, GettersFollowTheOrientationRule)
{
    const StageCase &c = GetParam();
    Values v;
    Values::stageResized(c.width, c.height, &v, Values::SharedAverage::Write);
    v.instructTextHeight = 20;
    v.welcomeTextHeight = 30;
    const Expected &e = c.e;

    EXPECT_EQ(Constants::ORIENTATION, QString::fromLatin1(e.orientation));
    EXPECT_DOUBLE_EQ(Constants::SCALE_X, c.width / 320);
    EXPECT_DOUBLE_EQ(Constants::SCALE_Y, c.height / 480);
    // 800 is 320 + 480, so the average scale is 1 for the phone in either position, while the
    // tablet gets 1792 / 800 = 2.24.
    EXPECT_DOUBLE_EQ(Constants::SCALE_Average, (c.width + c.height) / 800);
    EXPECT_EQ(v.welcomeTextFontSize(), e.welcomeTextFontSize);
    EXPECT_NEAR(v.paddyScale(), e.paddyScale, 1e-9);
    EXPECT_EQ(v.instructTextFont(), QString::fromLatin1(e.instructTextFont));
    EXPECT_EQ(v.instructTextFontSize(), e.instructTextFontSize);
    EXPECT_EQ(v.butTextFontSize(), e.instructTextFontSize);
    EXPECT_NEAR(v.buttonsTextFontSize(), e.buttonsTextFontSize, 1e-9);
    EXPECT_EQ(v.instructTextWidth(100), e.instructTextWidth100);
    EXPECT_EQ(v.padBottomY(e.yArg), e.padBottomY);
    EXPECT_EQ(v.instructTextX(), e.instructTextX);
    EXPECT_EQ(v.instructTextY(), e.instructTextY);
    EXPECT_EQ(v.butScrollerY(), e.butScrollerY);
    EXPECT_NEAR(v.iconGroupScale(), e.iconGroupScale, 1e-9);
    EXPECT_EQ(v.welcomeTextMultiLine(), e.welcomeTextMultiLine);
    EXPECT_EQ(v.welcomeTextWidth(), e.welcomeTextWidth);
    EXPECT_EQ(v.welcomeTextY(), e.welcomeTextY);
    EXPECT_EQ(v.butContainerWidth(), e.butContainerWidth);
    EXPECT_EQ(v.butContainerX(), e.butContainerX);
    EXPECT_EQ(v.butScollerHeight(), e.butScollerHeight);
    EXPECT_EQ(v.theLineHeight(), e.theLineHeight);
}

// The scroller height is what remains under its top edge after both bars and 5 sy: 480 - 110 - 90
// - 5 = 275, and in landscape 320 - 55 - 90 - 3.33 = 171.67, cut to 171. The instruction width
// follows the stage in portrait, 320 - 10 = 310 and 768 - 24 = 744, but is the 100 passed in for
// landscape. Results are cut and not rounded, as in 247.5 giving 247.
INSTANTIATE_TEST_SUITE_P(
    Stages, LayoutValues,
    ::testing::Values(
        // sx = sy = sa = 1; 480 / 5.6 = 85.71 gives 85.
        StageCase{"Phone320x480", 320, 480, {"Portrait", 32,  1.09, "arial", 17,  12, 310, 400, 386, 5,
                                             90,         110, 0.4,  true,    260, 0,  310, 5,   275, 85}},
        // sx = 1.5, sy = 0.667: 22 sy = 14.67 gives 14; 80 sy = 53.3 gives 53; y = 53 / 2 - 15.
        StageCase{"Phone480x320", 480, 320, {"Landscape", 21, 0.9, "marker", 14,  12, 100, 300, 286, 15,
                                             106,         55, 0.3, false,    480, 11, 225, 247, 171, 53}},
        // sx = 2.4, sy = 2.1333, sa = 2.24: 17 sx = 40.8 gives 40; 12 sa stays 26.88.
        StageCase{"Tablet768x1024", 768, 1024, {"Portrait", 32,  2.616, "arial", 40,  26.88, 744,
                                                1000,       970, 12,    194,     214, 0.96,  true,
                                                624,        0,   744,   12,      709, 182}}),
    [](const ::testing::TestParamInfo<StageCase> &row) { return std::string(row.param.name); });

// Before any resize (or after a square first resize) every getter gives its type's zero value.
class NotSetValues : public ::testing::TestWithParam<StageCase>
{
protected:
    void SetUp() override { Constants::resetToStartValues(); }
    void TearDown() override { Constants::resetToStartValues(); }
};

TEST_P(NotSetValues, EveryGetterGivesItsZeroValue)
{
    const StageCase &c = GetParam();
    Values v;
    // Width 0 marks the row without a resize. The square row does resize, but with no earlier
    // orientation to keep, it must end in the same zero values.
    if (c.width > 0)
        Values::stageResized(c.width, c.height, &v);
    v.instructTextHeight = 20;
    v.welcomeTextHeight = 30;
    EXPECT_EQ(Constants::ORIENTATION, Constants::NOT_SET);
    EXPECT_EQ(v.welcomeTextFontSize(), 0);
    EXPECT_TRUE(std::isnan(v.paddyScale()));
    // A null string is asked for, which is stricter than an empty one.
    EXPECT_TRUE(v.instructTextFont().isNull());
    EXPECT_EQ(v.instructTextFontSize(), 0);
    EXPECT_EQ(v.butTextFontSize(), 0);
    EXPECT_TRUE(std::isnan(v.buttonsTextFontSize()));
    EXPECT_EQ(v.instructTextWidth(100), 0);
    EXPECT_EQ(v.padBottomY(400), 0);
    EXPECT_EQ(v.instructTextX(), 0);
    EXPECT_EQ(v.instructTextY(), 0);
    EXPECT_EQ(v.butScrollerY(), 0);
    EXPECT_TRUE(std::isnan(v.iconGroupScale()));
    EXPECT_FALSE(v.welcomeTextMultiLine());
    EXPECT_EQ(v.welcomeTextWidth(), 0);
    EXPECT_EQ(v.welcomeTextY(), 0);
    EXPECT_EQ(v.butContainerWidth(), 0);
    EXPECT_EQ(v.butContainerX(), 0);
    EXPECT_EQ(v.butScollerHeight(), 0);
    EXPECT_EQ(v.theLineHeight(), 0);
}

INSTANTIATE_TEST_SUITE_P(Start, NotSetValues,
                         ::testing::Values(StageCase{"BeforeAnyResize", 0, 0, {}},
                                           StageCase{"FirstResizeSquare", 400, 400, {}}),
                         [](const ::testing::TestParamInfo<StageCase> &row) {
                             return std::string(row.param.name);
                         });

TEST(OrientationRule, SquareStageKeepsThePreviousOrientationWithNewScales)
{
    Constants::resetToStartValues();
    Values v;
    Values::stageResized(480, 320, &v);
    ASSERT_EQ(Constants::ORIENTATION, Constants::LANDSCAPE);
    // The scales follow the new size although the orientation stays, so the landscape formulas now
    // run with sx = 1. The average would be 640 / 800 = 0.8 for this stage, but it keeps its 1
    // because the call does not pass SharedAverage::Write.
    Values::stageResized(320, 320, &v);
    EXPECT_EQ(Constants::ORIENTATION, Constants::LANDSCAPE);
    EXPECT_NEAR(v.paddyScale(), 0.6, 1e-12);       // 0.6 sx with sx = 1
    EXPECT_EQ(v.instructTextFontSize(), 14);       // 22 sy with sy = 0.667
    EXPECT_DOUBLE_EQ(Constants::SCALE_Average, 1); // only the home screen writes it
    Values::stageResized(320, 480, &v);
    EXPECT_EQ(Constants::ORIENTATION, Constants::PORTRAIT);
    Constants::resetToStartValues();
}

TEST(OrientationRule, ScreenLaysOutAgainOnlyWhenTheOrientationChanged)
{
    Constants::resetToStartValues();
    // needsLayout() compares this string with the current orientation and updates it when they
    // differ, so each screen needs one of its own. It starts empty, which makes the first call
    // true. Doubling the size to 640 x 960 keeps portrait and gives false; 960 x 640 turns the
    // stage and gives true. A null values pointer is accepted by stageResized().
    QString laidOutFor;
    Values::stageResized(320, 480, nullptr);
    EXPECT_TRUE(Values::needsLayout(laidOutFor));
    Values::stageResized(640, 960, nullptr);
    EXPECT_FALSE(Values::needsLayout(laidOutFor));
    Values::stageResized(960, 640, nullptr);
    EXPECT_TRUE(Values::needsLayout(laidOutFor));
    EXPECT_EQ(laidOutFor, Constants::LANDSCAPE);
    Constants::resetToStartValues();
}

// The orientation is set here, so the 0 does not come from the unset case: the height works out as
// not-a-number and is turned into 0 on the way to int.
TEST(OrientationRule, UnsetBarHeightsGiveZeroScrollerHeightNotGarbage)
{
    Constants::resetToStartValues(); // the bar heights start as not-a-number
    Values v;
    Values::stageResized(320, 480, &v);
    EXPECT_EQ(v.butScollerHeight(), 0);
    Constants::resetToStartValues();
}

struct WholeCase {
    const char *name;
    double value;
    int expected;
};

class ToWhole : public ::testing::TestWithParam<WholeCase>
{
};

// Converting a double that does not fit an int is undefined in C++, so toWhole() has to deal with
// such values before the cast. Not-a-number and both infinities give 0, while finite values that
// are too large stop at the int limits. Negative values are cut toward zero: -3.7 gives -3 and not
// -4.
TEST_P(ToWhole, TruncatesTowardZeroAndStaysDefined)
{
    EXPECT_EQ(Values::toWhole(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ToWhole,
    ::testing::Values(WholeCase{"Positive", 25.6, 25}, WholeCase{"Negative", -3.7, -3},
                      WholeCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), 0},
                      WholeCase{"PlusInfinity", std::numeric_limits<double>::infinity(), 0},
                      WholeCase{"MinusInfinity", -std::numeric_limits<double>::infinity(), 0},
                      WholeCase{"Huge", 1e12, std::numeric_limits<int>::max()},
                      WholeCase{"HugeNegative", -1e12, std::numeric_limits<int>::min()}),
    [](const ::testing::TestParamInfo<WholeCase> &row) { return std::string(row.param.name); });

} // namespace
