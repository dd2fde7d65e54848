#pragma once

#include "platform/text/TextMetrics.h"

#include <QHash>

#include <unordered_map>

namespace platform {

// Text laid out by Qt's rich-text engine (QTextDocument): HTML subset, blanks kept as typed,
// sizes in pixels whatever the screen's resolution, and no outside resource ever loaded.
// Recent layouts are kept and handed out again for the same request (formulas repeat small
// fields); clearCache() drops them, for example after fonts are registered.
class QtTextMetrics : public TextMetrics
{
public:
    std::shared_ptr<const LaidOutText> layout(const TextRequest &request) const override;
    void clearCache() const { _cache.clear(); }

private:
    static constexpr std::size_t CACHE_LIMIT = 256;
    mutable std::unordered_map<QString, std::shared_ptr<const LaidOutText>> _cache;
};

} // namespace platform
