/*
 * Works out the connection graphic's size and place and the info text's size, handing a landscape
 * and then a portrait candidate to the base's pick functions.
 */
#include "model/AssignmentsOrientationValues.h"

#include "model/Constants.h"

double AssignmentsOrientationValues::connectIconSize(double size) const
{
    return pickReal(size / 5 * Constants::SCALE_Average, size / 7 * Constants::SCALE_Average);
}

double AssignmentsOrientationValues::connectedGraphicScale() const
{
    return pickReal(0.3, 1);
}

int AssignmentsOrientationValues::connectedGraphicY(double h) const
{
    // On a height of 600 with a bar of 50 and h of 100 this is 450, so at scale 1 the top is 441
    // or 445.
    const double base = theStage.fullScreenHeight - Constants::ACTION_BAR_HEIGHT - h;
    return pickWhole(base - 9 * scaleFactorY, base - 5 * scaleFactorY);
}

int AssignmentsOrientationValues::infoTextFontSize() const
{
    return pickWhole(12 * scaleFactorAverage, 12 * scaleFactorAverage);
}
