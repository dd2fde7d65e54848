/*
 * Checks the measures that the login and registration screens take from
 * DashBoardOrientationValues, on four screen sizes, before an orientation is known and after a
 * turn to a square stage. Each test hands a stage size to
 * HomeScreenOrientationValues::stageResized, which updates the values object, and then reads the
 * getters. The static fields of Constants feed the results, so they are set before the resize and
 * put back afterwards to keep the tests independent.
 */
#include "model/DashBoardOrientationValues.h"
#include "model/Constants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The width and height are the input; the other numbers are the expected results for that size.
struct Screen {
    const char *name;
    double w, h;
    double fontSize;
    int notePadBottom, fieldWidth, butWidth, registerButWidth, groupY;
    double iconFor100;
    bool graphicShown;
    int textScrollerY, scrollerHeight, registerScrollerHeight;
    double paddyScale, fieldHeight, fieldGap;
};

class DashBoardValues : public ::testing::TestWithParam<Screen>
{
protected:
    void SetUp() override
    {
        Constants::resetToStartValues();
        Constants::ACTION_BAR_HEIGHT = 48;
    }
    void TearDown() override { Constants::resetToStartValues(); }
};

TEST_P(DashBoardValues, FollowTheOrientationAndTruncate)
{
    const Screen &s = GetParam();
    // The home screen's resize has written the shared average, which the graphic and the field
    // heights read; the form screens' own resizes leave it.
    Constants::SCALE_Average = (s.w + s.h) / 800;
    DashBoardOrientationValues v;
    HomeScreenOrientationValues::stageResized(s.w, s.h, &v);
    EXPECT_DOUBLE_EQ(v.infoTextFontSize(), s.fontSize);
    EXPECT_EQ(v.notePadBottom(), s.notePadBottom);
    EXPECT_EQ(v.textFieldWidth(), s.fieldWidth);
    EXPECT_EQ(v.butWidth(), s.butWidth);
    EXPECT_EQ(v.registerButWidth(), s.registerButWidth);
    EXPECT_EQ(v.componentsGroupY(0), s.groupY);
    // Two very different arguments must give the same position: the argument has no effect on
    // these screens.
    EXPECT_EQ(v.componentsGroupY(999), s.groupY);
    EXPECT_DOUBLE_EQ(v.connectIconSize(100), s.iconFor100);
    EXPECT_EQ(v.connectedVisibility(), s.graphicShown);
    EXPECT_EQ(v.textScrollerY(), s.textScrollerY);
    EXPECT_EQ(v.scrollerHeight(), s.scrollerHeight);
    EXPECT_EQ(v.registerScrollerHeight(), s.registerScrollerHeight);
    EXPECT_DOUBLE_EQ(v.paddyScale(), s.paddyScale);
    EXPECT_DOUBLE_EQ(v.textFieldHeight(), s.fieldHeight);
    EXPECT_DOUBLE_EQ(v.textFieldGap(), s.fieldGap);
}

// The tablet rows carry the shared average, (768 + 1024) / 800 = 2.24, in fonts, icons, field
// heights and gaps. The last factor of paddyScale follows the width instead: 768 / 320 = 2.4 and
// 1024 / 320 = 3.2.
INSTANTIATE_TEST_SUITE_P(
    DashBoardOrientationValues, DashBoardValues,
    ::testing::Values(Screen{"portrait320x480", 320, 480, 12, 384, 300, 310, 310, 220, 100.0 / 7, false, 40,
                             172, 250, 1.09, 30, 5},
                      Screen{"landscape480x320", 480, 320, 12, 265, 204, 204, 249, 26, 20, true, 40, 218, 252,
                             0.6 * 1.5, 30, 5},
                      Screen{"tablet768x1024", 768, 1024, 12 * 2.24, 873, 720, 744, 744, 469,
                             100.0 / 7 * 2.24, false, 85, 390, 533, 1.09 * 2.4, 30 * 2.24, 5 * 2.24},
                      Screen{"tablet1024x768", 1024, 768, 12 * 2.24, 704, 435, 435, 531, 64, 20 * 2.24, true,
                             96, 592, 672, 0.6 * 3.2, 30 * 2.24, 5 * 2.24}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(DashBoardOrientationValues, ZeroValuesBeforeTheOrientationIsSet)
{
    Constants::resetToStartValues();
    DashBoardOrientationValues v;
    // A square first stage leaves the orientation unset.
    HomeScreenOrientationValues::stageResized(400, 400, &v);
    // NaN equals nothing, itself included, so it needs isnan; the integer getters give 0 in the
    // same state.
    EXPECT_TRUE(std::isnan(v.infoTextFontSize()));
    EXPECT_TRUE(std::isnan(v.paddyScale()));
    EXPECT_TRUE(std::isnan(v.connectIconSize(100)));
    EXPECT_TRUE(std::isnan(v.textFieldHeight()));
    EXPECT_EQ(v.notePadBottom(), 0);
    EXPECT_EQ(v.textFieldWidth(), 0);
    EXPECT_EQ(v.scrollerHeight(), 0);
    EXPECT_EQ(v.registerScrollerHeight(), 0);
    EXPECT_FALSE(v.connectedVisibility());
}

TEST(DashBoardOrientationValues, ASquareTurnKeepsLandscapeWithTheNewScales)
{
    Constants::resetToStartValues();
    Constants::ACTION_BAR_HEIGHT = 48;
    DashBoardOrientationValues v;
    HomeScreenOrientationValues::stageResized(480, 320, &v);
    HomeScreenOrientationValues::stageResized(320, 320, &v);
    EXPECT_TRUE(v.connectedVisibility());
    // The width drops from 480 to 320, so the field shrinks from 204 to 136, while notePadBottom
    // stays at 265 because the height is 320 both times.
    EXPECT_EQ(v.textFieldWidth(), 136);
    EXPECT_EQ(v.notePadBottom(), 265);
    Constants::resetToStartValues();
}

} // namespace
