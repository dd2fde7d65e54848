#pragma once

#include "model/HomeScreenOrientationValues.h"

// Layout values of the assignments screen: the home's, and the size of the connection graphic.
// While the orientation is not set the getters answer as the home's do.
class AssignmentsOrientationValues : public HomeScreenOrientationValues
{
public:
    // Shown width or height of the connection graphic for its unscaled one.
    double connectIconSize(double size) const;
    double connectedGraphicScale() const;
    // Top of the graphic of height h, above the action bar's height from the bottom.
    int connectedGraphicY(double h) const;
    int infoTextFontSize() const;
};
