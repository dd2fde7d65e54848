/*
 * Builds the leaves of a formula, such as text, operators, arrows and blank boxes, and one simple
 * row. Text tokens turn their children into one string, adapt it and pass it to setContent, which
 * keeps a single field per token. Afterwards they fix or compute the advance that a parent uses to
 * place the next element. Some advances are stored during the build and others follow the current
 * width, so a later scale affects only the latter.
 */
#include "math/display/mathml/MathMLTokens.h"

#include "math/display/mathml/MathML.h"

#include <QPainterPath>
#include <QTransform>

namespace mathml {

// The field is created on the first call and reused later, so a token may set its content twice
// without drawing two fields.
void MathMLTextToken::setContent(const QString &html)
{
    if (!_field)
        _field = addField();
    _field->field.setHtml(MathML::parseString(html));
}

void MI::buildContent(const std::vector<XmlNode> &children)
{
    const QString content = contentAsText(children);
    setContent(content);
    // The comparison uses the field's text, after markup and entities are resolved, while the bold
    // version wraps the original content and so keeps its markup.
    const QString plain = _field->field.text();
    if (plain == QLatin1String("Question:") || plain == QLatin1String("Explanation:"))
        setContent(QStringLiteral("<b>") + content + QStringLiteral("</b>"));
}

// The first call fixes the value, so it may come only after the build, when the field exists, and
// later changes of width do not count.
double MI::alignWidth() const
{
    if (!_alignWidth)
        _alignWidth = _field->width();
    return *_alignWidth;
}

void MN::buildContent(const std::vector<XmlNode> &children)
{
    setContent(contentAsText(children));
}

void MO::buildContent(const std::vector<XmlNode> &children)
{
    setContent(contentAsText(children));
    // The operator is recognised by its displayed text, so an entity that shows as "+" is treated
    // the same.
    const QString plain = _field->field.text();
    if (plain == QLatin1String("+") || plain == QLatin1String("="))
        setContent(QStringLiteral("&#32;") + _field->field.content() + QStringLiteral("&#32;"));
    else if (plain == QLatin1String("^"))
        setContent(QStringLiteral("&#60;&#160;"));
    else if (plain == QLatin1String("^^"))
        setContent(QStringLiteral("&#62;"));
    // Measured after any replacement, so the added blanks are included.
    _alignWidth = _field->width() - 4;
}

void MText::buildContent(const std::vector<XmlNode> &children)
{
    QString content = contentAsText(children);
    content.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    setContent(content);
    _alignWidth = _field->width();
}

void B::buildContent(const std::vector<XmlNode> &children)
{
    setContent(QStringLiteral("<b>") + contentAsText(children) + QStringLiteral("</b>"));
    if (_googlePlay)
        _field->x = 2 * _S;
}

double B::alignWidth() const
{
    // Adds the distance the field was shifted, so the next element keeps its gap.
    return width() + (_googlePlay ? 2 * _S : 0);
}

namespace {

// Accented and Greek letters do not count, so a text made only of those stays upright.
bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

} // namespace

void I::buildContent(const std::vector<XmlNode> &children)
{
    QString s = contentAsText(children);
    if (s.contains(QLatin1Char('@'))) {
        // The marker itself is not shown: "@x" becomes "x".
        _marker = true;
        s.remove(0, 1);
    }
    // The slanted run starts at the first letter and is as long as the number of letters: "2ab)"
    // has first = 1 and letters = 2, which gives "2", slanted "ab" and ")".
    qsizetype first = -1;
    qsizetype letters = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (isAsciiLetter(s[i])) {
            if (first < 0)
                first = i;
            ++letters;
        }
    }
    // Without a letter there is nothing to slant: the text is shown as it is.
    if (first < 0)
        setContent(s);
    else
        setContent(s.left(first) + QStringLiteral("<i><b>") + s.mid(first, letters) +
                   QStringLiteral("</b></i>") + s.mid(first + letters));
    // Room for the slant of the last letter.
    _field->field.setFixedWidth(_field->field.width() + _S);
    // The marker takes precedence, so a marked letter moves left on Google Play too.
    if (_marker)
        _field->x = -3;
    else if (_googlePlay)
        _field->x = 2 * _S;
}

