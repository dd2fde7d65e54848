/*
 * Computes the home screen's sizes and positions from the stage size, its scale factors and the
 * shared orientation. A resize goes through stageResized, which stores factors and stage and then
 * sets the orientation; the getters recalculate from that state on each call, so they must be read
 * after it. Text heights are not set by the resize step, yet butScrollerY, butScollerHeight and
 * welcomeTextY depend on them, so the caller has to fill those in first.
 */
#include "model/HomeScreenOrientationValues.h"

#include "model/Constants.h"

#include <cmath>
#include <limits>

int HomeScreenOrientationValues::toWhole(double value)
{
    // Must come first: not-a-number fails both range comparisons below and would reach the cast,
    // which is undefined for it.
    if (!std::isfinite(value))
        return 0;
    const double t = std::trunc(value);
    if (t >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

bool HomeScreenOrientationValues::isLandscape()
{
    return Constants::ORIENTATION == Constants::LANDSCAPE;
}

bool HomeScreenOrientationValues::isPortrait()
{
    return Constants::ORIENTATION == Constants::PORTRAIT;
}

// Both arguments are evaluated before the choice, whichever orientation is set, and the result is
// truncated, not rounded: 14.67 gives 14.
int HomeScreenOrientationValues::pickWhole(double landscape, double portrait)
{
    if (isLandscape())
        return toWhole(landscape);
    if (isPortrait())
        return toWhole(portrait);
    return 0;
}

double HomeScreenOrientationValues::pickReal(double landscape, double portrait)
{
    if (isLandscape())
        return landscape;
    if (isPortrait())
        return portrait;
    // Not-a-number spreads through later arithmetic and compares unequal even to itself, so
    // callers need std::isnan to detect an unset orientation.
    return std::numeric_limits<double>::quiet_NaN();
}

int HomeScreenOrientationValues::welcomeTextFontSize() const
{
    return pickWhole(21, 32);
}

double HomeScreenOrientationValues::paddyScale() const
{
    return pickReal(0.6 * scaleFactorX, 1.09 * scaleFactorX);
}

QString HomeScreenOrientationValues::instructTextFont() const
{
    if (isLandscape())
        return QStringLiteral("marker");
    if (isPortrait())
        return QStringLiteral("arial");
    return {};
}

int HomeScreenOrientationValues::instructTextFontSize() const
{
    return pickWhole(22 * scaleFactorY, 17 * scaleFactorX);
}

int HomeScreenOrientationValues::butTextFontSize() const
{
    return instructTextFontSize();
}

double HomeScreenOrientationValues::buttonsTextFontSize() const
{
    return pickReal(12 * scaleFactorAverage, 12 * scaleFactorAverage);
}

int HomeScreenOrientationValues::instructTextWidth(int width) const
{
    return pickWhole(width, theStage.fullScreenWidth - 10 * scaleFactorX);
}

int HomeScreenOrientationValues::padBottomY(int y) const
{
    return pickWhole(y - 14 * scaleFactorAverage, y - 14 * scaleFactorY);
}

int HomeScreenOrientationValues::instructTextX() const
{
    return pickWhole(10 * scaleFactorX, 5 * scaleFactorX);
}

int HomeScreenOrientationValues::instructTextY() const
{
    if (!isLandscape() && !isPortrait())
        return 0;
    // In portrait the line height is already truncated before the margin is added: a 320 by 480
    // stage gives 85 + 5 = 90.
    return pickWhole(160 * scaleFactorY, theLineHeight() + 5 * scaleFactorX);
}

int HomeScreenOrientationValues::butScrollerY() const
{
    if (!isLandscape() && !isPortrait())
        return 0;
    return pickWhole(theLineHeight() + 2 * scaleFactorAverage, instructTextY() + instructTextHeight);
}

double HomeScreenOrientationValues::iconGroupScale() const
{
    return pickReal(0.2 * scaleFactorX, 0.4 * scaleFactorX);
}

bool HomeScreenOrientationValues::welcomeTextMultiLine() const
{
    return isPortrait();
}

int HomeScreenOrientationValues::welcomeTextWidth() const
{
    return pickWhole(theStage.fullScreenWidth, 260 * scaleFactorX);
}

int HomeScreenOrientationValues::welcomeTextY() const
{
    if (!isLandscape())
        return 0;
    // Dividing by 2.0 keeps the half of an odd line height until the final truncation: 53 and a
    // text height of 20 give 26.5 - 10 = 16.5, so 16.
    return toWhole(theLineHeight() / 2.0 - welcomeTextHeight / 2);
}

int HomeScreenOrientationValues::butContainerWidth() const
{
    const double w = theStage.fullScreenWidth;
    // Landscape uses the right half of the stage, paired with butContainerX: at 480 wide with a
    // factor of 1.5 the width is 225 and x is 247, so the container ends at 472.
    return pickWhole(w / 2 - 10 * scaleFactorX, w - 10 * scaleFactorX);
}

int HomeScreenOrientationValues::butContainerX() const
{
    return pickWhole(theStage.fullScreenWidth / 2 + 5 * scaleFactorX, 5 * scaleFactorX);
}

int HomeScreenOrientationValues::butScollerHeight() const
{
    // Without this check an unset orientation would yield the stage height less the bars and
    // margin instead of 0, since butScrollerY is 0 then.
    if (!isLandscape() && !isPortrait())
        return 0;
    const double h = theStage.fullScreenHeight - Constants::ACTION_BAR_HEIGHT - Constants::TAB_HEIGHT -
                     butScrollerY() - 5 * scaleFactorY;
    return toWhole(h);
}

int HomeScreenOrientationValues::theLineHeight() const
{
    return pickWhole(80 * scaleFactorY, theStage.fullScreenHeight / 5.6);
}

ScaleFactors HomeScreenOrientationValues::scaleFactorsFor(double width, double height)
{
    return {width / 320, height / 480, (width + height) / 800};
}

void HomeScreenOrientationValues::applyOrientationRule(double width, double height)
{
    if (width > height)
        Constants::ORIENTATION = Constants::LANDSCAPE;
    else if (height > width)
        Constants::ORIENTATION = Constants::PORTRAIT;
}

ScaleFactors HomeScreenOrientationValues::stageResized(double width, double height,
                                                       HomeScreenOrientationValues *values,
                                                       SharedAverage average)
{
    const ScaleFactors f = scaleFactorsFor(width, height);
    Constants::SCALE_X = f.x;
    Constants::SCALE_Y = f.y;
    // Only the shared average is conditional; `values` receives its own average below either way.
    if (average == SharedAverage::Write)
        Constants::SCALE_Average = f.average;
    if (values) {
        values->theStage = {width, height};
        values->scaleFactorX = f.x;
        values->scaleFactorY = f.y;
        values->scaleFactorAverage = f.average;
    }
    applyOrientationRule(width, height);
    return f;
}

bool HomeScreenOrientationValues::needsLayout(QString &laidOutFor)
{
    // Compares orientation alone, so a resize that keeps the orientation returns false even though
    // the scale factors may have changed.
    if (laidOutFor == Constants::ORIENTATION)
        return false;
    laidOutFor = Constants::ORIENTATION;
    return true;
}
