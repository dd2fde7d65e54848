#pragma once

#include "math/display/mathml/MathMLBaseSprite.h"

#include <optional>

namespace mathml {

// A token that draws exactly one text field holding its content.
class MathMLTextToken : public MathMLBaseSprite
{
public:
    TextFieldObject *textField() const { return _field; }

protected:
    // Makes the field and sets `html` into it through MathML::parseString.
    void setContent(const QString &html);

    TextFieldObject *_field = nullptr;
};

// Identifier: "Question:" and "Explanation:" are drawn bold; advances by its field's build width
// (measured when first asked: a top-level text only borrows the field and lays it out anew).
class MI : public MathMLTextToken
{
public:
    double alignWidth() const override;
    QString typeName() const override { return QStringLiteral("MI"); }

protected:
    void buildContent(const std::vector<XmlNode> &children) override;
    mutable std::optional<double> _alignWidth;
};

// Number: advances by its current width, so a scale set on it counts.
class MN : public MathMLTextToken
{
public:
    QString typeName() const override { return QStringLiteral("MN"); }

protected:
    void buildContent(const std::vector<XmlNode> &children) override;
};

// Operator: "+" and "=" get a blank each side, "^" shows "< ", "^^" shows ">".
class MO : public MathMLTextToken
{
public:
    double alignWidth() const override { return _alignWidth; }
    QString typeName() const override { return QStringLiteral("MO"); }

protected:
    void buildContent(const std::vector<XmlNode> &children) override;
    double _alignWidth = 0;
};

// Text: every "&nbsp;" written out becomes a blank.
class MText : public MathMLTextToken
{
public:
    double alignWidth() const override { return _alignWidth; }
    QString typeName() const override { return QStringLiteral("MText"); }

protected:
    void buildContent(const std::vector<XmlNode> &children) override;
    double _alignWidth = 0;
};

// Bold text, shifted 2S right on Google Play.
class B : public MathMLTextToken
{
public:
    double alignWidth() const override;
    QString typeName() const override { return QStringLiteral("B"); }

protected:
    void buildContent(const std::vector<XmlNode> &children) override;
};

// Italic-bold letters; a leading "@" marks a letter that reaches 3 pixels to the left.
class I : public MathMLTextToken
{
public:
    double alignWidth() const override;
    QString typeName() const override { return QStringLiteral("I"); }
    bool markerOn() const { return _marker; }

protected:
    void buildContent(const std::vector<XmlNode> &children) override;
    bool _marker = false;
};

// A line break inside a field (it does not break the flow).
class BR : public MathMLTextToken
{
public:
    QString typeName() const override { return QStringLiteral("BR"); }

protected:
    void buildContent(const std::vector<XmlNode> &children) override;
};

// Text with a right arrow drawn over it.
class MArrowRight : public MathMLBaseSprite
{
public:
    double alignWidth() const override { return _alignWidth + 2 * _S; }
    double alignHeight() const override { return height() - 2 * _S; }
    QString typeName() const override { return QStringLiteral("MArrowRight"); }

protected:
    void buildContent(const std::vector<XmlNode> &children) override;
    double _alignWidth = 0;
};

// A black rectangle of the given width, height and depth.
class MSpace : public MathMLBaseSprite
{
public:
    double alignHeight() const override;
    QString typeName() const override { return QStringLiteral("MSpace"); }

protected:
    void parseAttributes(const XmlNode &xml) override;
    void buildContent(const std::vector<XmlNode> &children) override;
    double _width = 0;
    double _height = 0;
    double _depth = 0;
};

// A row: children side by side, centred on their align heights.
class MRow_bak2 : public MathMLBaseSprite
{
public:
    double alignWidth() const override { return mywidth; }
    QString typeName() const override { return QStringLiteral("MRow_bak2"); }

protected:
    void buildContent(const std::vector<XmlNode> &children) override;
    int mywidth = 0;
};

} // namespace mathml
