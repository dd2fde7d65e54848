#pragma once

#include "model/HomeScreenOrientationValues.h"

// Layout values of the past-papers screen: only the notepad scale differs from the home screen's.
class BoardsMenuOrientationValues : public HomeScreenOrientationValues
{
public:
    double paddyScale() const override;
};
