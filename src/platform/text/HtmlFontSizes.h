#pragma once

#include <QString>

namespace platform {

// The largest and smallest font size, in pixels, that markup can ask for: a size from outside
// (a server's text) cannot make a field lay out glyphs of absurd size.
inline constexpr double MARKUP_FONT_SIZE_MIN = 1;
inline constexpr double MARKUP_FONT_SIZE_MAX = 1000;

// Rewrites every `<font size=…>` of `html` into a style size in pixels, as text fields read it:
// "12" is 12 pixels and "+2" or "-2" is that many pixels more or less than the enclosing size,
// `baseSize` outside any font tag. A size that is not a number is dropped (the enclosing size
// stays). Other attributes, the rest of a style and everything outside font tags are kept.
// (Qt's reader would take the number as one of HTML's seven relative sizes.)
QString pixelFontSizes(const QString &html, double baseSize);

} // namespace platform
