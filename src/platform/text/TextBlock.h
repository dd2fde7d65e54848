#pragma once

#include "platform/text/TextMetrics.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class QPainter;

namespace platform {

// A text field as a value: content (HTML or plain) in a format, laid out by the active metric,
// with a 2-pixel gutter on every side. Single-line fields size themselves to their text from the
// left edge; a multi-line field has the width it is given and wraps inside its gutters. An empty
// field is still one line high. Copies share their layout.
class TextBlock
{
public:
    static constexpr double GUTTER = 2;

    TextBlock() = default;
    explicit TextBlock(const TextFormat &format);

    void setHtml(const QString &html);
    void setText(const QString &plain);
    void setFormat(const TextFormat &format);
    // A field `width` wide whose lines wrap at width − 4; 0 or below returns to a single line.
    void setMultiline(double width);
    // Switches automatic sizing off and fixes the field's width; nullopt switches it on again.
    void setFixedWidth(std::optional<double> width);

    // The content as it was set, HTML or plain.
    const QString &content() const { return _request.content; }
    bool isHtml() const { return _request.html; }
    const TextFormat &format() const { return _request.format; }
    // The characters shown, blanks and no-break spaces kept, breaks as '\n'.
    QString text() const;
    int length() const { return int(text().size()); }

    // The text's own measures, without gutters.
    double textWidth() const;
    double textHeight() const;
    // The field's measures, gutters included.
    double width() const;
    double height() const;
    QSizeF size() const { return {width(), height()}; }

    // A run for cutting the field's single line of text into lines (null where the active
    // metric has none); the field gives its layout up to it.
    std::unique_ptr<TextRun> cut();
    // Set the content with the layout the active metric would make for it, already made (a line
    // of a run).
    void setText(const QString &plain, std::shared_ptr<const LaidOutText> laidOut);
    void setHtml(const QString &html, std::shared_ptr<const LaidOutText> laidOut);

    // Index of the character under `point` (field coordinates), −1 in the gutter or outside.
    int charIndexAt(QPointF point) const;

    // Draws the field with its top-left corner at `topLeft`.
    void paint(QPainter *painter, QPointF topLeft = {}) const;

private:
    const LaidOutText &laidOut() const;

    TextRequest _request;
    std::optional<double> _fixedWidth;
    double _multilineWidth = 0;
    mutable std::shared_ptr<const LaidOutText> _layout;
    // The characters of the content, read once per content: they do not depend on the format or
    // the width, and reading them from markup without a layout takes a parse.
    mutable std::optional<QString> _plain;
};

} // namespace platform
