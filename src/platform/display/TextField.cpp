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
    return nullptr;
}

QString plainAsHtml(const QString &plain)
{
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

TextField::TextField(QWidget *parent) : Sprite(parent)
{
    relayout();
}

TextField::~TextField() = default;

void TextField::setHtmlText(const QString &html)
{
    _content = html;
    _html = true;
    relayout();
}

void TextField::setText(const QString &plain)
{
    _content = plain;
    _html = false;
    relayout();
}

QString TextField::text() const
{
    return _block.text();
}

void TextField::setFormat(const TextFieldFormat &format)
{
    _format = format;
    relayout();
}

void TextField::setWordWrap(bool on)
{
    _wordWrap = on;
    relayout();
}

void TextField::setFieldWidth(double width)
{
    _fieldWidth = std::isfinite(width) ? std::max(0.0, width) : 0.0;
    relayout();
}

void TextField::clearFieldWidth()
{
    _fieldWidth.reset();
    relayout();
}

void TextField::relayout()
{
    TextFormat f;
    f.font = _format.font;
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
    const bool wraps = _wordWrap && _fieldWidth && *_fieldWidth > 0;
    _block.setMultiline(wraps ? *_fieldWidth : 0);
    _block.setFixedWidth(!wraps && _fieldWidth ? _fieldWidth : std::nullopt);
    // What is shown changes only with the content: a new format or width leaves the name as it is
    // (and naming lays the text out, which a new width would do again anyway).
    if (_content != _namedContent || _html != _namedHtml) {
        _namedContent = _content;
        _namedHtml = _html;
        setAccessibleName(text());
    }
    contentChanged();
}

double TextField::textWidth() const
{
    return _block.textWidth();
}

double TextField::textHeight() const
{
    return _block.textHeight();
}

double TextField::fieldWidth() const
{
    return _block.width();
}

double TextField::fieldHeight() const
{
    return _block.height();
}

int TextField::charIndexAtPoint(double x, double y) const
{
    return _block.charIndexAt(QPointF(x, y));
}

QRectF TextField::contentBounds() const
{
    return QRectF(0, 0, fieldWidth(), fieldHeight());
}

void TextField::paintContent(QPainter &painter)
{
    _block.paint(&painter);
}

} // namespace platform
