/*
 * Checks the layout numbers of the quiz and results screens without opening a window. Each table
 * row names a screen size, a value to read and the whole number expected. valuesFor resets the
 * shared constants, builds a fresh values object and applies the size to it, and the row's getter
 * then reads one result. The reset matters because the constants are static and would otherwise
 * carry over from one row to the next.
 */
#include "model/Constants.h"
#include "model/MCQOrientationValues.h"
#include "model/ResultsOrientationValues.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Supplies the last part of each test's name from its row. GoogleTest accepts only letters, digits
// and underscores here, and names must be unique within a table.
template <class T> std::string caseName(const ::testing::TestParamInfo<T> &row)
{
    return row.param.name;
}

template <class Values> Values valuesFor(double w, double h)
{
    // The reset has to come before the bar height is set, or it could undo it, and both come
    // before the resize so that it works from known constants.
    Constants::resetToStartValues();
    Constants::ACTION_BAR_HEIGHT = 48;
    Values v;
    HomeScreenOrientationValues::stageResized(w, h, &v);
    // Set by hand after the resize. Every size in the tables has sides adding up to 800, so the
    // factor is 1 and the expected values are unscaled.
    v.scaleFactorAverage = (w + h) / 800;
    return v;
}

struct McqCase {
    const char *name;
    double w;
    double h;
    // Takes a pointer to member for a value without arguments, or a lambda where arguments are
    // needed. A fractional result is cut to a whole number on its way through the int return type.
    std::function<int(const MCQOrientationValues &)> getter;
    int expected;
};

class McqValues : public ::testing::TestWithParam<McqCase>
{
};

TEST_P(McqValues, FollowTheOrientationAndTruncate)
{
    const McqCase &c = GetParam();
    EXPECT_EQ(c.getter(valuesFor<MCQOrientationValues>(c.w, c.h)), c.expected);
}

using M = MCQOrientationValues;
// The same two sides are used both ways round, 320 by 480 and 480 by 320, so differences between
// paired rows come from orientation alone. The slot passed to butY counts from 0: of four buttons,
// 2 is the third and 3 the last. The square row expects a width of 0 from a fresh object.
INSTANTIATE_TEST_SUITE_P(
    Table, McqValues,
    ::testing::Values(
        McqCase{"portraitAvailable", 320, 480, &M::availableButHeight, 144},
        McqCase{"portraitIndividual", 320, 480, &M::availableButHeightForIndividualButHeightCalculation, 154},
        McqCase{"portraitThirdSlot", 320, 480, [](const M &v) { return v.butY(4, 2); }, 77},
        McqCase{"portraitContainerY", 320, 480, &M::butContainerY, 278},
        McqCase{"portraitButWidth", 320, 480, &M::butWidth, 310},
        McqCase{"portraitScroller", 320, 480, &M::scrollerHeight, 227},
        McqCase{"portraitNotepad", 320, 480, [](const M &v) { return v.notePadBottom(144, 8); }, 283},
        McqCase{"landscapeAvailable", 480, 320, &M::availableButHeight, 272},
        McqCase{"landscapeIndividual", 480, 320, &M::availableButHeightForIndividualButHeightCalculation,
                258},
        McqCase{"landscapeLastSlot", 480, 320, [](const M &v) { return v.butY(4, 3); }, 194},
        McqCase{"landscapeContainerY", 480, 320, &M::butContainerY, 9},
        McqCase{"landscapeGroupX", 480, 320, &M::butGroupX, 270},
        McqCase{"landscapeScrollerY", 480, 320, &M::textScrollerY, 43},
        McqCase{"landscapeScroller", 480, 320, &M::scrollerHeight, 215},
        McqCase{"landscapeNotepad", 480, 320, [](const M &v) { return v.notePadBottom(272, 8); }, 276},
        McqCase{"landscapeMathAnswer", 480, 320, &M::mathsAnswerWidth, 195},
        McqCase{"squareFirstIsUnset", 400, 400, &M::butWidth, 0}),
    caseName<McqCase>);

struct ResultsCase {
    const char *name;
    double w;
    double h;
    std::function<int(const ResultsOrientationValues &)> getter;
    int expected;
};

class ResultsValues : public ::testing::TestWithParam<ResultsCase>
{
};

TEST_P(ResultsValues, FollowTheOrientation)
{
    const ResultsCase &c = GetParam();
    EXPECT_EQ(c.getter(valuesFor<ResultsOrientationValues>(c.w, c.h)), c.expected);
}

using R = ResultsOrientationValues;
// The art is expected to fill the width in portrait (320) and half of it in landscape (240).
// mainVGroupY gets the same arguments in both orientations, so 96 against 180 shows the effect of
// turning. The reflection's flag is converted to int to fit the shared getter type.
INSTANTIATE_TEST_SUITE_P(
    Table, ResultsValues,
    ::testing::Values(
        ResultsCase{"landscapeArtWidth", 480, 320, &R::resultsFXGWidth, 240},
        ResultsCase{"portraitArtWidth", 320, 480, &R::resultsFXGWidth, 320},
        ResultsCase{"landscapeArtY", 480, 320, [](const R &v) { return v.resultsFXGY(200); }, 36},
        ResultsCase{"portraitArtY", 320, 480, [](const R &v) { return v.resultsFXGY(300); }, 90},
        ResultsCase{"portraitTopHighArt", 320, 480, [](const R &v) { return v.topVGroup(-11); }, 5},
        ResultsCase{"portraitTopLowArt", 320, 480, [](const R &v) { return v.topVGroup(90); }, 100},
        ResultsCase{"landscapeTop", 480, 320, [](const R &v) { return v.topVGroup(36); }, 65},
        ResultsCase{"landscapeScoreY", 480, 320, [](const R &v) { return v.mainVGroupY(20, 30, 70); }, 96},
        ResultsCase{"portraitScoreY", 320, 480, [](const R &v) { return v.mainVGroupY(20, 30, 70); }, 180},
        ResultsCase{"portraitShare", 320, 480, &R::faceBookTwitterWidthHeight, 70},
        ResultsCase{"landscapeReflect", 480, 320, [](const R &v) { return int(v.resultsReflectVisible()); },
                    1},
        ResultsCase{"portraitReflect", 320, 480, [](const R &v) { return int(v.resultsReflectVisible()); },
                    0}),
    caseName<ResultsCase>);

} // namespace
