#include "platform/text/QtTextMetrics.h"

#include "platform/text/HtmlFontSizes.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QHashFunctions>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <climits>
#include <optional>
#include <unordered_map>
#include <vector>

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

double layoutSize(const TextFormat &format)
{
    return format.size > 0 ? format.size : 1;
}

// Families already looked up by installedFamily(), dropped with the other caches.
QHash<QString, QString> &installedFamilies()
{
    static QHash<QString, QString> families;
    return families;
}

QFont formatFont(const TextFormat &format)
{
    QFont font(installedFamily(format.font));
    font.setPointSizeF(layoutSize(format));
    font.setBold(format.bold);
    font.setItalic(format.italic);
    return font;
}

// One font per format, resolved for the layout device: fonts share their engine once made, and a
// formula asks for the same few formats hundreds of times.
struct FontKey {
    QString family;
    double size;
    bool bold;
    bool italic;
    bool operator==(const FontKey &) const = default;
};

struct FontKeyHash {
    std::size_t operator()(const FontKey &k) const
    {
        return qHashMulti(0, k.family, k.size, k.bold, k.italic);
    }
};

std::unordered_map<FontKey, QFont, FontKeyHash> &fontCache()
{
    static std::unordered_map<FontKey, QFont, FontKeyHash> cache;
    return cache;
}

