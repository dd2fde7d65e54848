/*
 * Computes the positions and sizes of the quiz and review screens from the stage size, the scale
 * factors and the action bar's height. The answer buttons' layout is a chain: availableButHeight
 * sets the space, butContainerY places it and butY divides it among the buttons. A change to the
 * first therefore moves the other two.
 */
#include "model/MCQOrientationValues.h"

#include "model/Constants.h"

namespace {
double bar()
{
    return Constants::ACTION_BAR_HEIGHT;
}
} // namespace

int MCQOrientationValues::availableButHeight() const
{
    // Landscape gives the buttons the whole height under the bar, portrait a third of it.
    return pickWhole(H() - bar(), (H() - bar()) / 3);
}

int MCQOrientationValues::availableButHeightForIndividualButHeightCalculation() const
{
    return pickWhole(H() - bar() - 20 * scaleFactorY, availableButHeight() + 10 * scaleFactorY);
}

int MCQOrientationValues::butY(int count, int slot) const
{
    // No buttons means no step to compute, and the return keeps the divisions below from dividing
    // by zero.
    if (count <= 0)
        return 0;
    // The cast keeps the fraction of a step until the final truncation. In landscape with 290
    // available, four buttons, slot 3 and scaleFactorY 1, 72.5 * 3 + 1 gives 218; whole-number
    // division would give 217.
    return pickWhole(double(availableButHeightForIndividualButHeightCalculation()) / count * slot +
                         1 * scaleFactorY,
                     (availableButHeight() + 10 * scaleFactorY) / count * slot);
}

int MCQOrientationValues::butContainerY() const
{
    // The 10 scaled units taken off here are the ones butY adds to the portrait height, so the
    // column ends at the foot: with 600 under the bar and scale 1 it starts at 390 and is 210
    // high.
    return pickWhole(14 * scaleFactorY, H() - bar() - availableButHeight() - 10 * scaleFactorY);
}

int MCQOrientationValues::butGroupX() const
{
    return pickWhole(180 * scaleFactorX, 5 * scaleFactorX);
}

int MCQOrientationValues::butWidth() const
{
    return pickWhole(136 * scaleFactorX, W() - 10 * scaleFactorX);
}

int MCQOrientationValues::notePadBottom(int available, int frameY) const
{
    // Portrait subtracts frameY because the result counts from the notepad's own origin; landscape
    // ignores both arguments.
    return pickWhole(H() - bar() + 6 * scaleFactorY, H() - bar() + 3 * scaleFactorY - frameY - available);
}

int MCQOrientationValues::textScrollerX() const
{
    return pickWhole(7 * scaleFactorX, 7 * scaleFactorX);
}

int MCQOrientationValues::textScrollerY() const
{
    return pickWhole(65 * scaleFactorY, 45 * scaleFactorY);
}

int MCQOrientationValues::scrollerHeight() const
{
    // In landscape the height depends on textScrollerY, so moving the scroller's top leaves its
    // lower edge in place.
    return pickWhole(H() - bar() - textScrollerY() - 20 * scaleFactorY, (H() - bar()) / 1.9);
}

int MCQOrientationValues::bodyTextFontSize() const
{
    return pickWhole(16 * scaleFactorAverage, 16 * scaleFactorAverage);
}

int MCQOrientationValues::qNumberTextFontSize() const
{
    return pickWhole(14 * scaleFactorAverage, 14 * scaleFactorAverage);
}

int MCQOrientationValues::questionNumberY() const
{
    return pickWhole(10 * scaleFactorAverage, 10 * scaleFactorAverage);
}

int MCQOrientationValues::mathsAnswerWidth() const
{
    return pickWhole(130 * scaleFactorX, 320 * scaleFactorX);
}

int MCQOrientationValues::mathMLQuestionWidth() const
{
    return pickWhole(164 * scaleFactorX, 286 * scaleFactorX);
}

int MCQOrientationValues::butTextSize() const
{
    return pickWhole(14 * scaleFactorAverage, 14 * scaleFactorAverage);
}

int MCQOrientationValues::mathWidth() const
{
    return pickWhole(136, W() - 10);
}

int MCQOrientationValues::questionNumberX(int x) const
{
    return pickWhole(x - 22 * scaleFactorX, x - 36 * scaleFactorX);
}
