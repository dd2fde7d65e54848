/*
 * Supplies what formula elements share: common attributes, child creation, text extraction and the
 * error for a wrong child count. Building recurses: build hands the child nodes to the subclass's
 * buildContent, whose addElement calls go back through MathML::parseMathMLNode. The scale and
 * platform hooks also live here; an element samples them once on construction, so a later change
 * leaves existing elements as they were.
 */
#include "math/display/mathml/MathMLBaseSprite.h"

#include "math/display/mathml/MathML.h"
#include "math/display/mathml/MathMLError.h"
#include "math/display/mathml/MathMLSettings.h"

#include <cmath>

namespace mathml {

std::function<double()> MathMLSettings::averageScale = [] { return 1.0; };
std::function<QString()> MathMLSettings::platform = [] { return MathMLSettings::PLATFORM_GOOGLE; };

// An empty hook or a zero, negative or non-finite result gives 1; 250 is capped to 100.
double MathMLSettings::scale()
{
    const double s = averageScale ? averageScale() : 1.0;
    return std::isfinite(s) && s > 0 ? std::min(s, 100.0) : 1.0;
}

bool MathMLSettings::isGooglePlay()
{
    return !platform || platform() == PLATFORM_GOOGLE;
}

double numberAttribute(const XmlNode &xml, const QString &name, double fallback)
{
    if (!xml.hasAttribute(name))
        return fallback;
    bool ok = false;
    const double value = xml.attribute(name).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return fallback;
    return std::clamp(value, -100000.0, 100000.0);
}

MathMLBaseSprite::MathMLBaseSprite()
    : _S(MathMLSettings::scale()), _googlePlay(MathMLSettings::isGooglePlay())
{}

void MathMLBaseSprite::build(const XmlNode &xml)
{
    parseAttributes(xml);
    buildContent(xml.children);
}

// The parent gives up ownership, so dropping the result deletes this element.
std::unique_ptr<DisplayObject> MathMLBaseSprite::destroy()
{
    return parent() ? parent()->removeChild(this) : nullptr;
}

void MathMLBaseSprite::parseAttributes(const XmlNode &xml)
{
    _xoffset = numberAttribute(xml, QStringLiteral("xoffset"), 0);
    _yoffset = numberAttribute(xml, QStringLiteral("yoffset"), 0);
    if (xml.hasAttribute(QStringLiteral("visible"))) {
        const QString v = xml.attribute(QStringLiteral("visible"));
        // Matching is exact: "TRUE" hides the element too.
        visible = v == QLatin1String("true") || v == QLatin1String("t") || v == QLatin1String("1");
    }
}

MathMLBaseSprite *MathMLBaseSprite::addElement(const XmlNode &node)
{
    if (node.isText())
        throw MathMLError(QStringLiteral("MathML - Text must be inside a token element: ") + node.text);
    // The child is fully built before it is attached, so its parent() is still null during its
    // buildContent.
    return addChild(MathML::parseMathMLNode(node));
}

MathMLBaseSprite *MathMLBaseSprite::addEmptyNumber()
{
    return addElement(XmlNode::element(QStringLiteral("mn")));
}

TextFieldObject *MathMLBaseSprite::addField()
{
    return addChild(MathML::generateTextField());
}

QString MathMLBaseSprite::contentAsText(const std::vector<XmlNode> &children)
{
    QString out;
    // A single non-text child switches all the children to markup, text nodes included.
    bool simple = true;
    for (const XmlNode &child : children)
        simple = simple && child.isText();
    for (const XmlNode &child : children)
        out += simple ? child.text : child.toMarkup();
    return out;
}

void MathMLBaseSprite::countError(const QString &word, const std::vector<XmlNode> &children)
{
    QStringList parts;
    for (const XmlNode &child : children)
        parts << child.toMarkup();
    throw MathMLError(word + QStringLiteral(" was given incorrect number of properties:\n") +
                      parts.join(QLatin1Char('\n')));
}

} // namespace mathml