const QFont &layoutFont(const TextFormat &format, bool bold, bool italic)
{
    const FontKey key{format.font, layoutSize(format), bold, italic};
    auto &cache = fontCache();
    if (const auto found = cache.find(key); found != cache.end())
        return found->second;
    TextFormat f = format;
    f.bold = bold;
    f.italic = italic;
    return cache.emplace(key, QFont(formatFont(f), layoutDevice())).first->second;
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

// --- content simple enough for QTextLayout alone ---

// Characters and styled runs of one paragraph.
struct Run {
    int start;
    int length;
    bool bold;
    bool italic;
};

struct Paragraph {
    QString text;
    std::vector<Run> runs;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// Characters that the document treats in ways of its own (tabs, breaks, other controls) send the
// content to the document.
bool plainCharacter(QChar c)
{
    return c.unicode() >= 0x20 && c != QChar::ParagraphSeparator && c != QChar::LineSeparator &&
           c != QChar(0x7f) && c != QChar(0xfffc);
}

std::optional<std::vector<Paragraph>> plainParagraphs(const QString &text, const TextFormat &format)
{
    std::vector<Paragraph> paragraphs;
    qsizetype start = 0;
    while (true) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        Paragraph p;
        p.text = text.mid(start, end - start);
        for (QChar c : p.text)
            if (!plainCharacter(c))
                return std::nullopt;
        p.runs.push_back({0, int(p.text.size()), format.bold, format.italic});
        paragraphs.push_back(std::move(p));
        if (end >= text.size())
            break;
        start = end + 1;
    }
    return paragraphs;
}

// A character reference at `at` (on its '&'); the character, or nothing when it is not one of
// the plain forms.
std::optional<QChar> reference(const QString &html, qsizetype &at)
{
    const qsizetype semicolon = html.indexOf(QLatin1Char(';'), at);
    if (semicolon < 0 || semicolon - at > 10)
        return std::nullopt;
    const QStringView name = QStringView(html).mid(at + 1, semicolon - at - 1);
    std::optional<QChar> c;
    if (name == QLatin1String("amp"))
        c = QLatin1Char('&');
    else if (name == QLatin1String("lt"))
        c = QLatin1Char('<');
    else if (name == QLatin1String("gt"))
        c = QLatin1Char('>');
    else if (name == QLatin1String("quot"))
        c = QLatin1Char('"');
    else if (name == QLatin1String("nbsp"))
        c = QChar(0xA0);
    else if (name.size() >= 2 && name[0] == QLatin1Char('#')) {
        bool ok = false;
        const uint code = name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X')
                              ? name.mid(2).toUInt(&ok, 16)
                              : name.mid(1).toUInt(&ok, 10);
        if (ok && code >= 0x20 && code < 0xD800 && code != 0x7f)
            c = QChar(char16_t(code));
    }
    if (c)
        at = semicolon + 1;
    return c;
}

// Inline markup of the forms formulas and short labels use: text with character references,
// <b>, <strong>, <i>, <em>, a <font> without attributes and <br>. Anything else (attributes,
// other tags, comments, line ends in the source) is left to the document.
std::optional<std::vector<Paragraph>> inlineParagraphs(const QString &html, const TextFormat &format)
{
    enum Tag { Bold, Italic, Font };
    std::vector<Tag> open;
    int bold = 0;
    int italic = 0;
    Paragraph p;
    auto append = [&](QChar c) {
        const bool b = format.bold || bold > 0;
        const bool i = format.italic || italic > 0;
        if (!p.runs.empty() && p.runs.back().bold == b && p.runs.back().italic == i)
            ++p.runs.back().length;
        else
            p.runs.push_back({int(p.text.size()), 1, b, i});
        p.text.append(c);
    };
    p.text.reserve(html.size());
    qsizetype at = 0;
    while (at < html.size()) {
        const QChar c = html[at];
        // A stretch of plain characters goes in at once.
        qsizetype plainEnd = at;
        while (plainEnd < html.size() && html[plainEnd] != QLatin1Char('&') &&
               html[plainEnd] != QLatin1Char('<') && html[plainEnd] != QLatin1Char('>') &&
               plainCharacter(html[plainEnd]))
            ++plainEnd;
        if (plainEnd > at) {
            const bool b = format.bold || bold > 0;
            const bool i = format.italic || italic > 0;
            const qsizetype count = plainEnd - at;
            if (!p.runs.empty() && p.runs.back().bold == b && p.runs.back().italic == i)
                p.runs.back().length += int(count);
            else
                p.runs.push_back({int(p.text.size()), int(count), b, i});
            p.text.append(QStringView(html).mid(at, count));
            at = plainEnd;
            continue;
        }
        if (c == QLatin1Char('&')) {
            const auto decoded = reference(html, at);
            if (!decoded)
                return std::nullopt;
            append(*decoded);
            continue;
        }
        if (c == QLatin1Char('>'))
            return std::nullopt;
        if (c != QLatin1Char('<')) {
            if (!plainCharacter(c))
                return std::nullopt;
            append(c);
            ++at;
            continue;
        }
        const qsizetype close = html.indexOf(QLatin1Char('>'), at);
        if (close < 0)
            return std::nullopt;
        const QStringView tag = QStringView(html).mid(at + 1, close - at - 1);
        at = close + 1;
        if (tag == QLatin1String("br") || tag == QLatin1String("br/") || tag == QLatin1String("br /")) {
            append(QChar::LineSeparator);
            continue;
        }
        const bool closing = tag.startsWith(QLatin1Char('/'));
        const QStringView name = closing ? tag.mid(1) : tag;
        Tag kind;
        if (name == QLatin1String("b") || name == QLatin1String("strong"))
            kind = Bold;
        else if (name == QLatin1String("i") || name == QLatin1String("em"))
            kind = Italic;
        else if (name == QLatin1String("font"))
            kind = Font;
        else
            return std::nullopt;
        if (!closing) {
            open.push_back(kind);
        } else {
            // Only properly nested markup: the document mends the rest in ways of its own.
            if (open.empty() || open.back() != kind)
                return std::nullopt;
            open.pop_back();
        }
        const int step = closing ? -1 : 1;
        if (kind == Bold)
            bold += step;
        else if (kind == Italic)
            italic += step;
    }
    if (!open.empty())
        return std::nullopt;
    if (p.runs.empty())
        p.runs.push_back({0, 0, format.bold, format.italic});
    std::vector<Paragraph> paragraphs;
    paragraphs.push_back(std::move(p));
    return paragraphs;
}

// Index, within its paragraph, of the character under `point` (in the whole text's coordinates),
// or -1 where none of the paragraph's lines is.
int charIndexInParagraph(const QTextLayout &l, QPointF point)
{
    const QPointF blockTop = l.position();
    for (int i = 0; i < l.lineCount(); ++i) {
        const QTextLine line = l.lineAt(i);
        const QRectF box(blockTop + QPointF(line.x(), line.y()),
                         QSizeF(line.naturalTextWidth(), line.height()));
        if (!box.contains(point))
            continue;
        const int pos = line.xToCursor(point.x() - blockTop.x(), QTextLine::CursorOnCharacter);
        return std::clamp(pos, line.textStart(), line.textStart() + line.textLength() - 1);
    }
    return -1;
}

// The characters of laid-out paragraphs, as plainText() gives them.
QString plainOf(const std::vector<Paragraph> &paragraphs)
{
    QString text;
    for (const Paragraph &p : paragraphs) {
        if (&p != &paragraphs.front())
            text += QLatin1Char('\n');
        text += p.text;
    }
    return rawToPlain(std::move(text));
}

// Line width of a paragraph that does not wrap: the document's own "no width".
constexpr qreal UNBOUNDED_WIDTH = qreal(INT_MAX / 256) / 64;

// Lays paragraphs out line by line as the document's layout does for a left-aligned block:
// leading included, lines stacked from the top, paragraphs one under the other.
class LineLaidOutText : public LaidOutText
{
public:
    LineLaidOutText(const TextRequest &request, const std::vector<Paragraph> &paragraphs)
        : _color(request.format.color)
    {
        static const QTextOption documentOption = QTextDocument().defaultTextOption();
        QTextOption option = documentOption;
        if (request.wrapWidth <= 0)
            option.setWrapMode(QTextOption::ManualWrap);
        const qreal lineWidth = request.wrapWidth > 0 ? request.wrapWidth : UNBOUNDED_WIDTH;
        qreal y = 0;
        qreal widest = 0;
        int position = 0;
        _paragraphs.reserve(paragraphs.size());
        for (const Paragraph &p : paragraphs) {
            auto layout = std::make_unique<QTextLayout>(
                p.text, layoutFont(request.format, request.format.bold, request.format.italic),
                layoutDevice());
            QTextOption paragraphOption = option;
            paragraphOption.setAlignment(p.alignment);
            layout->setTextOption(paragraphOption);
            layout->setCacheEnabled(true);
            QList<QTextLayout::FormatRange> formats;
            for (const Run &run : p.runs) {
                if (run.bold == request.format.bold && run.italic == request.format.italic)
                    continue;
                QTextLayout::FormatRange range;
                range.start = run.start;
                range.length = run.length;
                range.format.setFont(layoutFont(request.format, run.bold, run.italic),
                                     QTextCharFormat::FontPropertiesAll);
                formats.append(range);
            }
            layout->setFormats(formats);
            layout->beginLayout();
            const qreal top = y;
            qreal inBlock = 0;
            while (true) {
                QTextLine line = layout->createLine();
                if (!line.isValid())
                    break;
                line.setLeadingIncluded(true);
                line.setLineWidth(lineWidth);
                line.setPosition(QPointF(0, inBlock));
                inBlock += line.height();
                widest = std::max(widest, line.naturalTextWidth());
            }
            // A single line stays open: a run may lay it out again as lines of its own from the
            // glyphs shaped here (opening a closed layout again would shape them anew).
            if (paragraphs.size() > 1 || request.wrapWidth > 0)
                layout->endLayout();
            layout->setPosition(QPointF(0, top));
            y = top + inBlock;
            _paragraphs.push_back({std::move(layout), position});
            position += int(p.text.size()) + 1;
        }
        _text = plainOf(paragraphs);
        _size = QSizeF(widest, y);
    }

    // The layout of a text of one paragraph, for a run to lay its lines out again (the run then
    // owns this text alone); null for more paragraphs.
    QTextLayout *singleLayout() const
    {
        return _paragraphs.size() == 1 ? _paragraphs.front().layout.get() : nullptr;
    }
    QColor color() const { return _color; }

    QString plainText() const override { return _text; }
    QSizeF size() const override { return _size; }

    int charIndexAt(QPointF point) const override
    {
        for (const Block &b : _paragraphs)
            if (const int pos = charIndexInParagraph(*b.layout, point); pos >= 0)
                return b.position + pos;
        return -1;
    }

    void paint(QPainter *painter, QPointF topLeft) const override
    {
        painter->save();
        painter->setPen(_color);
        for (const Block &b : _paragraphs)
            b.layout->draw(painter, topLeft);
        painter->restore();
    }

private:
    struct Block {
        std::unique_ptr<QTextLayout> layout;
        int position;
    };
    std::vector<Block> _paragraphs;
    QString _text;
    QColor _color;
    QSizeF _size;
};

// --- everything else: the rich-text document ---

// Markup's own families (font faces, style families) are asked for as installedFamily() has them.
void askInstalledFamilies(QTextDocument &doc)
{
    struct Change {
        int from;
        int to;
        QStringList families;
    };
    std::vector<Change> changes;
    auto look = [&changes](const QTextCharFormat &format, int from, int to) {
        QStringList families = format.fontFamilies().toStringList();
        if (families.isEmpty())
            return;
        const QString asked = installedFamily(families.front());
        if (asked == families.front())
            return;
        families.front() = asked;
        changes.push_back(Change{from, to, std::move(families)});
    };
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // The block's own format sizes an empty line and the end of a paragraph.
        look(b.charFormat(), b.position(), -1);
        for (auto it = b.begin(); !it.atEnd(); ++it)
            look(it.fragment().charFormat(), it.fragment().position(),
                 it.fragment().position() + it.fragment().length());
    }
    QTextCursor cursor(&doc);
    for (const Change &c : changes) {
        QTextCharFormat asked;
        asked.setFontFamilies(c.families);
        cursor.setPosition(c.from);
        if (c.to < 0) {
            cursor.mergeBlockCharFormat(asked);
            continue;
        }
        cursor.setPosition(c.to, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(asked);
    }
}

void fill(QTextDocument &doc, const TextRequest &request)
{
    // Laid out once, when everything below is set: not also as the content goes in, at no width.
    doc.setLayoutEnabled(false);
    doc.setUndoRedoEnabled(false);
    doc.setDocumentMargin(0);
    doc.documentLayout()->setPaintDevice(layoutDevice());
    const double size = layoutSize(request.format);
    doc.setDefaultFont(formatFont(request.format));
    // pre-wrap keeps runs of blanks as typed, as the original text fields did.
    if (request.html) {
        doc.setHtml(preWrapped(pixelFontSizes(request.content, size)));
        askInstalledFamilies(doc);
    } else {
        doc.setPlainText(request.content);
    }
    // The glyphs shaped while laying out are kept for painting, which would shape them again.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        b.layout()->setCacheEnabled(true);
    doc.setTextWidth(request.wrapWidth > 0 ? request.wrapWidth : -1);
    doc.setLayoutEnabled(true);
}

class DocumentLaidOutText : public LaidOutText
{
public:
    explicit DocumentLaidOutText(const TextRequest &request) : _color(request.format.color)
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
        for (QTextBlock b = _doc.begin(); b.isValid(); b = b.next())
            if (const int pos = charIndexInParagraph(*b.layout(), point); pos >= 0)
                return b.position() + pos;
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

// Inline markup in one centred or right-aligned block (as aligned fields wrap their content),
// for text that wraps at a width: the block's lines are aligned inside that width.
std::optional<std::vector<Paragraph>> alignedParagraphs(const QString &html, const TextFormat &format)
{
    static const QLatin1String close("</div>");
    for (const auto &[opening, alignment] :
         {std::pair{QLatin1String("<div align=\"center\">"), Qt::Alignment(Qt::AlignHCenter)},
          std::pair{QLatin1String("<div align=\"right\">"), Qt::Alignment(Qt::AlignRight)}}) {
        if (!html.startsWith(opening) || !html.endsWith(close))
            continue;
        auto paragraphs =
            inlineParagraphs(html.mid(opening.size(), html.size() - opening.size() - close.size()), format);
        if (paragraphs)
            paragraphs->front().alignment = alignment;
        return paragraphs;
    }
    return std::nullopt;
}

std::optional<std::vector<Paragraph>> simpleParagraphs(const TextRequest &request)
{
    if (!request.html)
        return plainParagraphs(request.content, request.format);
    if (request.wrapWidth > 0 && request.content.startsWith(QLatin1String("<div ")))
        return alignedParagraphs(request.content, request.format);
    return inlineParagraphs(request.content, request.format);
}

// What a direct layout is made from, as a request: the paragraphs' characters and styled runs in
// the content (each number as two characters), with the request's format and width.
TextRequest shapeKey(const TextRequest &request, const std::vector<Paragraph> &paragraphs)
{
    TextRequest key;
    key.format = request.format;
    key.wrapWidth = request.wrapWidth;
    // The common form, one left-aligned paragraph all in the format's own style, is its characters
    // alone (and told apart from the written-out form by the html flag).
    if (paragraphs.size() == 1) {
        const Paragraph &p = paragraphs.front();
        if (p.alignment == Qt::AlignLeft && p.runs.size() == 1 &&
            p.runs.front().bold == request.format.bold && p.runs.front().italic == request.format.italic) {
            key.content = p.text;
            return key;
        }
    }
    key.html = true;
    auto number = [&key](qsizetype n) {
        key.content += QChar(char16_t(n & 0xffff));
        key.content += QChar(char16_t((n >> 16) & 0xffff));
    };
    for (const Paragraph &p : paragraphs) {
        number(qsizetype(p.alignment.toInt()));
        number(qsizetype(p.runs.size()));
        for (const Run &run : p.runs) {
            number(run.start);
            number(run.length);
            number((run.bold ? 1 : 0) | (run.italic ? 2 : 0));
        }
        number(p.text.size());
        key.content += p.text;
    }
    return key;
}

// Characters whose glyphs come out the same wherever a line of them starts or ends, so that a run
// may take lines from one layout of the whole text: Latin, Greek, punctuation, symbols and
// arithmetic, none of them controls, marks, soft hyphens or direction changes.
bool runCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x20 && u < 0x7f) || (u >= 0xa0 && u <= 0x24f && u != 0xad) || (u >= 0x370 && u < 0x400) ||
           (u >= 0x2010 && u <= 0x2027) || (u >= 0x2030 && u <= 0x205e) || (u >= 0x2070 && u <= 0x22ff);
}

