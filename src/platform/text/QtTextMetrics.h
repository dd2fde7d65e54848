#pragma once

#include "platform/text/TextMetrics.h"

#include <QString>

#include <unordered_map>

namespace platform {

// Text laid out by Qt's text engine: HTML subset, blanks kept as typed, sizes in pixels whatever
// the screen's resolution, and no outside resource ever loaded. Plain text and inline markup
// (bold, italic, bare font tags, line breaks, character references) go straight to QTextLayout
// with one font per format; other markup goes through QTextDocument, which lays the simple forms
// out exactly the same way. Recent layouts are kept and handed out again for the same request
// (formulas repeat small fields); clearCache() drops them and the fonts, for example after fonts
// are registered.
class QtTextMetrics : public TextMetrics
{
public:
    enum class Engine {
        // QTextLayout where the content allows it, QTextDocument otherwise.
        Fastest,
        // QTextDocument for everything (the reference the direct layout is checked against).
        Document,
    };

    explicit QtTextMetrics(Engine engine = Engine::Fastest) : _engine(engine) {}

    std::shared_ptr<const LaidOutText> layout(const TextRequest &request) const override;
    QString plainText(const TextRequest &request) const override;
    // A run for plain text or inline markup in one style, of characters that shape alike
    // wherever a line starts (no controls, no right-to-left or joining scripts).
    std::unique_ptr<TextRun> run(const TextRequest &request,
                                 std::shared_ptr<const LaidOutText> laidOut) const override;
    void clearCache() const;

private:
    struct RequestHash {
        std::size_t operator()(const TextRequest &request) const;
    };
    struct SameRequest {
        bool operator()(const TextRequest &a, const TextRequest &b) const;
    };

    // Enough for a page of a thousand labels, each laid out again as its button settles.
    static constexpr std::size_t CACHE_LIMIT = 2048;
    Engine _engine;
    using Cache =
        std::unordered_map<TextRequest, std::shared_ptr<const LaidOutText>, RequestHash, SameRequest>;
    mutable Cache _cache;
    // Direct layouts by what they lay out (characters, styled runs, format, width), so that
    // markup and plain text that come to the same characters share one layout.
    mutable Cache _shaped;
};

// The family to ask Qt's font database for when `family` is wanted. A family the system has is
// asked for as it is. One it lacks but whose first substitute (QFont::insertSubstitution) it has
// is asked for by that substitute: Qt comes to that same face, but only after a failed match and
// a fontconfig search for fallbacks of the missing name, again at every new size. Anything else is
// left to Qt as it is. Looked-up names are kept until clearCache().
QString installedFamily(const QString &family);

} // namespace platform
