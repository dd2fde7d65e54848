/*
 * Turns content, format and width settings into a laid-out TextBlock. The setters here store their
 * value and call relayout(), which configures the block afresh and then lets the widget or piece
 * form react through textChanged(). Size, hit-test and paint calls read the block, so they show
 * the result of the last relayout().
 */
#include "platform/display/TextField.h"

#include <QPainter>

#include <cmath>

namespace platform {

namespace {

const char *alignName(Qt::Alignment align)
{
    if (align & Qt::AlignHCenter)
        return "center";
    if (align & Qt::AlignRight)
        return "right";
    if (align & Qt::AlignJustify)
        return "justify";
    // Left alignment, or no horizontal flag, gives null, which the callers take as "no aligned
    // wrapper needed".
    return nullptr;
}

QString plainAsHtml(const QString &plain)
{
    // Escaping must come first: done after the replacement, it would turn the inserted break tags
    // into visible text.
    QString html = plain.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    return html;
}

} // namespace

QString alignedContent(const QString &content, bool html, Qt::Alignment align)
{
    const char *name = alignName(align);
    if (!name)
        return content;
    return QStringLiteral("<div align=\"%1\">").arg(QLatin1String(name)) +
           (html ? content : plainAsHtml(content)) + QStringLiteral("</div>");
}

TextForm::~TextForm() = default;

void TextForm::setHtmlText(const QString &html)
{
    _content = html;
    _html = true;
    relayout();
}

void TextForm::setText(const QString &plain)
{
    _content = plain;
    _html = false;
    relayout();
}

QString TextForm::text() const
{
    return _block.text();
}

void TextForm::setFormat(const TextFieldFormat &format)
{
    _format = format;
    relayout();
}

void TextForm::setWordWrap(bool on)
{
    _wordWrap = on;
    relayout();
}

void TextForm::setFieldWidth(double width)
{
    // Not-a-number, infinity and negative widths become 0, which still counts as a width being
    // set, unlike after clearFieldWidth().
    _fieldWidth = std::isfinite(width) ? std::max(0.0, width) : 0.0;
    relayout();
}

void TextForm::clearFieldWidth()
{
    _fieldWidth.reset();
    relayout();
}

void TextForm::relayout()
{
    TextFormat f;
    f.font = _format.font;
    // An unusable size falls back to 12 for layout only; format() still returns what was given.
    f.size = std::isfinite(_format.size) && _format.size > 0 ? _format.size : 12;
    f.bold = _format.bold;
    f.color = _format.color;
    _block.setFormat(f);
    // Alignment other than left is a paragraph attribute of the markup.
    if (alignName(_format.align)) {
        _block.setHtml(alignedContent(_content, _html, _format.align));
    } else if (_html) {
        _block.setHtml(_content);
    } else {
        _block.setText(_content);
    }
    // Width 200 with wrapping gives multiline 200 and no fixed width; without wrapping it gives
    // multiline 0 and fixed width 200. With no width set, the block gets 0 and no fixed width.
    const bool wraps = _wordWrap && _fieldWidth && *_fieldWidth > 0;
    _block.setMultiline(wraps ? *_fieldWidth : 0);
    _block.setFixedWidth(!wraps && _fieldWidth ? _fieldWidth : std::nullopt);
    // The same string counts as new content when it switches between plain and HTML, since its
    // shown text can differ.
    const bool newContent = _content != _shownContent || _html != _shownHtml;
    _shownContent = _content;
    _shownHtml = _html;
    textChanged(newContent);
}

double TextForm::textWidth() const
{
    return _block.textWidth();
}

double TextForm::textHeight() const
{
    return _block.textHeight();
}

double TextForm::fieldWidth() const
{
    return _block.width();
}

double TextForm::fieldHeight() const
{
    return _block.height();
}

int TextForm::charIndexAtPoint(double x, double y) const
{
    return _block.charIndexAt(QPointF(x, y));
}

void TextForm::paintText(QPainter &painter) const
{
    _block.paint(&painter);
}

TextField::TextField(QWidget *parent) : Sprite(parent)
{
    // The first layout runs here because textChanged() is still pure virtual while TextForm's own
    // constructor runs.
    relayout();
}

TextField::~TextField() = default;

void TextField::textChanged(bool newContent)
{
    // What is shown changes only with the content: a new format or width leaves the name as it is
    // (and naming lays the text out, which a new width would do again anyway).
    if (newContent)
        setAccessibleName(text());
    contentChanged();
}

TextPiece::TextPiece(Sprite *holder) : Piece(holder)
{
    relayout();
}

TextPiece::TextPiece(PieceGroup *holder) : Piece(holder)
{
    relayout();
}

} // namespace platform