// A line of a run: characters [start, start + length) of the run's layout, measured and drawn as
// a layout of those characters alone would be. The run's layout lives as long as its lines.
class RunLineText : public LaidOutText
{
public:
    RunLineText(std::shared_ptr<const LaidOutText> owner, QTextLine line, int start, int length, QString text,
                double offset, QSizeF size, QColor color)
        : _owner(std::move(owner)), _line(line), _start(start), _length(length), _text(std::move(text)),
          _offset(offset), _size(size), _color(color)
    {}

    QString plainText() const override { return _text; }
    QSizeF size() const override { return _size; }

    int charIndexAt(QPointF point) const override
    {
        if (!QRectF(QPointF(0, 0), _size).contains(point))
            return -1;
        const int pos = _line.xToCursor(point.x() + _offset, QTextLine::CursorOnCharacter);
        return std::clamp(pos, _start, _start + _length - 1) - _start;
    }

    void paint(QPainter *painter, QPointF topLeft) const override
    {
        painter->save();
        painter->setPen(_color);
        _line.draw(painter, topLeft - QPointF(_offset, 0));
        painter->restore();
    }

private:
    std::shared_ptr<const LaidOutText> _owner;
    QTextLine _line;
    int _start;
    int _length;
    QString _text;
    double _offset;
    QSizeF _size;
    QColor _color;
};

