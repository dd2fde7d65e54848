/*
 * Keeps the process-wide active text metric in one shared pointer, filled on demand and swapped
 * for a scope by a guard object, and supplies the base metric's fallbacks for plain text and runs.
 */
#include "platform/text/TextMetrics.h"

#include "platform/text/QtTextMetrics.h"

namespace platform {

namespace {

std::shared_ptr<const TextMetrics> &current()
{
    static std::shared_ptr<const TextMetrics> metrics;
    return metrics;
}

} // namespace

QString TextMetrics::plainText(const TextRequest &request) const
{
    return layout(request)->plainText();
}

std::unique_ptr<TextRun> TextMetrics::run(const TextRequest &, std::shared_ptr<const LaidOutText>) const
{
    return nullptr;
}

const TextMetrics &TextMetrics::active()
{
    auto &metrics = current();
    // The slot is empty at first use and after setActive(nullptr). The returned reference lasts
    // only while the metric stays set or has another owner.
    if (!metrics)
        metrics = std::make_shared<QtTextMetrics>();
    return *metrics;
}

std::shared_ptr<const TextMetrics> TextMetrics::setActive(std::shared_ptr<const TextMetrics> metrics)
{
    auto previous = std::move(current());
    current() = std::move(metrics);
    return previous;
}

ScopedTextMetrics::ScopedTextMetrics(std::shared_ptr<const TextMetrics> metrics)
    : _previous(TextMetrics::setActive(std::move(metrics)))
{}

ScopedTextMetrics::~ScopedTextMetrics()
{
    TextMetrics::setActive(std::move(_previous));
}

} // namespace platform
