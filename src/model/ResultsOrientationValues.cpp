/*
 * Computes the results screen's layout from the stage size and from the heights and positions that
 * callers measure and pass in. Landscape values mostly work with half the width, portrait values
 * with all of it.
 */
#include "model/ResultsOrientationValues.h"

#include "model/Constants.h"

int ResultsOrientationValues::resultsFXGWidth() const
{
    return pickWhole(W() / 2, W());
}

int ResultsOrientationValues::resultsFXGX() const
{
    return pickWhole(W() / 2, 0);
}

int ResultsOrientationValues::resultsFXGY(double artHeight) const
{
    // Centres the art, in landscape within the height less the bar, in portrait within the full
    // height. With height 800, bar 50 and art 300 high, y is 225 or 250.
    return pickWhole((H() - Constants::ACTION_BAR_HEIGHT) / 2 - artHeight / 2, H() / 2 - artHeight / 2);
}

int ResultsOrientationValues::topVGroup(double artY) const
{
    // Art that starts above -10 would pull the messages off the top, so they get a fixed y
    // instead: at scale 1, artY -20 gives 5 and artY -10 gives 0.
    const double portrait = artY < -10 ? 5 * scaleFactorX : artY + 10 * scaleFactorX;
    return pickWhole(H() - Constants::ACTION_BAR_HEIGHT - 310 * scaleFactorY, portrait);
}

int ResultsOrientationValues::mainVGroup() const
{
    return pickWhole(W() / 2, 0);
}

int ResultsOrientationValues::mainVGroupY(double h1, double h2, double h3) const
{
    // Landscape leaves h1 out of the stack, as mainVGroupHeight does. With height 800, scale 1 and
    // heights 100, 200 and 100, y is 230 in landscape and 200 in portrait.
    return pickWhole(H() / 2 - (h2 + h3) / 2 - 20 * scaleFactorY, H() / 2 - (h1 + h2 + h3) / 2);
}

int ResultsOrientationValues::mainVGroupHeight(double h1, double h2, double h3) const
{
    return pickWhole(h2 + h3, h1 + h2 + h3);
}

int ResultsOrientationValues::butsVGroupX() const
{
    return pickWhole(10 * scaleFactorX, 0);
}

int ResultsOrientationValues::butsVGroupWidth() const
{
    return pickWhole(W() / 2, W());
}

int ResultsOrientationValues::topMiddleVGroupWidth() const
{
    return pickWhole(W() / 2, W());
}

int ResultsOrientationValues::faceBookTwitterWidthHeight() const
{
    return pickWhole(36 * scaleFactorX, 70 * scaleFactorX);
}

bool ResultsOrientationValues::resultsReflectVisible() const
{
    return isLandscape();
}