// Cuts one laid-out line of text into lines from the front. The whole text is shaped once; the
// lines are laid out again from those glyphs, each starting where the one before it ended, and a
// rest is measured on the line that starts it. Positions inside a line do not depend on what
// comes before the line (it starts after a blank, or at the text's start), so they are the rest's
// own. Where that does not hold (a line starting inside a word), or lines can no longer be taken,
// the rest is measured in layouts of its own, a window at a time, as a caller would.
class QtTextRun : public TextRun
{
public:
    QtTextRun(const QtTextMetrics &metrics, const TextRequest &request, QString text,
              std::shared_ptr<const LaidOutText> whole)
        : _metrics(metrics), _format(request.format), _text(std::move(text)), _whole(std::move(whole)),
          _layout(static_cast<const LineLaidOutText &>(*_whole).singleLayout()),
          _margin(4 * std::max(1.0, request.format.size))
    {
        // The whole text's line is the first line to cut; lines after it may break anywhere.
        QTextOption option = _layout->textOption();
        option.setWrapMode(QTextOption::WrapAnywhere);
        _layout->setTextOption(option);
        _open = _layout->lineAt(0);
        _openWidth = _open.naturalTextWidth();
    }

    ~QtTextRun() override { _layout->endLayout(); }

    QSizeF size() const override { return _whole->size(); }

