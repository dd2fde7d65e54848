#include "platform/display/TextField.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

namespace platform {

namespace {

// A document that never fetches images, style sheets or anything else named in the markup.
class ClosedDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

} // namespace

TextField::TextField(QWidget *parent) : Sprite(parent), _doc(std::make_unique<ClosedDocument>())
{
    _doc->setDocumentMargin(0);
    _doc->setUndoRedoEnabled(false);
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
    QString shown = _doc->toPlainText();
    shown.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    shown.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return shown;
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
    QFont font(_format.font);
    font.setPixelSize(
        std::max(1, static_cast<int>(std::lround(std::isfinite(_format.size) ? _format.size : 12))));
    font.setBold(_format.bold);
    _doc->setDefaultFont(font);
    QTextOption option = _doc->defaultTextOption();
    option.setAlignment(_format.align);
    option.setWrapMode(_wordWrap && _fieldWidth ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                : QTextOption::NoWrap);
    _doc->setDefaultTextOption(option);
    // Blanks and no-break spaces are kept as typed, in HTML too.
    _doc->setDefaultStyleSheet(QStringLiteral("body, p, div, span { white-space: pre-wrap; }"));
    if (_html)
        _doc->setHtml(_content);
    else
        _doc->setPlainText(_content);
    if (_fieldWidth)
        _doc->setTextWidth(std::max(0.0, *_fieldWidth - 2 * GUTTER));
    else
        _doc->setTextWidth(-1);
    setAccessibleName(text());
    contentChanged();
}

double TextField::textWidth() const
{
    return _content.isEmpty() ? 0 : _doc->idealWidth();
}

double TextField::textHeight() const
{
    return _content.isEmpty() ? 0 : _doc->size().height();
}

double TextField::fieldWidth() const
{
    return _fieldWidth.value_or(textWidth() + 2 * GUTTER);
}

double TextField::fieldHeight() const
{
    return textHeight() + 2 * GUTTER;
}

int TextField::charIndexAtPoint(double x, double y) const
{
    const double tx = x - GUTTER;
    const double ty = y - GUTTER;
    if (tx < 0 || ty < 0 || tx >= _doc->size().width() || ty >= textHeight())
        return -1;
    int index = 0;
    for (QTextBlock block = _doc->begin(); block.isValid(); block = block.next()) {
        const QRectF blockRect = _doc->documentLayout()->blockBoundingRect(block);
        const QTextLayout *layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QRectF lineRect = line.rect().translated(blockRect.topLeft());
            if (ty < lineRect.top() || ty >= lineRect.bottom())
                continue;
            const double left = blockRect.left() + line.x();
            if (tx < left || tx >= left + line.naturalTextWidth())
                return -1;
            int pos = line.xToCursor(tx - blockRect.left(), QTextLine::CursorOnCharacter);
            if (pos >= line.textStart() + line.textLength())
                pos = line.textStart() + line.textLength() - 1;
            return index + pos;
        }
        index += block.length();
    }
    return -1;
}

QRectF TextField::contentBounds() const
{
    return QRectF(0, 0, fieldWidth(), fieldHeight());
}

void TextField::paintContent(QPainter &painter)
{
    painter.save();
    painter.translate(GUTTER, GUTTER);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, _format.color);
    _doc->documentLayout()->draw(&painter, context);
    painter.restore();
}

} // namespace platform
