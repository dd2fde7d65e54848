#pragma once

#include "platform/text/TextMetrics.h"

namespace platform {

// A metric with round numbers for layout tests: every character, whatever its face, weight or
// slant, is `charWidthFactor` × size wide (0.6 by default) and every line `lineHeightFactor` ×
// size high (1.2 by default). HTML is reduced to its characters as Qt's engine reads them.
// Wrapping breaks after the last blank that fits; a word longer than the line is cut; blanks where
// a line wraps do not count in its width (blanks elsewhere do, as in Qt's engine). Painting draws each
// character in its own cell.
class FixedTextMetrics : public TextMetrics
{
public:
    explicit FixedTextMetrics(double charWidthFactor = 0.6, double lineHeightFactor = 1.2);
    std::shared_ptr<const LaidOutText> layout(const TextRequest &request) const override;

private:
    double _charWidthFactor;
    double _lineHeightFactor;
};

} // namespace platform