    int charIndexAt(qsizetype from, QPointF point) const override
    {
        const QTextLine *line = lineAt(from, point.x() + _margin);
        if (!line) {
            const auto window = windowAt(from, point.x());
            return window->charIndexAt(point);
        }
        if (!QRectF(0, 0, line->naturalTextWidth(), line->height()).contains(point))
            return -1;
        const int pos = line->xToCursor(point.x(), QTextLine::CursorOnCharacter);
        return std::clamp(pos, line->textStart(), line->textStart() + line->textLength() - 1) - int(from);
    }

    bool widerThan(qsizetype from, double width) const override
    {
        if (const QTextLine *line = lineAt(from, width + _margin)) {
            if (line->textStart() + line->textLength() < _text.size())
                return true;
            if (_text.back() != QLatin1Char(' '))
                return lastLineWidth() > width;
            return restOnItsOwn(from, _text.size() - from)->size().width() > width;
        }
        const auto window = windowAt(from, width);
        return window->plainText().size() < _text.size() - from || window->size().width() > width;
    }

    std::shared_ptr<const LaidOutText> line(qsizetype from, qsizetype length) const override
    {
        // The width of a line is its glyphs' advances up to its last one, a single blank, whose
        // own advance is that of a blank alone; other ends (a letter, more blanks, which a layout
        // of their own places in a way of its own) are measured on their own.
        const auto blank = [this](qsizetype i) { return _text[i] == QLatin1Char(' '); };
        if (length <= 0 || !_open.isValid() || from < _open.textStart())
            return nullptr;
        // The text's last line, up to a last glyph that is no blank, is laid out as the text
        // alone would be.
        if (from == _open.textStart() && from + length == _text.size() && !blank(from + length - 1)) {
            const double width = lastLineWidth();
            QTextLine open = _open;
            _open = QTextLine();
            return std::make_shared<RunLineText>(_whole, open, int(from), int(length),
                                                 _text.mid(from, length), 0, QSizeF(width, open.height()),
                                                 static_cast<const LineLaidOutText &>(*_whole).color());
        }
        if (!blank(from + length - 1) || (length > 1 && blank(from + length - 2)))
            return nullptr;
        // The line is drawn whole: what it holds before the characters must be blanks.
        for (qsizetype i = _open.textStart(); i < from; ++i)
            if (_text[i] != QLatin1Char(' '))
                return nullptr;
        QTextLine open = _open;
        open.setNumColumns(int(from + length - open.textStart()));
        const qsizetype end = open.textStart() + open.textLength();
        bool blanksAfter = end >= from + length;
        for (qsizetype i = from + length; blanksAfter && i < end; ++i)
            blanksAfter = _text[i] == QLatin1Char(' ');
        if (!blanksAfter) {
            _broken = true;
            return nullptr;
        }
        _open = QTextLine();
        const double offset = open.cursorToX(int(from));
        const double advance = open.cursorToX(int(from + length - 1)) - offset;
        const QSizeF size(advance + blankWidth(), open.height());
        return std::make_shared<RunLineText>(_whole, open, int(from), int(length), _text.mid(from, length),
                                             offset, size,
                                             static_cast<const LineLaidOutText &>(*_whole).color());
    }

private:
    // The line that starts at `from`, laid out to at least `width` (or to the text's end); null
    // where positions from `from` on cannot be taken from the run.
    const QTextLine *lineAt(qsizetype from, double width) const
    {
        if (_broken || (from > 0 && _text[from - 1] != QLatin1Char(' ')))
            return nullptr;
        // Lines end where the text is taken up to; blanks skipped between lines get lines of
        // their own.
        while (!_open.isValid() || _open.textStart() != from) {
            if (_open.isValid()) {
                if (_open.textStart() > from) {
                    _broken = true;
                    return nullptr;
                }
                _open.setNumColumns(int(from - _open.textStart()));
                if (_open.textStart() + _open.textLength() > from) {
                    _broken = true;
                    return nullptr;
                }
            }
            _open = _layout->createLine();
            if (!_open.isValid()) {
                _broken = true;
                return nullptr;
            }
            _open.setLeadingIncluded(true);
            _open.setPosition(QPointF(0, 0));
            _openWidth = -1;
        }
        if (_openWidth < width && _open.textStart() + _open.textLength() < _text.size()) {
            // A margin past the width, so that one pass is enough.
            double lineWidth = std::max(width, 1.0) + _margin;
            while (true) {
                _open.setLineWidth(lineWidth);
                _openWidth = _open.naturalTextWidth();
                if (_openWidth >= width || _open.textStart() + _open.textLength() >= _text.size())
                    break;
                lineWidth *= 2;
            }
        }
        return &_open;
    }

