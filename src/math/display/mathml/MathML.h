#pragma once

#include "math/display/mathml/DisplayTree.h"
#include "math/display/mathml/MathMLError.h"
#include "platform/text/TextFormat.h"
#include "platform/xml/XmlNode.h"

#include <memory>
#include <optional>
#include <vector>

namespace mathml {

class MathMLBaseSprite;

// Lays formula markup out into a display tree, line by line, no wider than theMaxWidth. The
// layout state is static: one parse runs at a time, and every caller sets theMaxWidth first.
//
// Errors: parse throws MathMLError with the renderer's message (an unsupported tag, a wrong number
// of children, bare text among elements, markup nested too deeply); nothing is left half-set.
// Callers that would rather have a value use tryParse, which also reads the markup text.
class MathML
{
public:
    // Never used: the class is static. Throws "MathML cannot be directly instantiated.".
    MathML();

    static int theMaxWidth;
    static int textSize;

    static std::unique_ptr<DisplayContainer> parse(const platform::xml::XmlNode &xml,
                                                   std::optional<platform::TextFormat> format = std::nullopt,
                                                   std::optional<bool> embedFonts = std::nullopt);

    struct Outcome {
        std::unique_ptr<DisplayContainer> drawing; // null on failure
        QString error;
    };
    // Reads `markup` ("<math>…</math>") and lays it out; a failure is the error text, never thrown.
    static Outcome tryParse(const QString &markup, std::optional<platform::TextFormat> format = std::nullopt);

    // The format the screens draw formulas in: "Arial" at size × S in the given colour.
    static platform::TextFormat formulaFormat(double size = 16, const QColor &color = QColor(0, 0, 0));

    static platform::TextFormat defaultTextFormat();
    static void setDefaultTextFormat(const platform::TextFormat &format);
    static bool defaultEmbedFonts();
    static void setDefaultEmbedFonts(bool embed);
    static void resetDefaultTextFormat();

    // For the element classes.
    static std::unique_ptr<MathMLBaseSprite> parseMathMLNode(const platform::xml::XmlNode &xml);
    static std::unique_ptr<TextFieldObject> generateTextField();
    static QString parseString(const QString &text) { return text; }
    static double subSupScale() { return textSize < 16 ? 0.7 : 0.6; }
    static const platform::TextFormat &currentTextFormat();

    // Deepest element nesting parseMathMLNode builds.
    static constexpr int MAX_DEPTH = 120;

private:
    static void alignTheObject(DisplayObject *item, double advance);
    static void midPintLine();
    static std::vector<std::unique_ptr<TextFieldObject>> splitTheText(const platform::xml::XmlNode &xml,
                                                                      int startX);

    static std::optional<platform::TextFormat> _format;
    static bool _embedFonts;
    static int _currentX;
    static int _currentY;
    // The items of the line being filled, with their heights.
    struct LineItem {
        DisplayObject *item;
        double height;
    };
    static std::vector<LineItem> _line;
    static int maxHeight;
};

// Truncates toward zero into a whole pixel, keeping far-off or undefined values in range.
int truncPixels(double value);

} // namespace mathml
