#pragma once

#include "model/HomeScreenOrientationValues.h"

// Layout values of the chart menu: in landscape the notepad with the intro fills the left half
// and the rows scroll in the right half; in portrait the intro stands at the top, the rows below.
class GraphMenuOrientationValues : public HomeScreenOrientationValues
{
public:
    // paddyScale (the notepad's scale) is the base's.
    int questionLabelX() const;
    int questionLabelY() const;
    int butWidth() const;
    int titleWidth() const;
    // The rows' x, given the notepad's right edge.
    int buttonsX(double frameRight) const;
    int vGroupY() const;
    int scrollerHeight() const;

private:
    double W() const { return theStage.fullScreenWidth; }
    double H() const { return theStage.fullScreenHeight; }
};
