#pragma once

#include "math/display/mathml/DisplayTree.h"
#include "platform/xml/XmlNode.h"

#include <memory>
#include <vector>

namespace mathml {

using platform::xml::XmlNode;

// The base of every formula element: a container that draws the element and holds the element
// objects of its children. Elements are made only by MathML::parseMathMLNode while a layout runs:
// construction, then parseAttributes, then one buildContent with the element's child nodes.
class MathMLBaseSprite : public DisplayContainer
{
public:
    MathMLBaseSprite();

    // Runs the element's construction order on `xml`.
    void build(const XmlNode &xml);

    // Takes the element out of its parent and hands it to the caller (null without a parent).
    virtual std::unique_ptr<DisplayObject> destroy();
    virtual double xoffset() const { return _xoffset * _S; }
    virtual double yoffset() const { return _yoffset * _S; }
    // The height by which a row centres the element.
    virtual double alignHeight() const { return height(); }
    // The advance: how far the next item starts after this one.
    virtual double alignWidth() const { return width(); }
    virtual double xalignWithSubSup() const { return 0; }
    virtual double yalignWithSubSup() const { return 0; }

    QString typeName() const override = 0;

protected:
    virtual void parseAttributes(const XmlNode &xml);
    virtual void buildContent(const std::vector<XmlNode> &children) = 0;

    // Builds a child element through the factory and adds it; text is refused.
    MathMLBaseSprite *addElement(const XmlNode &node);
    // An empty number token standing for a missing part.
    MathMLBaseSprite *addEmptyNumber();
    // A new field in the layout's format, added to this element.
    TextFieldObject *addField();

    // The element's content as text: its text when it holds only text, else its children's markup.
    static QString contentAsText(const std::vector<XmlNode> &children);
    // Raises "<word> was given incorrect number of properties:" and the children's markup.
    [[noreturn]] static void countError(const QString &word, const std::vector<XmlNode> &children);

    // S and the platform as they were when the element was made.
    double _S = 1;
    bool _googlePlay = true;
    double _xoffset = 0;
    double _yoffset = 0;
};

// A number from an attribute, or `fallback` when it is missing, not a number or not finite.
// Values are kept within ±100000 pixels so that no layout value can overflow.
double numberAttribute(const XmlNode &xml, const QString &name, double fallback);

} // namespace mathml
