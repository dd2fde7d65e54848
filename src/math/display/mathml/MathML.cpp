#include "math/display/mathml/MathML.h"

#include "math/display/mathml/MathMLBaseSprite.h"
#include "math/display/mathml/MathMLSettings.h"
#include "math/display/mathml/MathMLStructures.h"
#include "math/display/mathml/MathMLTokens.h"

#include <cmath>
#include <functional>
#include <unordered_map>

namespace mathml {

using platform::TextFormat;
using platform::xml::XmlNode;

int MathML::theMaxWidth = 0;
int MathML::textSize = 0;
std::optional<TextFormat> MathML::_format;
bool MathML::_embedFonts = false;
int MathML::_currentX = 0;
int MathML::_currentY = 0;
std::vector<MathML::LineItem> MathML::_line;
int MathML::maxHeight = 0;

namespace {

const bool embedFontsDefault = false;
bool embedFontsCurrentDefault = embedFontsDefault;

TextFormat makeDefaultFormat()
{
    TextFormat format;
    format.font = QStringLiteral("Arial");
    // A size of 0 (textSize is never set) stands for the text fields' own default size.
    format.size = MathML::textSize > 0 ? MathML::textSize : 12;
    format.color = QColor(0, 0, 0);
    return format;
}

TextFormat &defaultFormat()
{
    static TextFormat format = makeDefaultFormat();
    return format;
}

int depth = 0;

// Counts the nesting of elements under construction; too deep a tree is refused.
struct DepthGuard {
    DepthGuard()
    {
        if (++depth > MathML::MAX_DEPTH) {
            --depth;
            throw MathMLError(QStringLiteral("MathML - markup nested too deeply"));
        }
    }
    ~DepthGuard() { --depth; }
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;
};

template <class T> std::unique_ptr<MathMLBaseSprite> make()
{
    return std::make_unique<T>();
}

using Maker = std::unique_ptr<MathMLBaseSprite> (*)();

const std::unordered_map<QString, Maker> &factory()
{
    static const std::unordered_map<QString, Maker> table = {
        {QStringLiteral("mi"), &make<MI>},
        {QStringLiteral("mr"), &make<MR>},
        {QStringLiteral("i"), &make<I>},
        {QStringLiteral("br"), &make<BR>},
        {QStringLiteral("b"), &make<B>},
        {QStringLiteral("mn"), &make<MN>},
        {QStringLiteral("marrowright"), &make<MArrowRight>},
        {QStringLiteral("mo"), &make<MO>},
        {QStringLiteral("mtext"), &make<MText>},
        {QStringLiteral("mspace"), &make<MSpace>},
        {QStringLiteral("mrow"), &make<MRow_bak2>},
        {QStringLiteral("mfrac"), &make<MFrac>},
        {QStringLiteral("mfracsmall"), &make<MFracSmall>},
        {QStringLiteral("mvect"), &make<MVect>},
        {QStringLiteral("mvectsmall"), &make<MVectSmall>},
        {QStringLiteral("mroot"), &make<MRoot>},
        {QStringLiteral("msqrt"), &make<MSqrt>},
        {QStringLiteral("msub"), &make<MSub>},
        {QStringLiteral("msup"), &make<MSup>},
        {QStringLiteral("msupleft"), &make<MSupLeft>},
        {QStringLiteral("msupleftright"), &make<MSupLeftRight>},
        {QStringLiteral("msubsup"), &make<MSubSup>},
        {QStringLiteral("munderover"), &make<MUnderOver>},
        {QStringLiteral("munder"), &make<MUnder>},
        {QStringLiteral("mover"), &make<MOver>},
        {QStringLiteral("mfenced"), &make<MFenced>},
    };
    return table;
}

// `plain` as HTML in the parse's format: "<font>" + text + "</font>", with the text's own markup
// characters escaped so that they show as typed; and a field set to it.
QString fontWrapped(const QString &plain)
{
    return QStringLiteral("<font>") + plain.toHtmlEscaped() + QStringLiteral("</font>");
}

void setFontWrapped(TextFieldObject *field, const QString &plain)
{
    field->field.setHtml(fontWrapped(plain));
}

// Puts the format and embed flag of a parse in place and restores them however the parse ends.
struct ParseScope {
    ParseScope(std::optional<TextFormat> &slot, bool &embed, const TextFormat &format, bool embedFonts)
        : _slot(slot), _embed(embed)
    {
        _slot = format;
        _embed = embedFonts;
    }
    ~ParseScope()
    {
        _slot.reset();
        _embed = embedFontsCurrentDefault;
    }
    ParseScope(const ParseScope &) = delete;
    ParseScope &operator=(const ParseScope &) = delete;

private:
    std::optional<TextFormat> &_slot;
    bool &_embed;
};

// Whether `node` is written as a bare `name` element (no prefix, no attributes) with or without
// children: the forms "<mtext>…" and "<br/>" that the top level treats on their own.
bool writtenAs(const XmlNode &node, QStringView name, bool withChildren)
{
    return node.isElement() && node.qualifiedName == name && node.attributes.empty() &&
           node.children.empty() != withChildren;
}

} // namespace

int truncPixels(double value)
{
    if (!std::isfinite(value))
        return 0;
    return int(std::clamp(std::trunc(value), -1.0e9, 1.0e9));
}

MathML::MathML()
{
    throw MathMLError(QStringLiteral("MathML cannot be directly instantiated."));
}

TextFormat MathML::defaultTextFormat()
{
    return defaultFormat();
}

void MathML::setDefaultTextFormat(const TextFormat &format)
{
    defaultFormat() = format;
}

bool MathML::defaultEmbedFonts()
{
    return embedFontsCurrentDefault;
}

void MathML::setDefaultEmbedFonts(bool embed)
{
    embedFontsCurrentDefault = embed;
    _embedFonts = embed;
}

void MathML::resetDefaultTextFormat()
{
    defaultFormat() = makeDefaultFormat();
}

const TextFormat &MathML::currentTextFormat()
{
    return _format ? *_format : defaultFormat();
}

TextFormat MathML::formulaFormat(double size, const QColor &color)
{
    TextFormat format;
    format.font = QStringLiteral("Arial");
    format.size = size * MathMLSettings::scale();
    format.color = color;
    return format;
}

std::unique_ptr<TextFieldObject> MathML::generateTextField()
{
    // Single-line, self-sizing from the left, not selectable: what TextBlock is by default.
    return std::make_unique<TextFieldObject>(currentTextFormat());
}

std::unique_ptr<MathMLBaseSprite> MathML::parseMathMLNode(const XmlNode &xml)
{
    if (!xml.isElement())
        throw MathMLError(QStringLiteral("MathML - Text must be inside a token element: ") + xml.text);
    const auto &table = factory();
    const auto found = table.find(xml.name.toLower());
    if (found == table.end())
        throw MathMLError(QStringLiteral("MathML - Unsupported node type: ") + xml.name);
    DepthGuard guard;
    std::unique_ptr<MathMLBaseSprite> element = found->second();
    element->build(xml);
    return element;
}

std::unique_ptr<DisplayContainer> MathML::parse(const XmlNode &xml, std::optional<TextFormat> format,
                                                std::optional<bool> embedFonts)
{
    _currentX = 0;
    _currentY = 0;
    _line.clear();
    maxHeight = 0;
    ParseScope scope(_format, _embedFonts, format ? *format : defaultFormat(),
                     embedFonts ? *embedFonts : embedFontsCurrentDefault);

    auto container = std::make_unique<DisplayContainer>();
    try {
        for (const XmlNode &child : xml.children) {
            if (writtenAs(child, u"mtext", true)) {
                for (auto &piece : splitTheText(child, _currentX)) {
                    TextFieldObject *placed = container->addChild(std::move(piece));
                    alignTheObject(placed, placed->width());
                }
                continue;
            }
            if (writtenAs(child, u"br", false)) {
                _line.clear();
                _currentY = truncPixels(double(_currentY) + maxHeight);
                _currentX = 0;
                continue;
            }
            std::unique_ptr<MathMLBaseSprite> row =
                parseMathMLNode(XmlNode::element(QStringLiteral("mrow"), {child}));
            const double advance = row->numChildren() > 0
                                       ? static_cast<const MathMLBaseSprite *>(row->childAt(0))->alignWidth()
                                       : 0;
            alignTheObject(container->addChild(std::move(row)), advance);
        }
    } catch (...) {
        // The line holds pointers into the container that is about to go.
        _line.clear();
        throw;
    }
    // The caller owns the drawing from here on; the line keeps no pointer into it.
    _line.clear();
    return container;
}

MathML::Outcome MathML::tryParse(const QString &markup, std::optional<TextFormat> format)
{
    Outcome outcome;
    const platform::xml::XmlResult read = platform::xml::parse(markup);
    if (!read.ok) {
        outcome.error = QStringLiteral("MathML - Unreadable markup: ") + read.error;
        return outcome;
    }
    try {
        outcome.drawing = parse(read.root, format);
    } catch (const MathMLError &error) {
        outcome.error = error.message();
    }
    return outcome;
}

void MathML::alignTheObject(DisplayObject *item, double advance)
{
    item->setPosition(_currentX, _currentY);
    _currentX = truncPixels(item->x + advance);
    if (_currentX > theMaxWidth) {
        _line.clear();
        _currentY = truncPixels(item->y + maxHeight);
        item->setPosition(0, _currentY);
        _currentX = truncPixels(advance);
    }
    // Placing an item moves it but never changes its height, so each height is measured once.
    _line.push_back({item, item->height()});
    midPintLine();
}

void MathML::midPintLine()
{
    double tallest = 0;
    for (const LineItem &placed : _line)
        tallest = std::max(tallest, placed.height);
    maxHeight = truncPixels(tallest);
    for (const LineItem &placed : _line)
        placed.item->y = _currentY + (maxHeight / 2.0 - placed.height / 2);
}

namespace {

// The text still to wrap: the whole text from a character on. It is measured as the wrap's own
// field would hold it. Where the text metric cuts the whole text into lines itself (a run, which
// shapes the text once), every question goes to the run; otherwise the rest is measured in a field
// of its own, but only as far as the line needs: the field holds a window of the rest, long
// enough that the point asked about lies well inside it (shaping changes only the glyphs at a
// text's end), so each line costs its own length and a long text is cut in time linear in its
// length.
class Remainder
{
public:
    explicit Remainder(QString whole) : _text(std::move(whole)) {}

