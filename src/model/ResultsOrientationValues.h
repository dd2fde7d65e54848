#pragma once

#include "model/HomeScreenOrientationValues.h"

// Layout values of the results screen: in landscape the board with the score fills the right half
// and the messages and buttons the left; in portrait the board spans the screen.
class ResultsOrientationValues : public HomeScreenOrientationValues
{
public:
    int resultsFXGWidth() const;
    int resultsFXGX() const;
    int resultsFXGY(double artHeight) const;
    // The message group's y, given the board art's y.
    int topVGroup(double artY) const;
    int mainVGroup() const;
    int mainVGroupY(double h1, double h2, double h3) const;
    int mainVGroupHeight(double h1, double h2, double h3) const;
    int butsVGroupX() const;
    int butsVGroupWidth() const;
    int topMiddleVGroupWidth() const;
    int faceBookTwitterWidthHeight() const;
    bool resultsReflectVisible() const;

private:
    double W() const { return theStage.fullScreenWidth; }
    double H() const { return theStage.fullScreenHeight; }
};
