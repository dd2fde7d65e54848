/*
 * Computes the layout of the options page from the stage size and the scale factors. For the art
 * it first derives a scale, the wanted width divided by the unscaled width, and then multiplies
 * both unscaled sides by it, which keeps the proportions. The plane's y in turn depends on its
 * scaled height, so a change to an art constant carries through to the position.
 */
#include "model/OptionsMenuOrientationValues.h"

#include "model/Constants.h"

namespace {
// Unscaled sizes of the options-page art.
constexpr double BACKGROUND_WIDTH = 320.768;
constexpr double BACKGROUND_HEIGHT = 482.15;
constexpr double PLANE_WIDTH = 353.75;
constexpr double PLANE_HEIGHT = 188.75;
} // namespace

int OptionsMenuOrientationValues::optionsFontSize() const
{
    return pickWhole(12 * scaleFactorAverage, 16 * scaleFactorAverage);
}

int OptionsMenuOrientationValues::optionsInstructFontSize() const
{
    // The landscape size follows the vertical scale, the portrait size the horizontal one.
    return pickWhole(24 * scaleFactorY, 16 * scaleFactorX);
}

int OptionsMenuOrientationValues::buttonsX() const
{
    // Landscape starts the buttons at the middle, beside the background's half; portrait starts
    // them at the left edge.
    return pickWhole(theStage.fullScreenWidth / 2, 0);
}

int OptionsMenuOrientationValues::tierTextWidth() const
{
    const double w = theStage.fullScreenWidth;
    return pickWhole(w / 2 - 10 * scaleFactorX, w - 10 * scaleFactorX);
}

double OptionsMenuOrientationValues::startButX() const
{
    return pickReal(theStage.fullScreenWidth / 2 + 5 * scaleFactorX, 5 * scaleFactorX);
}

int OptionsMenuOrientationValues::startButContainerY(double buttonHeight) const
{
    // The y at which the button would stand flush on the foot; each orientation then lifts it by
    // its own margin. With height 1000, bar 50, button 60 and scale 1, bottom is 890 and the
    // results are 866 and 885.
    const double bottom = theStage.fullScreenHeight - Constants::ACTION_BAR_HEIGHT - buttonHeight;
    return pickWhole(bottom - 24 * scaleFactorAverage, bottom - 5 * scaleFactorAverage);
}

int OptionsMenuOrientationValues::optionsVGroupY() const
{
    return pickWhole(30 * scaleFactorY, 80 * scaleFactorY);
}

bool OptionsMenuOrientationValues::optionsBackgroundVisibility() const
{
    return isPortrait();
}

QString OptionsMenuOrientationValues::instructText(int fontSize) const
{
    // The size goes into the tag as given; no scale factor is applied here.
    return QStringLiteral("<font face='marker' size='") + QString::number(fontSize) +
           QStringLiteral(
               "'><b>In order to tailor the questions to your exact specification please select from "
               "the following criteria:</b> </font>");
}

double OptionsMenuOrientationValues::optionsBackgroundScale() const
{
    // Portrait: the page's full width; landscape: the left half.
    return pickReal(theStage.fullScreenWidth / 2 / BACKGROUND_WIDTH,
                    theStage.fullScreenWidth / BACKGROUND_WIDTH);
}

double OptionsMenuOrientationValues::optionsBackgroundWidth() const
{
    return BACKGROUND_WIDTH * optionsBackgroundScale();
}

double OptionsMenuOrientationValues::optionsBackgroundHeight() const
{
    // Uses the scale taken from the width, so the height is not fitted to the stage. A stage
    // 641.536 wide gives scale 1 and height 482.15 in landscape, scale 2 and height 964.3 in
    // portrait.
    return BACKGROUND_HEIGHT * optionsBackgroundScale();
}

double OptionsMenuOrientationValues::optionsBackgroundScalePlane() const
{
    // The plane spans the full width in both orientations: a stage 707.5 wide gives scale 2 and a
    // plane 377.5 high.
    return pickReal(theStage.fullScreenWidth / PLANE_WIDTH, theStage.fullScreenWidth / PLANE_WIDTH);
}

double OptionsMenuOrientationValues::optionsBackgroundWidthPlane() const
{
    return PLANE_WIDTH * optionsBackgroundScalePlane();
}

double OptionsMenuOrientationValues::optionsBackgroundHeightPlane() const
{
    return PLANE_HEIGHT * optionsBackgroundScalePlane();
}

double OptionsMenuOrientationValues::optionsBackgroundXPlane() const
{
    return pickReal(0, 0);
}

double OptionsMenuOrientationValues::optionsBackgroundYPlane() const
{
    // Subtracting the scaled height sets the plane's lower edge on the foot of the area left by
    // the bar: with height 1000, bar 50 and a plane 377.5 high, y is 572.5.
    return pickReal(theStage.fullScreenHeight - Constants::ACTION_BAR_HEIGHT - optionsBackgroundHeightPlane(),
                    theStage.fullScreenHeight - Constants::ACTION_BAR_HEIGHT -
                        optionsBackgroundHeightPlane());
}
