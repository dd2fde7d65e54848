#pragma once

#include "platform/text/TextFormat.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;

namespace platform {

// What a text layout is asked for: content (HTML or plain), format and an optional wrap width.
struct TextRequest {
    QString content;
    bool html = false;
    TextFormat format;
    // Lines wrap at this text width when it is above 0; otherwise lines break only where the
    // content breaks them.
    double wrapWidth = 0;
};

// A laid-out run of text. Coordinates are relative to the top-left of the text itself, without
// any gutter.
class LaidOutText
{
public:
    virtual ~LaidOutText() = default;

    // The characters shown: blanks and no-break spaces kept, every line or paragraph break as '\n'.
    virtual QString plainText() const = 0;
    virtual QSizeF size() const = 0;
    // Index into plainText() of the character whose box holds `point`, or -1 where there is none.
    virtual int charIndexAt(QPointF point) const = 0;
    virtual void paint(QPainter *painter, QPointF topLeft) const = 0;
};

// Measures and lays out text. One metric is active for the whole process (layouts that keep
// static state reach it through active()); tests swap it with ScopedTextMetrics.
class TextMetrics
{
public:
    virtual ~TextMetrics() = default;

    // Layouts are immutable and may be shared between fields.
    virtual std::shared_ptr<const LaidOutText> layout(const TextRequest &request) const = 0;

    // The metric in use: Qt's text engine unless another one was set.
    static const TextMetrics &active();
    // Makes `metrics` the active metric; nullptr returns to Qt's. Returns the previous one.
    static std::shared_ptr<const TextMetrics> setActive(std::shared_ptr<const TextMetrics> metrics);
};

// Makes a metric active for one scope (a test), then restores the one before it.
class ScopedTextMetrics
{
public:
    explicit ScopedTextMetrics(std::shared_ptr<const TextMetrics> metrics);
    ~ScopedTextMetrics();
    ScopedTextMetrics(const ScopedTextMetrics &) = delete;
    ScopedTextMetrics &operator=(const ScopedTextMetrics &) = delete;

private:
    std::shared_ptr<const TextMetrics> _previous;
};

// The characters of an HTML text as a text field shows them (same rules as plainText()).
QString plainTextOfHtml(const QString &html);

} // namespace platform
