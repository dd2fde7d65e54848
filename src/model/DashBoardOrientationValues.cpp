/*
 * Derives the form screens' positions and sizes from the screen size, the action bar's height and
 * the scale factors, giving the landscape value first and the portrait value second to the base's
 * pick functions. Nothing is stored here; each call computes its result anew. In landscape
 * textScrollerY() also feeds scrollerHeight(), so moving the text down shortens its scroller by
 * the same amount.
 */
#include "model/DashBoardOrientationValues.h"

#include "model/Constants.h"

double DashBoardOrientationValues::paddyScale() const
{
    return pickReal(0.6 * scaleFactorX, 1.09 * scaleFactorX);
}

double DashBoardOrientationValues::infoTextFontSize() const
{
    return pickReal(12 * scaleFactorAverage, 12 * scaleFactorAverage);
}

int DashBoardOrientationValues::notePadBottom() const
{
    const double bar = Constants::ACTION_BAR_HEIGHT;
    // On a height of 800 with a bar of 50 and scale 1 the edge is 740 in landscape and 702 in
    // portrait.
    return pickWhole(H() - bar - 10 * scaleFactorY, H() - bar - 48 * scaleFactorY);
}

int DashBoardOrientationValues::textFieldWidth() const
{
    return pickWhole(136 * scaleFactorX, W() - 20 * scaleFactorX);
}

int DashBoardOrientationValues::butWidth() const
{
    return pickWhole(136 * scaleFactorX, W() - 10 * scaleFactorX);
}

int DashBoardOrientationValues::registerButWidth() const
{
    return pickWhole(166 * scaleFactorX, W() - 10 * scaleFactorX);
}

int DashBoardOrientationValues::componentsGroupY(int) const
{
    return pickWhole(40 * scaleFactorY, 220 * scaleFactorY);
}

double DashBoardOrientationValues::connectIconSize(double size) const
{
    // At scale 1 a graphic of 350 units is shown at 70 in landscape and at 50 in portrait.
    return pickReal(size / 5 * Constants::SCALE_Average, size / 7 * Constants::SCALE_Average);
}

bool DashBoardOrientationValues::connectedVisibility() const
{
    return isLandscape();
}

int DashBoardOrientationValues::textScrollerY() const
{
    return pickWhole(60 * scaleFactorY, 40 * scaleFactorY);
}

int DashBoardOrientationValues::scrollerHeight() const
{
    const double bar = Constants::ACTION_BAR_HEIGHT;
    // With height 800, bar 50 and scale 1, landscape gives 800 - 50 - 60 - 20 = 670 and portrait
    // gives 750 / 2.5 = 300.
    return pickWhole(H() - bar - textScrollerY() - 20 * scaleFactorY, (H() - bar) / 2.5);
}

int DashBoardOrientationValues::registerScrollerHeight() const
{
    return pickWhole(H() - Constants::ACTION_BAR_HEIGHT - 30 * scaleFactorY, 250 * scaleFactorY);
}

double DashBoardOrientationValues::textFieldHeight() const
{
    return pickReal(30 * Constants::SCALE_Average, 30 * Constants::SCALE_Average);
}

double DashBoardOrientationValues::textFieldGap() const
{
    return pickReal(5 * Constants::SCALE_Average, 5 * Constants::SCALE_Average);
}
