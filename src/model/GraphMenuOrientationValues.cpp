/*
 * Places the chart menu's parts from the screen size, the action bar and the scale factors,
 * landscape value first and portrait second.
 */
#include "model/GraphMenuOrientationValues.h"

#include "model/Constants.h"

int GraphMenuOrientationValues::questionLabelX() const
{
    return pickWhole(10 * scaleFactorAverage, 10 * scaleFactorAverage);
}

int GraphMenuOrientationValues::questionLabelY() const
{
    return pickWhole(30 * scaleFactorAverage, 30 * scaleFactorAverage);
}

int GraphMenuOrientationValues::butWidth() const
{
    return pickWhole(72 * scaleFactorX, 145 * scaleFactorX);
}

int GraphMenuOrientationValues::titleWidth() const
{
    return pickWhole(W() - 250 * scaleFactorAverage, W() - 30 * scaleFactorAverage);
}

int GraphMenuOrientationValues::buttonsX(double frameRight) const
{
    // The notepad has to be laid out before this is asked in landscape: a right edge of 400 gives
    // 410 at scale 1, while portrait gives 10 whatever the edge.
    return pickWhole(frameRight + 10 * scaleFactorX, 10 * scaleFactorX);
}

int GraphMenuOrientationValues::vGroupY() const
{
    return pickWhole(15 * scaleFactorY, 150 * scaleFactorY);
}

int GraphMenuOrientationValues::scrollerHeight() const
{
    // The amounts exceed vGroupY() by 13 and 20 units, which keeps the rows' end above the action
    // bar; change both methods together.
    return pickWhole(H() - Constants::ACTION_BAR_HEIGHT - 28 * scaleFactorY,
                     H() - Constants::ACTION_BAR_HEIGHT - 170 * scaleFactorY);
}