double I::alignWidth() const
{
    return width() + (_googlePlay ? 2 * _S : 0);
}

void BR::buildContent(const std::vector<XmlNode> &)
{
    setContent(QStringLiteral("<br>"));
}

// The text is measured first, because the arrow's length and position come from the field's width
// and height.
void MArrowRight::buildContent(const std::vector<XmlNode> &children)
{
    const double S = _S;
    auto arrow = std::make_unique<DisplayContainer>();
    auto *group = addChild(std::move(arrow));
    auto *field = addField();
    field->field.setHtml(MathML::parseString(contentAsText(children)));
    const double fw = field->width();
    const double fh = field->height();
    _alignWidth = fw - 4 * S;

    const QColor colour = MathML::currentTextFormat().color;
    // The head: the triangle (0, 1S), (−3S, 6S), (3S, 6S) turned a quarter clockwise at half size,
    // so that its tip lies at (fw − 3S, 0).
    QPainterPath head;
    head.moveTo(0, S);
    head.lineTo(-3 * S, 6 * S);
    head.lineTo(3 * S, 6 * S);
    head.closeSubpath();
    QTransform turn;
    // QTransform applies the last call first: the points are turned, halved and then moved. With S
    // = 1 and fw = 40 the tip is at 37 and the back edge at 34.5.
    turn.translate(fw - 2.5 * S, 0);
    turn.scale(0.5, 0.5);
    turn.rotate(90);
    group->graphics.fill(turn.map(head), colour);
    QPainterPath shaft;
    shaft.moveTo(0, 0);
    // Ends inside the head, at 36.25 in that example, so the thick line does not show beyond the
    // tip.
    shaft.lineTo(fw - 3.75 * S, 0);
    group->graphics.stroke(shaft, 2, colour, false);
    group->setPosition(fh / 8, 0);
}

void MSpace::parseAttributes(const XmlNode &xml)
{
    _width = numberAttribute(xml, QStringLiteral("width"), 0);
    _height = numberAttribute(xml, QStringLiteral("height"), 0);
    _depth = numberAttribute(xml, QStringLiteral("depth"), 0);
    MathMLBaseSprite::parseAttributes(xml);
}

void MSpace::buildContent(const std::vector<XmlNode> &)
{
    // The probe is only measured and never added as a child; its height is the level from which
    // height goes up and depth goes down.
    auto probe = MathML::generateTextField();
    probe->field.setHtml(QStringLiteral("A"));
    const double r = probe->height();
    // With r = 20, height 10 and depth 4 the box runs from 10 to 24. Taking min and max keeps the
    // edges in order for negative values, and equal edges are moved slightly apart so the box
    // keeps an extent.
    double top = std::min(r - _height, r + _depth);
    const double bottom = std::max(r - _height, r + _depth);
    if (top == bottom)
        top -= 0.1;
    double left = std::min(0.0, _width);
    const double right = std::max(0.0, _width);
    if (left == right)
        left = -0.01;
    QPainterPath box;
    box.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)));
    graphics.fill(box, QColor(0, 0, 0));
}

// This is the lower edge, not the box's own height: a box from 10 to 24 gives 24, so the space
// above it counts.
double MSpace::alignHeight() const
{
    const QRectF own = contentBounds();
    return (own.top() + own.height()) * scaleY;
}

void MRow_bak2::buildContent(const std::vector<XmlNode> &children)
{
    std::vector<MathMLBaseSprite *> items;
    double nextX = 0;
    for (const XmlNode &child : children) {
        MathMLBaseSprite *item = addElement(child);
        // The sum is cut to whole pixels at every step while nextX keeps fractions: two items of
        // 10.6 give mywidth 20 but nextX 21.2.
        mywidth = truncPixels(mywidth + item->alignWidth());
        item->x = nextX + item->xoffset();
        nextX = item->x + item->alignWidth();
        items.push_back(item);
    }
    // Centring needs a second pass, as the row's height is known only once every child is in: in a
    // row 40 high, an align height of 20 gives y = 10.
    const double H = height();
    for (MathMLBaseSprite *item : items)
        item->y = H * 0.5 - item->alignHeight() * 0.5 + item->yoffset();
}

} // namespace mathml
