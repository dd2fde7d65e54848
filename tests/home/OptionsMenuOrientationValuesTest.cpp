/*
 * Checks the layout numbers of the options menu for two portrait stages and one landscape stage,
 * and the values given before there is an orientation. A stage size goes in through the static
 * stageResized(), which sets shared state in Constants, and the getters are then read from the
 * values object. Because that state outlives a test, it is reset around the cases that resize.
 */
#include "model/OptionsMenuOrientationValues.h"
#include "model/Constants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Screen {
    const char *name;
    double w, h;
    int fontSize, instructSize, buttonsX, tierWidth;
    double startX;
    int startY; // for a 47 x SCALE_Y button under a 48-pixel action bar
    int vGroupY;
    bool background;
};

class OptionsValues : public ::testing::TestWithParam<Screen>
{
protected:
    void SetUp() override
    {
        Constants::resetToStartValues();
        // Set after the reset, which would otherwise undo it; the start button and the bottom
        // plane are placed above this bar height.
        Constants::ACTION_BAR_HEIGHT = 48;
    }
    void TearDown() override { Constants::resetToStartValues(); }
};

TEST_P(OptionsValues, FollowTheOrientation)
{
    const Screen &s = GetParam();
    OptionsMenuOrientationValues v;
    HomeScreenOrientationValues::stageResized(s.w, s.h, &v,
                                              HomeScreenOrientationValues::SharedAverage::Write);
    EXPECT_EQ(v.optionsFontSize(), s.fontSize);
    EXPECT_EQ(v.optionsInstructFontSize(), s.instructSize);
    EXPECT_EQ(v.buttonsX(), s.buttonsX);
    EXPECT_EQ(v.tierTextWidth(), s.tierWidth);
    EXPECT_DOUBLE_EQ(v.startButX(), s.startX);
    EXPECT_EQ(v.startButContainerY(47 * v.scaleFactorY), s.startY);
    EXPECT_EQ(v.optionsVGroupY(), s.vGroupY);
    EXPECT_EQ(v.optionsBackgroundVisibility(), s.background);
    // The bottom plane spans the stage and stands on the action bar's level.
    EXPECT_NEAR(v.optionsBackgroundWidthPlane(), s.w, 1e-9);
    EXPECT_NEAR(v.optionsBackgroundYPlane() + v.optionsBackgroundHeightPlane(), s.h - 48, 1e-9);
}

// In these rows the start button stands 5 x-scales right of buttonsX: 240 + 5 * 1.5 = 247.5 in
// landscape, 0 + 5 * 2.4 = 12 on the tablet. The tier text is 10 x-scales narrower than its space:
// 240 - 15 = 225 and 768 - 24 = 744.
INSTANTIATE_TEST_SUITE_P(
    OptionsMenuOrientationValues, OptionsValues,
    ::testing::Values(Screen{"portrait320x480", 320, 480, 16, 16, 0, 310, 5, 380, 80, true},
                      Screen{"landscape480x320", 480, 320, 12, 16, 240, 225, 247.5, 216, 20, false},
                      Screen{"tablet768x1024", 768, 1024, 35, 38, 0, 744, 12, 864, 170, true}),
    [](const auto &row) { return std::string(row.param.name); });

// Whole numbers start at 0 and the flag at false, but the floating-point getters give
// not-a-number, which has to be tested with isnan because it equals nothing.
TEST(OptionsMenuOrientationValues, ZeroValuesBeforeTheOrientationIsSet)
{
    Constants::resetToStartValues();
    OptionsMenuOrientationValues v;
    EXPECT_EQ(v.optionsFontSize(), 0);
    EXPECT_EQ(v.buttonsX(), 0);
    EXPECT_EQ(v.startButContainerY(47), 0);
    EXPECT_TRUE(std::isnan(v.startButX()));
    EXPECT_TRUE(std::isnan(v.optionsBackgroundScale()));
    EXPECT_FALSE(v.optionsBackgroundVisibility());
}

TEST(OptionsMenuOrientationValues, InstructionText)
{
    OptionsMenuOrientationValues v;
    EXPECT_EQ(v.instructText(16), "<font face='marker' size='16'><b>In order to tailor the questions to your "
                                  "exact specification please "
                                  "select from the following criteria:</b> </font>");
}

} // namespace
