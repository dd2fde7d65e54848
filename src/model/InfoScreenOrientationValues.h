#pragma once

#include "model/HomeScreenOrientationValues.h"

// Layout values of the help screen: in landscape the help text stands on the notepad in the left
// half and the buttons fill a column on the right from top to bottom; in portrait the text stands
// above and the buttons fill a band 208 sy high at the bottom.
class InfoScreenOrientationValues : public HomeScreenOrientationValues
{
public:
    int butGroupX() const;
    int butContainerY() const;
    int butWidth() const;
    int availableButHeight() const;
    int availableButHeightForIndividualButHeightCalculation() const;
    // The y of button `index` of `count` in the column.
    int butY(int count, int index) const;
    int infoTextFontSize() const;
    int textScrollerX() const;
    int textScrollerY() const;
    int scrollerHeight() const;
    // The notepad's lower edge, from its own origin at `frameY`, for the buttons' available height.
    int notePadBottom(double availableHeight, double frameY) const;
    double paddyScale() const override;

private:
    double W() const { return theStage.fullScreenWidth; }
    double H() const { return theStage.fullScreenHeight; }
};
