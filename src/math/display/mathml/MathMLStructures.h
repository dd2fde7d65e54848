#pragma once

#include "math/display/mathml/MathMLBaseSprite.h"

namespace mathml {

// Fraction: numerator over denominator with a bar, an optional trailing element after it.
class MFrac : public MathMLBaseSprite
{
public:
    double alignWidth() const override { return width() + _gutteroffsetexternal; }
    double alignHeight() const override { return height() + _gutteroffsetexternal; }
    QString typeName() const override { return QStringLiteral("MFrac"); }
    virtual double getScale() const { return _S; }

    int theOverallWidth = 0;

protected:
    void parseAttributes(const XmlNode &xml) override;
    void buildContent(const std::vector<XmlNode> &children) override;

    double _linethickness = 0;
    double _gutteroffsetexternal = 0;
};

// A fraction whose parts are always drawn at 0.6.
class MFracSmall : public MFrac
{
public:
    QString typeName() const override { return QStringLiteral("MFracSmall"); }
    double getScale() const override { return 0.6; }
};

// Column vector: two entries between curved brackets, no bar.
class MVect : public MFrac
{
public:
    QString typeName() const override { return QStringLiteral("MVect"); }

protected:
    void buildContent(const std::vector<XmlNode> &children) override;
};

class MVectSmall : public MVect
{
public:
    QString typeName() const override { return QStringLiteral("MVectSmall"); }
    double getScale() const override { return 0.6; }
};

// Root with an index; the square root uses an empty index.
class MRoot : public MathMLBaseSprite
{
public:
    double alignHeight() const override { return _alignheight; }
    QString typeName() const override { return QStringLiteral("MRoot"); }

protected:
    void buildContent(const std::vector<XmlNode> &children) override;
    virtual void renderRootLayout(MathMLBaseSprite *base, MathMLBaseSprite *index);
    virtual void verticallyPositionElements(MathMLBaseSprite *base, MathMLBaseSprite *index,
                                            DisplayContainer *radical);

    double _linethickness = 0;
    double _radicalpointwidth = 0;
    double _gutteroffsetinternal = 0;
    double _alignheight = 0;
};

class MSqrt : public MRoot
{
public:
    double yalignWithSubSup() const override { return 3; }
    QString typeName() const override { return QStringLiteral("MSqrt"); }

protected:
    void buildContent(const std::vector<XmlNode> &children) override;
    void verticallyPositionElements(MathMLBaseSprite *base, MathMLBaseSprite *index,
                                    DisplayContainer *radical) override;
};

// Base with subscript and superscript, an optional trailing element.
class MSubSup : public MathMLBaseSprite
{
public:
    double alignWidth() const override { return width() + (_googlePlay ? 2 * _S : 0); }
    double alignHeight() const override { return _alignheight; }
    QString typeName() const override { return QStringLiteral("MSubSup"); }

protected:
    void buildContent(const std::vector<XmlNode> &children) override;
    virtual void renderSubSupLayout(MathMLBaseSprite *base, MathMLBaseSprite *sub, MathMLBaseSprite *sup,
                                    const XmlNode *trailing = nullptr);
    // The one-script forms: base, the given script (the other an empty number), a trailing element.
    void buildOneScript(const std::vector<XmlNode> &children, const QString &word, bool givenIsSub);

    // Whether the base's markup carries the italic marker.
    bool _baseMarked = false;
    double _gutteroffsetinternal = 0;
    double _alignheight = 0;
};

class MSup : public MSubSup
{
public:
    QString typeName() const override { return QStringLiteral("MSup"); }

protected:
    void buildContent(const std::vector<XmlNode> &children) override;
};

class MSub : public MSubSup
{
public:
    QString typeName() const override { return QStringLiteral("MSub"); }

protected:
    void buildContent(const std::vector<XmlNode> &children) override;
};

// Superscript on the left of its base.
class MSupLeft : public MSubSup
{
public:
    QString typeName() const override { return QStringLiteral("MSupLeft"); }

protected:
    void buildContent(const std::vector<XmlNode> &children) override;
};

// Left superscript with a right subscript.
class MSupLeftRight : public MSubSup
{
public:
    QString typeName() const override { return QStringLiteral("MSupLeftRight"); }

protected:
    void buildContent(const std::vector<XmlNode> &children) override;
};

// Base with parts centred under and over it.
class MUnderOver : public MathMLBaseSprite
{
public:
    QString typeName() const override { return QStringLiteral("MUnderOver"); }

protected:
    void parseAttributes(const XmlNode &xml) override;
    void buildContent(const std::vector<XmlNode> &children) override;
    virtual void renderUnderOverLayout(MathMLBaseSprite *base, MathMLBaseSprite *under,
                                       MathMLBaseSprite *over);

    bool _accent = false;
    bool _accentunder = false;
};

class MUnder : public MUnderOver
{
public:
    QString typeName() const override { return QStringLiteral("MUnder"); }

protected:
    void buildContent(const std::vector<XmlNode> &children) override;
};

class MOver : public MUnderOver
{
public:
    QString typeName() const override { return QStringLiteral("MOver"); }

protected:
    void buildContent(const std::vector<XmlNode> &children) override;
};

// Recurring decimal: a dot over the number's last digit.
class MR : public MathMLBaseSprite
{
public:
    double alignWidth() const override { return width() - 4; }
    double alignHeight() const override { return _alignheight; }
    QString typeName() const override { return QStringLiteral("MR"); }

protected:
    void buildContent(const std::vector<XmlNode> &children) override;
    double _alignheight = 0;
};

// Children between stretched brackets, with separators between them.
class MFenced : public MathMLBaseSprite
{
public:
    QString typeName() const override { return QStringLiteral("MFenced"); }

protected:
    void parseAttributes(const XmlNode &xml) override;
    void buildContent(const std::vector<XmlNode> &children) override;

    QString _open = QStringLiteral("(");
    QString _close = QStringLiteral(")");
    QString _separators = QStringLiteral(",");
    double _gutteroffsetinternal = 0;
};

} // namespace mathml