    // The natural width of the open line laid out to the text's end as a line of the whole text
    // alone is: without wrapping, at no width.
    double lastLineWidth() const
    {
        QTextOption option = _layout->textOption();
        const QTextOption wrapping = option;
        option.setWrapMode(QTextOption::ManualWrap);
        _layout->setTextOption(option);
        _open.setLineWidth(UNBOUNDED_WIDTH);
        _openWidth = _open.naturalTextWidth();
        _layout->setTextOption(wrapping);
        return _openWidth;
    }

    // `text` laid out on its own.
    std::shared_ptr<const LaidOutText> alone(const QString &text) const
    {
        TextRequest request;
        request.content = text;
        request.format = _format;
        return _metrics.layout(request);
    }
    std::shared_ptr<const LaidOutText> restOnItsOwn(qsizetype from, qsizetype length) const
    {
        return alone(_text.mid(from, length));
    }

    // A window of the rest laid out on its own, long enough that `x` lies a margin inside it (or
    // all of the rest).
    std::shared_ptr<const LaidOutText> windowAt(qsizetype from, double x) const
    {
        const qsizetype rest = _text.size() - from;
        qsizetype length = std::min<qsizetype>(rest, 64);
        auto window = restOnItsOwn(from, length);
        while (length < rest && window->size().width() < x + _margin) {
            length = std::min(rest, 2 * length);
            window = restOnItsOwn(from, length);
        }
        return window;
    }

