/*
 * Scales the notepad by the horizontal factor, 0.55 in landscape and 1.09 in portrait.
 */
#include "model/BoardsMenuOrientationValues.h"

double BoardsMenuOrientationValues::paddyScale() const
{
    return pickReal(0.55 * scaleFactorX, 1.09 * scaleFactorX);
}
