#pragma once

#include "platform/display/Shape.h"

// A horizontal dashed rule: a tile of one dash and one gap repeated from the origin.
class DashedLine : public platform::ShapePiece
{
public:
    explicit DashedLine(platform::Sprite *holder) : ShapePiece(holder) {}

    // Clears the shape and draws `length` of dashes `thickness` high.
    void drawDottedLine(double length = 320, double thickness = 4, quint32 colour = 0, double alpha = 1,
                        double dash = 14, double gap = 8);

    double length() const { return _length; }
    double thickness() const { return _thickness; }
    quint32 colour() const { return _colour; }
    double lineAlpha() const { return _lineAlpha; }
    double dash() const { return _dash; }
    double gap() const { return _gap; }

private:
    double _length = 0;
    double _thickness = 0;
    quint32 _colour = 0;
    double _lineAlpha = 1;
    double _dash = 0;
    double _gap = 0;
};
