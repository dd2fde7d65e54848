#pragma once

#include <QString>

// The full-screen size of the stage, as the screens' resize steps read it.
struct StageSize {
    double fullScreenWidth = 0;
    double fullScreenHeight = 0;
};

// Scale factors of a stage against the 320 by 480 design.
struct ScaleFactors {
    double x = 1;
    double y = 1;
    double average = 1;
};

// The home screen's layout values and the base of every screen's layout-values class. Each getter
// gives its landscape or portrait value from Constants::ORIENTATION and the public fields, or its
// type's zero value while the orientation is not set. Nothing is cached.
class HomeScreenOrientationValues
{
public:
    HomeScreenOrientationValues() = default;
    virtual ~HomeScreenOrientationValues() = default;
    HomeScreenOrientationValues(const HomeScreenOrientationValues &) = default;
    HomeScreenOrientationValues &operator=(const HomeScreenOrientationValues &) = default;

    StageSize theStage;
    double scaleFactorX = 1;
    double scaleFactorY = 1;
    double scaleFactorAverage = 1;
    double instructTextHeight = 0;
    double welcomeTextHeight = 0;

    int welcomeTextFontSize() const;
    virtual double paddyScale() const;
    QString instructTextFont() const;
    int instructTextFontSize() const;
    int butTextFontSize() const;
    double buttonsTextFontSize() const;
    int instructTextWidth(int width) const;
    int padBottomY(int y) const;
    int instructTextX() const;
    int instructTextY() const;
    int butScrollerY() const;
    double iconGroupScale() const;
    bool welcomeTextMultiLine() const;
    int welcomeTextWidth() const;
    int welcomeTextY() const;
    int butContainerWidth() const;
    int butContainerX() const;
    int butScollerHeight() const;
    int theLineHeight() const;

    // --- The orientation rule shared by every screen's stage-resize step ---

    static ScaleFactors scaleFactorsFor(double width, double height);
    // Landscape when wider than high, portrait when higher than wide; a square stage keeps the
    // orientation it had ("NOT SET" if none).
    static void applyOrientationRule(double width, double height);
    // Which averages a resize step writes into Constants: only the home screen's writes
    // SCALE_Average; every other screen leaves it.
    enum class SharedAverage { Keep, Write };
    // One screen's resize step: computes the scale factors, writes SCALE_X and SCALE_Y (and
    // SCALE_Average when asked), copies them and the stage into `values` (when given) and applies
    // the orientation rule. Returns the factors.
    static ScaleFactors stageResized(double width, double height, HomeScreenOrientationValues *values,
                                     SharedAverage average = SharedAverage::Keep);
    // True when the shared orientation differs from the one a screen last laid itself out for;
    // remembers the new one in `laidOutFor`.
    static bool needsLayout(QString &laidOutFor);

    // A layout value converted to a whole number: truncated toward zero; not-a-number and
    // infinities give 0, values beyond the 32-bit range stop at its ends.
    static int toWhole(double value);

protected:
    static bool isLandscape();
    static bool isPortrait();
    // The landscape or portrait value of a whole-number getter (0 while not set).
    static int pickWhole(double landscape, double portrait);
    // The landscape or portrait value of a real getter (not-a-number while not set).
    static double pickReal(double landscape, double portrait);
};