    QStringView text() const { return QStringView(_text).mid(_from); }
    qsizetype length() const { return _text.size() - _from; }
    // Drops the first `count` characters of the rest.
    void advance(qsizetype count)
    {
        _from += count;
        _window.reset();
        _windowLength = 0;
    }
    // From here on the run answers (when there is one).
    void cutWith(std::unique_ptr<platform::TextRun> run) { _run = std::move(run); }

    // Whether the rest's field (gutters included) is wider than `width`.
    bool widerThan(double width) const
    {
        if (_run)
            return _run->widerThan(_from, width - 2 * platform::TextBlock::GUTTER);
        const TextFieldObject &w = window(width);
        return _windowLength < length() || w.field.width() > width;
    }
    // Index into text() of the character under a point of the rest's own field.
    int charIndexAt(QPointF point) const
    {
        if (_run) {
            constexpr double G = platform::TextBlock::GUTTER;
            // The rest is always wider than the point lies in (the wrap asks only then), so only
            // the gutters to the left, above and below are left to check.
            if (point.x() < G || point.y() < G || point.y() >= _run->size().height() + G)
                return -1;
            return _run->charIndexAt(_from, point - QPointF(G, G));
        }
        return window(point.x()).field.charIndexAt(point);
    }
    // Sets the rest from `start` on into `field` as markup in the field's format.
    void setTail(TextFieldObject &field, qsizetype start) const
    {
        const QString chars = text().mid(start).toString();
        if (_run)
            if (auto line = _run->line(_from + start, chars.size())) {
                field.field.setHtml(fontWrapped(chars), std::move(line));
                return;
            }
        field.field.setHtml(fontWrapped(chars));
    }
    // Sets the rest's characters [start, start + count) into `piece`, as its own text.
    void setPiece(TextFieldObject &piece, qsizetype start, qsizetype count) const
    {
        const QString chars = text().mid(start, count).toString();
        if (_run)
            if (auto line = _run->line(_from + start, count)) {
                piece.field.setText(chars, std::move(line));
                return;
            }
        piece.field.setText(chars);
    }

private:
    // A field holding enough of the rest that `x` lies a margin inside it, or all of the rest.
    const TextFieldObject &window(double x) const
    {
        const double margin = 4 * std::max(1.0, MathML::currentTextFormat().size);
        while (!_window || (_windowLength < length() && _window->field.textWidth() < x + margin)) {
            _windowLength = std::min(length(), std::max<qsizetype>(64, 2 * _windowLength));
            _window = MathML::generateTextField();
            setFontWrapped(_window.get(), text().left(_windowLength).toString());
        }
        return *_window;
    }

