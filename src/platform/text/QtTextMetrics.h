#pragma once

#include "platform/text/TextMetrics.h"

namespace platform {

// Text laid out by Qt's rich-text engine (QTextDocument): HTML subset, blanks kept as typed,
// sizes in pixels whatever the screen's resolution, and no outside resource ever loaded.
class QtTextMetrics : public TextMetrics
{
public:
    std::unique_ptr<LaidOutText> layout(const TextRequest &request) const override;
};

} // namespace platform
