/*
 * Keeps one field's text request and lays it out only when something measures, hit-tests or paints
 * it. Changes to content, format or wrap width drop the cached layout, so the next use asks the
 * active TextMetrics again. The box is the text plus a GUTTER on each side, unless a fixed or
 * multiline width replaces its width.
 */
#include "platform/text/TextBlock.h"

#include <QPainter>

namespace platform {

TextBlock::TextBlock(const TextFormat &format)
{
    _request.format = format;
}

void TextBlock::setHtml(const QString &html)
{
    _request.content = html;
    _request.html = true;
    _layout.reset();
    _plain.reset();
}

void TextBlock::setText(const QString &plain)
{
    _request.content = plain;
    _request.html = false;
    _layout.reset();
    _plain.reset();
}

void TextBlock::setFormat(const TextFormat &format)
{
    _request.format = format;
    _layout.reset();
}

void TextBlock::setMultiline(double width)
{
    _multilineWidth = width > 0 ? width : 0;
    // Lines wrap between the gutters. A box narrower than both still gets 1, since 0 is the value
    // for a field that is not multiline.
    _request.wrapWidth = _multilineWidth > 0 ? std::max(1.0, _multilineWidth - 2 * GUTTER) : 0;
    _layout.reset();
}

void TextBlock::setFixedWidth(std::optional<double> width)
{
    // The layout stays valid: this width changes the box and its clip, not the wrapping.
    _fixedWidth = width;
}

const LaidOutText &TextBlock::laidOut() const
{
    // Laid out on first use: the metric active then is the one this field keeps.
    if (!_layout)
        _layout = TextMetrics::active().layout(_request);
    // Callers must not hold this reference across cut() or a setter that resets the layout.
    return *_layout;
}

QString TextBlock::text() const
{
    if (_layout)
        return _layout->plainText();
    if (!_plain)
        _plain = TextMetrics::active().plainText(_request);
    return *_plain;
}

std::unique_ptr<TextRun> TextBlock::cut()
{
    // The layout is moved out, so measuring this block afterwards lays it out again.
    return TextMetrics::active().run(_request, std::move(_layout));
}

void TextBlock::setText(const QString &plain, std::shared_ptr<const LaidOutText> laidOut)
{
    // Must come first, because it resets _layout. A null laidOut just means layout on first use.
    setText(plain);
    _layout = std::move(laidOut);
}

void TextBlock::setHtml(const QString &html, std::shared_ptr<const LaidOutText> laidOut)
{
    setHtml(html);
    _layout = std::move(laidOut);
}

double TextBlock::textWidth() const
{
    return laidOut().size().width();
}

double TextBlock::textHeight() const
{
    return laidOut().size().height();
}

double TextBlock::width() const
{
    if (_fixedWidth)
        return *_fixedWidth;
    if (_multilineWidth > 0)
        return _multilineWidth;
    return textWidth() + 2 * GUTTER;
}

double TextBlock::height() const
{
    return textHeight() + 2 * GUTTER;
}

int TextBlock::charIndexAt(QPointF point) const
{
    // Right and bottom edges are exclusive, and text cut off by a fixed width cannot be hit.
    if (point.x() < GUTTER || point.y() < GUTTER || point.x() >= width() - GUTTER ||
        point.y() >= height() - GUTTER)
        return -1;
    return laidOut().charIndexAt(point - QPointF(GUTTER, GUTTER));
}

void TextBlock::paint(QPainter *painter, QPointF topLeft) const
{
    painter->save();
    // A field shows nothing outside its own box, as a fixed-width field clips its text.
    painter->setClipRect(QRectF(topLeft, size()), Qt::IntersectClip);
    laidOut().paint(painter, topLeft + QPointF(GUTTER, GUTTER));
    painter->restore();
}

} // namespace platform