    QString _text;
    qsizetype _from = 0;
    std::unique_ptr<platform::TextRun> _run;
    mutable std::unique_ptr<TextFieldObject> _window;
    mutable qsizetype _windowLength = 0;
};

} // namespace

std::vector<std::unique_ptr<TextFieldObject>> MathML::splitTheText(const XmlNode &xml, int startX)
{
    std::vector<std::unique_ptr<TextFieldObject>> pieces;
    std::unique_ptr<MathMLBaseSprite> token =
        parseMathMLNode(XmlNode::element(QStringLiteral("mi"), xml.children));
    std::unique_ptr<TextFieldObject> F(static_cast<TextFieldObject *>(
        token->removeChild(static_cast<MathMLTextToken *>(token.get())->textField()).release()));
    setFontWrapped(F.get(), F->field.text());
    Remainder rest(F->field.text());
    bool cut = false;

    if (F->field.textWidth() + startX > theMaxWidth) {
        rest.cutWith(F->field.cut());
        do {
            const QStringView R = rest.text();
            const int lineStart = startX;
            const int i = rest.charIndexAt(QPointF(double(theMaxWidth) - startX - 2, 5));
            const bool blankAtProbe = i >= 0 && i < R.size() && R[i] == QLatin1Char(' ');
            QStringView P = i >= 0 ? R.left(i) : QStringView();
            startX = 0;
            if (!blankAtProbe) {
                const qsizetype blank = P.lastIndexOf(QLatin1Char(' '));
                P = blank >= 0 ? P.left(blank + 1) : QStringView();
            }
            // A word longer than a whole line is cut where the line ends (at least one character
            // goes, so that the wrap always ends).
            if (P.isEmpty() && lineStart == 0)
                P = R.left(std::max(i, 1));
            const qsizetype taken = P.size();
            qsizetype lead = 0;
            while (lead < P.size() && P[lead] == QLatin1Char(' '))
                ++lead;
            auto piece = generateTextField();
            rest.setPiece(*piece, lead, taken - lead);
            if (piece->field.textWidth() > double(theMaxWidth) - lineStart && piece->field.length() > 1)
                throw MathMLError(QStringLiteral("the text field is too long!") + P.toString());
            pieces.push_back(std::move(piece));
            // The rest starts the next line: its leading blanks go now, so that a break that falls
            // on a blank does not leave an empty piece (and a blank line) behind it.
            qsizetype next = taken;
            while (next < R.size() && R[next] == QLatin1Char(' '))
                ++next;
            rest.advance(next);
            cut = true;
        } while (rest.length() > 0 && rest.widerThan(theMaxWidth));
    }
    const QStringView tail = rest.text();
    qsizetype lead = 0;
    while (lead < tail.size() && (tail[lead] == QChar(0xA0) || tail[lead] == QLatin1Char(' ')))
        ++lead;
    if (cut || lead > 0)
        rest.setTail(*F, lead);
    pieces.push_back(std::move(F));
    return pieces;
}

} // namespace mathml