    double blankWidth() const
    {
        if (_blankWidth < 0)
            _blankWidth = alone(QStringLiteral(" "))->size().width();
        return _blankWidth;
    }
    const QtTextMetrics &_metrics;
    TextFormat _format;
    QString _text;
    std::shared_ptr<const LaidOutText> _whole;
    QTextLayout *_layout;
    double _margin;
    mutable bool _broken = false;
    mutable QTextLine _open;
    // How wide the open line has been laid out (-1: not yet).
    mutable double _openWidth = -1;
    mutable double _blankWidth = -1;
};

} // namespace

std::size_t QtTextMetrics::RequestHash::operator()(const TextRequest &r) const
{
    const TextFormat &f = r.format;
    return qHashMulti(0, r.content, r.html, f.font, f.size, f.bold, f.italic, f.color.rgba(), r.wrapWidth);
}

bool QtTextMetrics::SameRequest::operator()(const TextRequest &a, const TextRequest &b) const
{
    // Colours compare by their 8-bit value, as a layout draws them.
    return a.content == b.content && a.html == b.html && a.format.font == b.format.font &&
           a.format.size == b.format.size && a.format.bold == b.format.bold &&
           a.format.italic == b.format.italic && a.format.color.rgba() == b.format.color.rgba() &&
           a.wrapWidth == b.wrapWidth;
}

