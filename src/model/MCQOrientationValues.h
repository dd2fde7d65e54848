#pragma once

#include "model/HomeScreenOrientationValues.h"

// Layout values of the quiz and review screens. Every getter gives its landscape or portrait value
// by Constants::ORIENTATION, truncated to a whole number, or 0 while the orientation is not set.
class MCQOrientationValues : public HomeScreenOrientationValues
{
public:
    int availableButHeight() const;
    int availableButHeightForIndividualButHeightCalculation() const;
    // y of an answer button standing in `slot` (0 at the top) of `count`.
    int butY(int count, int slot) const;
    int butContainerY() const;
    int butGroupX() const;
    int butWidth() const;
    int notePadBottom(int available, int frameY) const;
    int textScrollerX() const;
    int textScrollerY() const;
    int scrollerHeight() const;
    int bodyTextFontSize() const;
    int qNumberTextFontSize() const;
    int questionNumberY() const;
    int mathsAnswerWidth() const;
    int mathMLQuestionWidth() const;
    // Kept with the others; neither screen reads them.
    int butTextSize() const;
    int mathWidth() const;
    int questionNumberX(int x) const;

private:
    double W() const { return theStage.fullScreenWidth; }
    double H() const { return theStage.fullScreenHeight; }
};
