/*
 * Computes the help screen's positions and sizes from the stage size, the scale factors and the
 * action bar's height. Each getter hands a landscape and a portrait value, in that order, to a
 * pick function of the base. Getters build on one another: availableButHeight feeds butContainerY
 * and butY, and textScrollerY feeds scrollerHeight.
 */
#include "model/InfoScreenOrientationValues.h"

#include "model/Constants.h"

#include <algorithm>

namespace {

double bar()
{
    return Constants::ACTION_BAR_HEIGHT;
}

} // namespace

int InfoScreenOrientationValues::butGroupX() const
{
    return pickWhole(180 * scaleFactorX, 5 * scaleFactorX);
}

int InfoScreenOrientationValues::butContainerY() const
{
    // In portrait the container starts exactly the buttons' height above the foot, so the two
    // getters must change together.
    return pickWhole(14 * scaleFactorY, H() - bar() - availableButHeight());
}

int InfoScreenOrientationValues::butWidth() const
{
    return pickWhole(136 * scaleFactorX, W() - 10 * scaleFactorX);
}

int InfoScreenOrientationValues::availableButHeight() const
{
    return pickWhole(H() - bar(), 52 * 4 * scaleFactorY);
}

int InfoScreenOrientationValues::availableButHeightForIndividualButHeightCalculation() const
{
    return pickWhole(H() - bar() - 20 * scaleFactorY, availableButHeight());
}

int InfoScreenOrientationValues::butY(int count, int index) const
{
    // At least 1, so a count of 0 never divides by zero; as a double it keeps the fraction of each
    // step. In portrait with scaleFactorY 1, three buttons and index 2 give 208 / 3 * 2 = 138.67,
    // so 138.
    const double n = std::max(count, 1);
    return pickWhole(availableButHeightForIndividualButHeightCalculation() / n * index,
                     availableButHeight() / n * index);
}

int InfoScreenOrientationValues::infoTextFontSize() const
{
    return pickWhole(12 * scaleFactorAverage, 12 * scaleFactorAverage);
}

int InfoScreenOrientationValues::textScrollerX() const
{
    return pickWhole(5 * scaleFactorX, 5 * scaleFactorX);
}

int InfoScreenOrientationValues::textScrollerY() const
{
    return pickWhole(60 * scaleFactorY, 40 * scaleFactorY);
}

int InfoScreenOrientationValues::scrollerHeight() const
{
    // Subtracting textScrollerY puts the landscape scroller's lower edge 20 scaled units above the
    // foot, wherever its top stands.
    return pickWhole(H() - bar() - textScrollerY() - 20 * scaleFactorY, (H() - bar()) / 2.5);
}

int InfoScreenOrientationValues::notePadBottom(double availableHeight, double frameY) const
{
    // Landscape uses neither argument.
    return pickWhole(H() - bar() - 10 * scaleFactorY,
                     H() - bar() + 10 * scaleFactorY - frameY - availableHeight);
}

double InfoScreenOrientationValues::paddyScale() const
{
    return pickReal(0.6 * scaleFactorX, 1.09 * scaleFactorX);
}
