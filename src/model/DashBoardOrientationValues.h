#pragma once

#include "model/HomeScreenOrientationValues.h"

// Layout values shared by the three form screens (login, registration, class code). In landscape
// the notepad is half the width plus a little and carries the text on the left, with the fields
// and the button to its right; in portrait the notepad spans the width and the fields stand below
// the text, the button at the foot. Every getter gives its zero value while the orientation is not
// set.
class DashBoardOrientationValues : public HomeScreenOrientationValues
{
public:
    double paddyScale() const override;

    // Text size of the information texts and of the fields.
    double infoTextFontSize() const;
    // Lower edge of the notepad.
    int notePadBottom() const;
    int textFieldWidth() const;
    // Width of the login and class-code buttons.
    int butWidth() const;
    int registerButWidth() const;
    // Top of the login and class-code field group; the argument is not used by either orientation.
    int componentsGroupY(int y) const;
    // Width and height of the connection graphic for its unscaled size.
    double connectIconSize(double size) const;
    // The registration screen shows the graphic in landscape only.
    bool connectedVisibility() const;
    int textScrollerY() const;
    int scrollerHeight() const;
    int registerScrollerHeight() const;
    // Height of every field and of the role bar.
    double textFieldHeight() const;
    // Gap above the second field of the login and class-code screens.
    double textFieldGap() const;

private:
    double W() const { return theStage.fullScreenWidth; }
    double H() const { return theStage.fullScreenHeight; }
};