std::shared_ptr<const LaidOutText> QtTextMetrics::layout(const TextRequest &request) const
{
    if (const auto found = _cache.find(request); found != _cache.end())
        return found->second;
    if (_cache.size() >= CACHE_LIMIT)
        _cache.clear();
    if (_shaped.size() >= CACHE_LIMIT)
        _shaped.clear();
    std::shared_ptr<const LaidOutText> laidOut;
    if (_engine == Engine::Fastest) {
        if (const auto paragraphs = simpleParagraphs(request)) {
            auto &shared = _shaped[shapeKey(request, *paragraphs)];
            if (!shared)
                shared = std::make_shared<const LineLaidOutText>(request, *paragraphs);
            laidOut = shared;
        }
    }
    if (!laidOut)
        laidOut = std::make_shared<const DocumentLaidOutText>(request);
    _cache.emplace(request, laidOut);
    return laidOut;
}

QString QtTextMetrics::plainText(const TextRequest &request) const
{
    if (const auto found = _cache.find(request); found != _cache.end())
        return found->second->plainText();
    if (_engine == Engine::Fastest)
        if (const auto paragraphs = simpleParagraphs(request))
            return plainOf(*paragraphs);
    // The characters of markup do not depend on the font or the width: reading them takes no
    // layout (a field names itself after its text before it has its final width).
    if (request.html)
        return plainTextOfHtml(request.content);
    return layout(request)->plainText();
}

std::unique_ptr<TextRun> QtTextMetrics::run(const TextRequest &request,
                                            std::shared_ptr<const LaidOutText> laidOut) const
{
    if (_engine != Engine::Fastest || request.wrapWidth > 0)
        return nullptr;
    const auto paragraphs = simpleParagraphs(request);
    if (!paragraphs || paragraphs->size() != 1 || paragraphs->front().runs.size() != 1 ||
        paragraphs->front().alignment != Qt::AlignLeft)
        return nullptr;
    const Paragraph &p = paragraphs->front();
    if (p.runs.front().bold != request.format.bold || p.runs.front().italic != request.format.italic)
        return nullptr;
    for (QChar c : p.text)
        if (!runCharacter(c))
            return nullptr;
    // The run lays the whole text's lines out again, so it takes that layout only where nothing
    // else holds it; otherwise it shapes the text anew.
    const TextRequest key = shapeKey(request, *paragraphs);
    if (const auto found = _shaped.find(key); found != _shaped.end() && found->second == laidOut) {
        _shaped.erase(found);
        if (const auto cached = _cache.find(request); cached != _cache.end() && cached->second == laidOut)
            _cache.erase(cached);
    }
    if (!laidOut || laidOut.use_count() > 1 || !dynamic_cast<const LineLaidOutText *>(laidOut.get()))
        laidOut = std::make_shared<const LineLaidOutText>(request, *paragraphs);
    return std::make_unique<QtTextRun>(*this, request, p.text, std::move(laidOut));
}

void QtTextMetrics::clearCache() const
{
    _cache.clear();
    _shaped.clear();
    fontCache().clear();
    installedFamilies().clear();
}

QString installedFamily(const QString &family)
{
    auto &known = installedFamilies();
    if (const auto found = known.constFind(family); found != known.cend())
        return *found;
    QString asked = family;
    const QString substitute = QFont::substitute(family);
    if (substitute.compare(family, Qt::CaseInsensitive) != 0) {
        const QStringList installed = QFontDatabase::families();
        if (!installed.contains(family, Qt::CaseInsensitive)) {
            // The substitute as the database spells it (substitutes are kept in lower case).
            for (const QString &name : installed)
                if (name.compare(substitute, Qt::CaseInsensitive) == 0)
                    asked = name;
        }
    }
    return *known.insert(family, asked);
}

QString plainTextOfHtml(const QString &html)
{
    if (const auto paragraphs = inlineParagraphs(html, TextFormat()))
        return rawToPlain(paragraphs->front().text);
    SealedDocument doc;
    doc.setUndoRedoEnabled(false);
    doc.setHtml(preWrapped(html));
    return rawToPlain(doc.toRawText());
}

} // namespace platform
