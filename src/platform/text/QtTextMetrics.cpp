#include "platform/text/QtTextMetrics.h"

#include "platform/text/HtmlFontSizes.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace platform {

namespace {

// Markup comes from outside: images and style sheets it names are never fetched or read.
class SealedDocument : public QTextDocument
{
protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

// A 72-dpi layout device makes a point size equal to a pixel size, so measures do not depend on
// the screen. (The font engine still rounds the pixel size to a whole number.)
QPaintDevice *layoutDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return &device;
}

QString preWrapped(const QString &html)
{
    return QStringLiteral("<html><body style=\"white-space:pre-wrap\">") + html +
           QStringLiteral("</body></html>");
}

QString rawToPlain(QString raw)
{
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    raw.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return raw;
}

void fill(QTextDocument &doc, const TextRequest &request)
{
    doc.setUndoRedoEnabled(false);
    doc.setDocumentMargin(0);
    doc.documentLayout()->setPaintDevice(layoutDevice());
    const double size = request.format.size > 0 ? request.format.size : 1;
    QFont font(request.format.font);
    font.setPointSizeF(size);
    font.setBold(request.format.bold);
    font.setItalic(request.format.italic);
    doc.setDefaultFont(font);
    // pre-wrap keeps runs of blanks as typed, as the original text fields did.
    if (request.html)
        doc.setHtml(preWrapped(pixelFontSizes(request.content, size)));
    else
        doc.setPlainText(request.content);
    doc.setTextWidth(request.wrapWidth > 0 ? request.wrapWidth : -1);
}

class QtLaidOutText : public LaidOutText
{
public:
    explicit QtLaidOutText(const TextRequest &request) : _color(request.format.color)
    {
        fill(_doc, request);
        // The widest line's own width: without the cursor's room that the document adds, and
        // not the wrap width when lines wrap short of it.
        qreal widest = 0;
        for (QTextBlock b = _doc.begin(); b.isValid(); b = b.next()) {
            const QTextLayout *l = b.layout();
            for (int i = 0; i < l->lineCount(); ++i)
                widest = std::max(widest, l->lineAt(i).naturalTextWidth());
        }
        _size = QSizeF(widest, _doc.size().height());
    }

    QString plainText() const override { return rawToPlain(_doc.toRawText()); }
    QSizeF size() const override { return _size; }

    int charIndexAt(QPointF point) const override
    {
        for (QTextBlock b = _doc.begin(); b.isValid(); b = b.next()) {
            const QTextLayout *l = b.layout();
            const QPointF blockTop = l->position();
            for (int i = 0; i < l->lineCount(); ++i) {
                const QTextLine line = l->lineAt(i);
                const QRectF box(blockTop + QPointF(line.x(), line.y()),
                                 QSizeF(line.naturalTextWidth(), line.height()));
                if (!box.contains(point))
                    continue;
                int pos = line.xToCursor(point.x() - blockTop.x(), QTextLine::CursorOnCharacter);
                pos = std::clamp(pos, line.textStart(), line.textStart() + line.textLength() - 1);
                return b.position() + pos;
            }
        }
        return -1;
    }

    void paint(QPainter *painter, QPointF topLeft) const override
    {
        painter->save();
        painter->translate(topLeft);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, _color);
        _doc.documentLayout()->draw(painter, context);
        painter->restore();
    }

private:
    SealedDocument _doc;
    QColor _color;
    QSizeF _size;
};

} // namespace

std::shared_ptr<const LaidOutText> QtTextMetrics::layout(const TextRequest &request) const
{
    const TextFormat &f = request.format;
    const QString key = QString::number(request.html) + QLatin1Char('|') + f.font + QLatin1Char('|') +
                        QString::number(f.size, 'g', 17) + QLatin1Char('|') + QString::number(f.bold) +
                        QString::number(f.italic) + QLatin1Char('|') + f.color.name(QColor::HexArgb) +
                        QLatin1Char('|') + QString::number(request.wrapWidth, 'g', 17) + QLatin1Char('|') +
                        request.content;
    if (const auto found = _cache.find(key); found != _cache.end())
        return found->second;
    if (_cache.size() >= CACHE_LIMIT)
        _cache.clear();
    auto laidOut = std::make_shared<const QtLaidOutText>(request);
    _cache.emplace(key, laidOut);
    return laidOut;
}

QString plainTextOfHtml(const QString &html)
{
    SealedDocument doc;
    doc.setUndoRedoEnabled(false);
    doc.setHtml(preWrapped(html));
    return rawToPlain(doc.toRawText());
}

} // namespace platform
