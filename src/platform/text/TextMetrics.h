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

// A single line of text laid out once and cut into lines from the front, each line taken from
// that one layout. Every question is about the rest of the text from character `from` on (from
// never goes back) as that rest would be laid out on its own by the metric's layout().
class TextRun
{
public:
    virtual ~TextRun() = default;

    // The whole text's size, as laid out on its own.
    virtual QSizeF size() const = 0;
    // As LaidOutText::charIndexAt on the rest: an index counted from `from`, or -1.
    virtual int charIndexAt(qsizetype from, QPointF point) const = 0;
    // Whether the rest's own width is above `width`.
    virtual bool widerThan(qsizetype from, double width) const = 0;
    // Characters [from, from + length) as layout() would lay that text out on its own, or null
    // where they cannot be taken from the run (the caller lays them out itself). Lines are taken
    // in order, each after the one before.
    virtual std::shared_ptr<const LaidOutText> line(qsizetype from, qsizetype length) const = 0;
};

// Measures and lays out text. One metric is active for the whole process (layouts that keep
// static state reach it through active()); tests swap it with ScopedTextMetrics.
class TextMetrics
{
public:
    virtual ~TextMetrics() = default;

    // Layouts are immutable and may be shared between fields.
    virtual std::shared_ptr<const LaidOutText> layout(const TextRequest &request) const = 0;
    // The characters layout(request) would show, as its plainText(), without laying out where
    // the metric can tell them otherwise.
    virtual QString plainText(const TextRequest &request) const;
    // A run for cutting the single-line text of `request` into lines; null where the metric has
    // none for it (the caller cuts with layouts of its own). `laidOut` is the request's layout
    // where the caller holds one and gives it up: the run may cut that very layout.
    virtual std::unique_ptr<TextRun> run(const TextRequest &request,
                                         std::shared_ptr<const LaidOutText> laidOut) const;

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
