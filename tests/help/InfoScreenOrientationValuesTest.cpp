// The help screen's layout values in both orientations, worked out by hand from the 320 by 480
// design.
#include "model/InfoScreenOrientationValues.h"
#include "model/Constants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct ValuesRow {
    const char *name;
    double w, h;
    int butGroupX, butContainerY, butWidth, availableButHeight, availableForButtons;
    int butY_5_2; // button 2 of 5
    int infoTextFontSize, textScrollerX, textScrollerY, scrollerHeight;
    int notePadBottom; // for the available height and a frame at y 8
    double paddyScale;
};

class InfoValues : public ::testing::TestWithParam<ValuesRow>
{
protected:
    void TearDown() override { Constants::resetToStartValues(); }
};

TEST_P(InfoValues, ByOrientation)
{
    const ValuesRow &row = GetParam();
    Constants::ACTION_BAR_HEIGHT = 48;
    InfoScreenOrientationValues v;
    HomeScreenOrientationValues::stageResized(row.w, row.h, &v);
    v.scaleFactorAverage = (row.w + row.h) / 800;
    EXPECT_EQ(v.butGroupX(), row.butGroupX);
    EXPECT_EQ(v.butContainerY(), row.butContainerY);
    EXPECT_EQ(v.butWidth(), row.butWidth);
    EXPECT_EQ(v.availableButHeight(), row.availableButHeight);
    EXPECT_EQ(v.availableButHeightForIndividualButHeightCalculation(), row.availableForButtons);
    EXPECT_EQ(v.butY(5, 0), 0);
    EXPECT_EQ(v.butY(5, 2), row.butY_5_2);
    EXPECT_EQ(v.infoTextFontSize(), row.infoTextFontSize);
    EXPECT_EQ(v.textScrollerX(), row.textScrollerX);
    EXPECT_EQ(v.textScrollerY(), row.textScrollerY);
    EXPECT_EQ(v.scrollerHeight(), row.scrollerHeight);
    EXPECT_EQ(v.notePadBottom(v.availableButHeight(), 8), row.notePadBottom);
    EXPECT_DOUBLE_EQ(v.paddyScale(), row.paddyScale);
}

INSTANTIATE_TEST_SUITE_P(
    Help, InfoValues,
    ::testing::Values(
        // sx 1, sy 1: the buttons fill a band 208 high at the bottom.
        ValuesRow{"phonePortrait", 320, 480, 5, 224, 310, 208, 208, 83, 12, 5, 40, 172, 226, 1.09},
        // sx 1.5, sy 2/3: a column on the right from 14 sy down to the bar's height less 20 sy.
        ValuesRow{"phoneLandscape", 480, 320, 270, 9, 204, 272, 258, 103, 12, 7, 40, 218, 265, 0.9},
        // sx 2.4, sy 32/15, sa 2.24.
        ValuesRow{"tabletPortrait", 768, 1024, 12, 533, 744, 443, 443, 177, 26, 12, 85, 390, 546, 2.4 * 1.09},
        // sx 3.2, sy 1.6, sa 2.24.
        ValuesRow{"tabletLandscape", 1024, 768, 576, 22, 435, 720, 688, 275, 26, 16, 96, 592, 704,
                  3.2 * 0.6}),
    [](const ::testing::TestParamInfo<ValuesRow> &row) { return std::string(row.param.name); });

TEST(InfoValuesNotSet, EveryGetterIsZeroUntilTheFirstResize)
{
    Constants::resetToStartValues();
    InfoScreenOrientationValues v;
    EXPECT_EQ(v.butWidth(), 0);
    EXPECT_EQ(v.butY(4, 3), 0);
    EXPECT_EQ(v.notePadBottom(208, 8), 0);
    EXPECT_TRUE(std::isnan(v.paddyScale()));
}

} // namespace
