/*
 * Checks the sizes and positions that the assignments screen derives from the orientation. The
 * parameterised test writes orientation, scale and action-bar height to Constants, gives the
 * values object its stage and factors, and compares the results with the table. Constants belong
 * to the whole process, so the fixture resets them after each case. The last test covers an
 * orientation that is not set.
 */
#include "model/AssignmentsOrientationValues.h"
#include "model/Constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct ValuesCase {
    const char *name;
    const char *orientation;
    double width;
    double height;
    double iconOfSeventy; // connectIconSize(70) at SCALE_Average 1.5
    double graphicScale;
    int graphicY; // connectedGraphicY(40) with a 48-pixel action bar, truncated
    int fontSize;
};

class AssignmentsValues : public ::testing::TestWithParam<ValuesCase>
{
protected:
    void TearDown() override { Constants::resetToStartValues(); }
};

TEST_P(AssignmentsValues, FollowTheOrientation)
{
    const ValuesCase &c = GetParam();
    Constants::ORIENTATION = QString::fromLatin1(c.orientation);
    Constants::SCALE_Average = 1.5;
    Constants::ACTION_BAR_HEIGHT = 48;
    AssignmentsOrientationValues values;
    values.theStage = {c.width, c.height};
    values.scaleFactorY = c.height / 480;
    // Both stages give (1024 + 768) / 800 = 2.24, and the table expects the same font size for
    // both.
    values.scaleFactorAverage = (c.width + c.height) / 800;
    EXPECT_DOUBLE_EQ(values.connectIconSize(70), c.iconOfSeventy);
    EXPECT_DOUBLE_EQ(values.connectedGraphicScale(), c.graphicScale);
    EXPECT_EQ(values.connectedGraphicY(40), c.graphicY);
    EXPECT_EQ(values.infoTextFontSize(), c.fontSize);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssignmentsValues,
    ::testing::Values(ValuesCase{"landscape", "Landscape", 1024, 768, 70.0 / 5 * 1.5, 0.3, 665, 26},
                      ValuesCase{"portrait", "Portrait", 768, 1024, 70.0 / 7 * 1.5, 1, 925, 26}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(AssignmentsValuesNotSet, GiveTheirZeroValues)
{
    Constants::ORIENTATION = Constants::NOT_SET;
    AssignmentsOrientationValues values;
    // NaN is unequal even to itself, so it has to be tested with isnan and not by comparison.
    EXPECT_TRUE(std::isnan(values.connectIconSize(70)));
    EXPECT_EQ(values.connectedGraphicY(40), 0);
    EXPECT_EQ(values.infoTextFontSize(), 0);
}

} // namespace
