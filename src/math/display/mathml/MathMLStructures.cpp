/*
 * Lays out the structured elements of a formula by building their children and then moving them by
 * their measured sizes. parseAttributes has to run before buildContent, which reads the thickness,
 * accents and brackets it stored. Each buildContent checks its child count or kind, adds the
 * children, scales them where needed and only then measures, because width() and height() already
 * include a part's scale. Roots, right-hand scripts and under/over forms each share one layout
 * routine, and the shorter forms fill the absent place with an empty number. Lines, brackets and
 * dots are drawn in containers of their own, so they can be placed after drawing.
 */
#include "math/display/mathml/MathMLStructures.h"

#include "math/display/mathml/MathML.h"
#include "math/display/mathml/MathMLError.h"
#include "math/display/mathml/MathMLTokens.h"

#include <QPainterPath>

namespace mathml {

namespace {

// Read at the moment of drawing, so a shape keeps the colour of the text format current during its
// build.
QColor formatColour()
{
    return MathML::currentTextFormat().color;
}

// Ownership passes to `into`; the returned pointer is only borrowed and serves for drawing and
// placing.
DisplayContainer *addShape(DisplayContainer *into)
{
    return into->addChild(std::make_unique<DisplayContainer>());
}

// A field holding `html`, alone in a container of its own.
DisplayContainer *addBoxedField(DisplayContainer *into, const QString &text, bool html)
{
    // The box lets a caller scale or move the field without touching the field's own geometry;
    // MFenced stretches its brackets this way.
    DisplayContainer *box = addShape(into);
    TextFieldObject *field = box->addChild(MathML::generateTextField());
    if (html)
        field->field.setHtml(MathML::parseString(text));
    else
        field->field.setText(text);
    return box;
}

} // namespace

// Fractions and vectors.

void MFrac::parseAttributes(const XmlNode &xml)
{
    MathMLBaseSprite::parseAttributes(xml);
    // A negative thickness counts as 0, which leaves the bar undrawn while the parts are still
    // placed.
    _linethickness = std::max(0.0, numberAttribute(xml, QStringLiteral("linethickness"), _S));
    _gutteroffsetexternal = 3 * _S;
}

// Stacks the parts around a bar that is centred on its own y, then centres the narrower part and
// moves everything right by the gutter.
void MFrac::buildContent(const std::vector<XmlNode> &children)
{
    if (children.size() != 2 && children.size() != 3)
        countError(QStringLiteral("MFRAC"), children);
    const double t = _linethickness;
    const double e = _gutteroffsetexternal;
    MathMLBaseSprite *num = addElement(children[0]);
    num->setPosition(0, 0);
    MathMLBaseSprite *den = addElement(children[1]);
    // getScale() is virtual: the small form gives 0.6, the plain one _S, so a plain fraction
    // shrinks only while _S is below 1. This precedes the bar because its length comes from the
    // scaled widths.
    if (getScale() < 1) {
        num->setScale(getScale());
        den->setScale(getScale());
    }
    DisplayContainer *bar = addShape(this);
    if (t > 0) {
        QPainterPath line;
        line.moveTo(0, 0);
        line.lineTo(std::max(num->width(), den->width()), 0);
        bar->graphics.stroke(line, t, formatColour(), false);
    }
    // The stroke lies half above and half below its y. With a numerator 20 high and t = 2 the
    // bar's centre is at 21 and the denominator starts at 22.
    bar->y = num->y + num->height() + t / 2;
    den->y = bar->y + t / 2;
    // With a numerator 40 wide and a denominator 20 wide, the denominator moves to x = 10 and the
    // overall width is 40.
    if (num->width() > den->width()) {
        den->x = num->width() / 2 - den->width() / 2;
        theOverallWidth = truncPixels(num->width());
    } else {
        num->x = den->width() / 2 - num->width() / 2;
        theOverallWidth = truncPixels(den->width());
    }
    // This is the left gutter; alignWidth() adds the same amount again for the right one.
    num->x += e;
    den->x += e;
    bar->x += e;
    // Both parts move closer to the bar, 2 down and 1 up, besides their own offsets. The bar has
    // to be placed by now, or it would follow the shifted numerator.
    num->y += num->yoffset() + 2;
    den->y += den->yoffset() - 1;
    if (children.size() == 3) {
        MathMLBaseSprite *trailing = addElement(children[2]);
        // The element is already a child and counts in height(), so its y is set to 0 before the
        // height is measured for centring.
        trailing->y = 0;
        trailing->y = height() / 2 - trailing->height() / 2;
        trailing->x = bar->x + theOverallWidth;
    }
}

// Sets two entries one above the other between curved brackets. Unlike the fraction, it applies
// getScale() whatever its value, and to the gutter as well.
void MVect::buildContent(const std::vector<XmlNode> &children)
{
    if (children.size() != 2 && children.size() != 3)
        countError(QStringLiteral("MFRAC"), children);
    const double k = getScale();
    const double e = 3 * _S * k;
    _gutteroffsetexternal = e;
    const double t = 0.1;
    const QColor colour = formatColour();

    MathMLBaseSprite *top = addElement(children[0]);
    MathMLBaseSprite *bottom = addElement(children[1]);
    top->setScale(k);
    bottom->setScale(k);

    // A hairline bar fixes the entries' places and is taken away at the end.
    DisplayContainer *bar = addShape(this);
    // The bar has to be as long as the wider entry, since the right bracket is placed by its
    // width.
    QPainterPath barLine;
    barLine.moveTo(0, 0);
    barLine.lineTo(std::max(top->width(), bottom->width()), 0);
    bar->graphics.stroke(barLine, t, colour, false);
    top->y = -3;
    bar->y = top->y + top->height() + t;
    bottom->y = bar->y + t;
    const int m = truncPixels(std::max(top->width(), bottom->width()));

    // The brackets are two thirds of the summed entry heights: entries of 15 and 15 give Hh = 20
    // and w = 10.
    const double Hh = bottom->height() / 1.5 + top->height() / 1.5;
    const double w = Hh / 2;
    // A quadratic curve reaches only half way to its control point. With w = 10 the left control
    // is at -5, so the bracket bulges 2.5 to the left at mid-height; a positive control mirrors
    // it.
    auto bracket = [&](double controlX) {
        DisplayContainer *shape = addShape(this);
        QPainterPath curve;
        curve.moveTo(0, 0);
        curve.quadTo(controlX, Hh / 2, 0, Hh);
        shape->graphics.stroke(curve, 1.3 * _S / 2, colour, true);
        return shape;
    };
    // Half its height above a point 1 pixel below the bar centres the bracket there. This uses the
    // bar's y, so the entries' later shifts do not move the bracket.
    DisplayContainer *left = bracket(-w / 2);
    left->x = w / 2;
    left->y = bar->y + 1 - left->height() / 2;

    top->y += top->yoffset() + 2;
    bottom->y += bottom->yoffset() - 1;

    if (children.size() == 3) {
        MathMLBaseSprite *trailing = addElement(children[2]);
        trailing->y = trailing->height() / 2 - 2;
        trailing->x = bar->x + left->width() + m;
    }

    // Takes its y from the left bracket, so the pair stays level, and its x from the bar's width,
    // so the bar must still exist here.
    DisplayContainer *right = bracket(w / 2);
    right->x = left->width() + bar->width() + _S;
    right->y = left->y;

    // Centres each entry over the common width m. The division by 2.0 keeps the half pixel of an
    // odd m: 25 gives 12.5, not 12.
    bottom->x = left->width() + m / 2.0 - bottom->width() / 2 + e / 2;
    top->x = left->width() + m / 2.0 - top->width() / 2 + e / 2;
    removeChild(bar);
}

// Roots.

void MRoot::buildContent(const std::vector<XmlNode> &children)
{
    if (children.size() != 2)
        countError(QStringLiteral("MROOT"), children);
    MathMLBaseSprite *base = addElement(children[0]);
    MathMLBaseSprite *index = addElement(children[1]);
    renderRootLayout(base, index);
}

// Shared by both roots: places the index on the left, draws the radical from the base's size and
// leaves the index's height to verticallyPositionElements.
void MRoot::renderRootLayout(MathMLBaseSprite *base, MathMLBaseSprite *index)
{
    _linethickness = _S;
    _radicalpointwidth = 2 * _S;
    _gutteroffsetinternal = -4 * _S;
    const double t = _linethickness;
    const double p = _radicalpointwidth;
    const double g = _gutteroffsetinternal;

    // Cancels the base's own top offset, as the radical is drawn for a base that starts at 0.
    base->y -= base->bounds().top();
    index->setScale(0.8);
    index->x = -g;

    const double bw = base->width();
    const double bh = base->height();
    DisplayContainer *radical = addShape(this);
    QPainterPath sign;
    // Drawn from the right end of the overline to the hook on the left. With p = 2 and a base of
    // 30 by 20 the points are (30,2), (0,2), (-2,18), (-4,10) and (-6,10).
    sign.moveTo(bw, 2);
    sign.lineTo(0, 2);
    sign.lineTo(-p, bh - 2);
    sign.lineTo(-2 * p, bh / 2);
    sign.lineTo(-3 * p, bh / 2);
    radical->graphics.stroke(sign, t, formatColour(), false);
    // 3p + g/2 is 6S - 2S = 4S, the same as the 2p used for the base, so the overline starts
    // exactly at the base's left edge. A change to one of these factors needs a matching change in
    // the other.
    radical->x = 3 * p + index->width() + g / 2;
    base->x = index->width() + 2 * p;
    verticallyPositionElements(base, index, radical);
    _alignheight = base->height();
}

// The index ends one line thickness above the hook, which lies at half the base's height: base 20,
// index 8 and thickness 1 give y = 1 and a lower edge at 9.
void MRoot::verticallyPositionElements(MathMLBaseSprite *base, MathMLBaseSprite *index, DisplayContainer *)
{
    index->y = base->height() / 2 - (index->height() + _linethickness);
}

// Uses the root layout with an empty number as the index, so the horizontal distances come out by
// the same rules.
void MSqrt::buildContent(const std::vector<XmlNode> &children)
{
    if (children.size() != 1)
        countError(QStringLiteral("MSQRT"), children);
    MathMLBaseSprite *base = addElement(children[0]);
    MathMLBaseSprite *index = addEmptyNumber();
    renderRootLayout(base, index);
}

// Runs after renderRootLayout has read the index's width for the x positions; that routine does
// not use the index again.
void MSqrt::verticallyPositionElements(MathMLBaseSprite *, MathMLBaseSprite *index, DisplayContainer *)
{
    // The empty index only reserves its width.
    removeChild(index);
}

// Scripts.

void MSubSup::buildContent(const std::vector<XmlNode> &children)
{
    if (children.size() != 3 && children.size() != 4)
        countError(QStringLiteral("MSubSup"), children);
    // Searches the whole markup of the first child, so a marker nested deeper counts too.
    _baseMarked = children[0].toMarkup().contains(QLatin1Char('@'));
    MathMLBaseSprite *base = addElement(children[0]);
    MathMLBaseSprite *sub = addElement(children[1]);
    MathMLBaseSprite *sup = addElement(children[2]);
    renderSubSupLayout(base, sub, sup, children.size() == 4 ? &children[3] : nullptr);
}

// Places scripts at the right of the base; `trailing` may be null and is otherwise built here,
// after the scripts have their places.
void MSubSup::renderSubSupLayout(MathMLBaseSprite *base, MathMLBaseSprite *sub, MathMLBaseSprite *sup,
                                 const XmlNode *trailing)
{
    _gutteroffsetinternal = 2 * _S;
    const double k = MathML::subSupScale();
    base->setPosition(0, 0);
    // The base alone gives the align height, so scripts do not shift the element when a row
    // centres it.
    _alignheight = base->height();
    sub->setScale(k);
    sup->setScale(k);
    sup->x = base->alignWidth() - 2 * _S;
    sup->y = -_S;
    sub->x = base->alignWidth() - 2 * _S;
    // Puts the subscript's lower edge on the base's: a base 20 high and a scaled subscript 12 high
    // give y = 8. The scale therefore has to be set first.
    sub->y = base->height() - sub->height();
    if (_baseMarked) {
        sub->x -= 1;
        sup->x -= 1;
    }
    if (trailing) {
        MathMLBaseSprite *after = addElement(*trailing);
        after->y = 0;
        // Starts at the script that reaches further right, drawn in by 2S, so the longer one
        // decides.
        after->x = std::max(sub->x + sub->width() - 2 * _S, sup->x + sup->width() - 2 * _S);
    }
}

// `word` only names the element in the count error. The absent script becomes an empty number, so
// renderSubSupLayout gets two valid scripts.
void MSubSup::buildOneScript(const std::vector<XmlNode> &children, const QString &word, bool givenIsSub)
{
    if (children.size() != 2 && children.size() != 3)
        countError(word, children);
    _baseMarked = children[0].toMarkup().contains(QLatin1Char('@'));
    MathMLBaseSprite *base = addElement(children[0]);
    MathMLBaseSprite *sub = givenIsSub ? addElement(children[1]) : addEmptyNumber();
    MathMLBaseSprite *sup = givenIsSub ? addEmptyNumber() : addElement(children[1]);
    renderSubSupLayout(base, sub, sup, children.size() == 3 ? &children[2] : nullptr);
}

void MSup::buildContent(const std::vector<XmlNode> &children)
{
    buildOneScript(children, QStringLiteral("MSup"), false);
}

void MSub::buildContent(const std::vector<XmlNode> &children)
{
    buildOneScript(children, QStringLiteral("MSub"), true);
}

// Here the script comes first on the line although it is the second child. The base overlaps its
// advance by 2S: with S = 1 and an advance of 10 the base starts at 8.
void MSupLeft::buildContent(const std::vector<XmlNode> &children)
{
    if (children.size() != 2 && children.size() != 3)
        countError(QStringLiteral("MSup"), children);
    _gutteroffsetinternal = -2 * _S;
    MathMLBaseSprite *base = addElement(children[0]);
    _alignheight = base->height();
    MathMLBaseSprite *sup = addElement(children[1]);
    sup->setScale(MathML::subSupScale());
    sup->setPosition(0, 0);
    base->x = sup->alignWidth() - 2 * _S;
    // A third child follows the base on its line.
    if (children.size() == 3) {
        MathMLBaseSprite *after = addElement(children[2]);
        after->setPosition(base->x + base->alignWidth(), 0);
    }
}

// The children come as base, left script, right script and an optional follower, so the drawn
// order differs from the order in the markup.
void MSupLeftRight::buildContent(const std::vector<XmlNode> &children)
{
    if (children.size() != 3 && children.size() != 4)
        countError(QStringLiteral("MSubSup"), children);
    _gutteroffsetinternal = -2 * _S;
    const double k = MathML::subSupScale();
    MathMLBaseSprite *base = addElement(children[0]);
    _alignheight = base->height();
    MathMLBaseSprite *left = addElement(children[1]);
    MathMLBaseSprite *right = addElement(children[2]);
    left->setScale(k);
    right->setScale(k);
    // The left part's width is already scaled, so the scale enters twice.
    base->x = left->width() * k + 2 * _S;
    left->setPosition(0, 0);
    // Depends on base->x, which in turn needs the scaled left part; the follower below then starts
    // at the right script's right edge.
    right->x = base->x + base->width() - 2 * _S;
    right->y = base->y + base->height() - left->height();
    if (children.size() == 4) {
        MathMLBaseSprite *after = addElement(children[3]);
        after->y = base->y;
        after->x = right->x + right->width();
    }
}

// Under and over.

void MUnderOver::parseAttributes(const XmlNode &xml)
{
    MathMLBaseSprite::parseAttributes(xml);
    // Case does not matter, but a value other than "true" leaves the flag off.
    _accent = xml.attribute(QStringLiteral("accent")).toLower() == QLatin1String("true");
    _accentunder = xml.attribute(QStringLiteral("accentunder")).toLower() == QLatin1String("true");
}

void MUnderOver::buildContent(const std::vector<XmlNode> &children)
{
    if (children.size() != 3)
        countError(QStringLiteral("MUNDEROVER"), children);
    MathMLBaseSprite *base = addElement(children[0]);
    MathMLBaseSprite *under = addElement(children[1]);
    MathMLBaseSprite *over = addElement(children[2]);
    renderUnderOverLayout(base, under, over);
}

void MUnderOver::renderUnderOverLayout(MathMLBaseSprite *base, MathMLBaseSprite *under,
                                       MathMLBaseSprite *over)
{
    const double k = MathML::subSupScale();
    under->setScale(k);
    over->setScale(k);
    // Measured once, after scaling and before any part moves, so the three share one centre: in a
    // width of 40, a part 10 wide goes to x = 15.
    const double W = width();
    for (MathMLBaseSprite *part : {base, under, over})
        part->x = W / 2 - part->width() / 2;
    over->y = 0;
    base->y = 2;
    under->y = base->y + base->height();
    // An accent is drawn nearer to the base by 0.3 of its own height: one 10 high moves 3 down,
    // and an under accent moves up likewise.
    if (_accent)
        over->y += 0.3 * over->height();
    if (_accentunder)
        under->y -= 0.3 * under->height();
}

void MUnder::buildContent(const std::vector<XmlNode> &children)
{
    if (children.size() != 2)
        countError(QStringLiteral("MUnder"), children);
    MathMLBaseSprite *base = addElement(children[0]);
    MathMLBaseSprite *under = addElement(children[1]);
    MathMLBaseSprite *over = addEmptyNumber();
    renderUnderOverLayout(base, under, over);
}

void MOver::buildContent(const std::vector<XmlNode> &children)
{
    if (children.size() != 2)
        countError(QStringLiteral("MOVER"), children);
    MathMLBaseSprite *base = addElement(children[0]);
    MathMLBaseSprite *under = addEmptyNumber();
    MathMLBaseSprite *over = addElement(children[1]);
    renderUnderOverLayout(base, under, over);
}

// Recurring decimal.

void MR::buildContent(const std::vector<XmlNode> &children)
{
    // Throws with the markup of all children, one per line, so nothing after a call to it runs.
    const auto refuse = [&] {
        QStringList parts;
        for (const XmlNode &child : children)
            parts << child.toMarkup();
        throw MathMLError(QStringLiteral("MR needs a number token as its first child:\n") +
                          parts.join(QLatin1Char('\n')));
    };
    if (children.empty() || !children[0].isElement())
        refuse();
    // A follower is taken only when there are exactly three children.
    MathMLBaseSprite *trailing = children.size() == 3 ? addElement(children[2]) : nullptr;
    // The number is built outside the display tree just to get its text; it is freed at the end
    // and its digits are drawn in new fields. A first child that is not a text token is refused.
    const std::unique_ptr<MathMLBaseSprite> number = MathML::parseMathMLNode(children[0]);
    const auto *token = dynamic_cast<const MathMLTextToken *>(number.get());
    if (!token)
        refuse();
    const QString s = token->textField()->field.text();

    // The dot marks the last digit: a filled circle above `digit`, placed from the digit's box.
    const double S = _S;
    const auto addDot = [&](const DisplayContainer *digit) {
        DisplayContainer *dot = addShape(this);
        QPainterPath circle;
        // The centre is w/3 inside the dot's shape and the shape is moved by another w/4, so over
        // a digit 12 wide it lies 4 + 3 = 7 from the digit's left edge.
        circle.addEllipse(QPointF(digit->width() / 3, digit->height() / 5), 0.7 * S, 0.7 * S);
        dot->graphics.fill(circle, formatColour());
        dot->x = digit->x + digit->width() / 4;
        dot->y = -(1.4 * S) / 1.55 * S;
    };
    // Splits off the last digit so that its box can be measured for the dot: "0.16" gives "0.1"
    // and "6". A single character stays whole and carries the dot itself.
    DisplayContainer *a = addBoxedField(this, s.size() > 1 ? s.chopped(1) : s, false);
    _alignheight = a->height();
    if (s.size() > 1) {
        DisplayContainer *b = addBoxedField(this, s.right(1), false);
        b->x = a->width() - 3;
        addDot(b);
        if (trailing)
            trailing->setPosition(b->x + b->width() - 4, 0);
    } else {
        addDot(a);
        if (trailing)
            trailing->setPosition(a->width() - 4, 0);
    }
}

// Fenced list.

void MFenced::parseAttributes(const XmlNode &xml)
{
    MathMLBaseSprite::parseAttributes(xml);
    // Asking for presence rather than content lets an empty attribute replace the default:
    // separators="" turns the separators off.
    if (xml.hasAttribute(QStringLiteral("open")))
        _open = xml.attribute(QStringLiteral("open"));
    if (xml.hasAttribute(QStringLiteral("close")))
        _close = xml.attribute(QStringLiteral("close"));
    if (xml.hasAttribute(QStringLiteral("separators")))
        _separators = xml.attribute(QStringLiteral("separators"));
    _gutteroffsetinternal = -4 * _S;
}

// Builds the items first, stretches the brackets to their height, then lines the items up from
// left to right between them.
void MFenced::buildContent(const std::vector<XmlNode> &children)
{
    struct Item {
        DisplayObject *object;
        MathMLBaseSprite *element; // null for a separator
    };
    std::vector<Item> items;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (i > 0 && !_separators.isEmpty()) {
            // The last separator repeats when there are too few: ";," with four children gives
            // ";", "," and ",". The test for an empty string keeps the index from becoming -1.
            const qsizetype at = std::min<qsizetype>(qsizetype(i) - 1, _separators.size() - 1);
            TextFieldObject *separator = addField();
            separator->field.setHtml(MathML::parseString(QString(_separators[at])));
            items.push_back({separator, nullptr});
        }
        MathMLBaseSprite *element = addElement(children[i]);
        items.push_back({element, element});
    }
    // Taken before the brackets are added, so their own height has no part in it.
    const double H = height();
    const auto stretch = [H](DisplayContainer *box) {
        const double own = box->height();
        // A bracket 20 high beside content 60 high gets scaleY 3; a field without height keeps 1,
        // which avoids a division by zero.
        box->scaleY = own > 0 ? H / own : 1;
    };
    DisplayContainer *opening = addBoxedField(this, _open, true);
    stretch(opening);
    opening->x = 0;

    const Item *previous = nullptr;
    for (const Item &item : items) {
        item.object->y = H / 2 - item.object->height() / 2 + (item.element ? item.element->yoffset() : 0);
        if (!previous) {
            item.object->x = opening->width() + _gutteroffsetinternal;
        } else {
            // An element advances by its alignWidth and then its xoffset, a separator by its plain
            // width.
            const double advance =
                previous->element ? previous->element->alignWidth() : previous->object->width();
            item.object->x =
                previous->object->x + advance + (previous->element ? previous->element->xoffset() : 0);
        }
        previous = &item;
    }

    DisplayContainer *closing = addBoxedField(this, _close, true);
    stretch(closing);
    // The closing bracket already counts in width(), so it is set to 0 before the width that
    // places it is measured.
    closing->x = 0;
    closing->x = width() + _gutteroffsetinternal;
}

} // namespace mathml
