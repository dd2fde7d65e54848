#pragma once

// One fuzz input through the formula renderer: the first byte picks the line width, the scale and
// the platform, the rest is the markup. Shared by the libFuzzer target and the corpus replay test.

#include "math/display/mathml/MathML.h"
#include "math/display/mathml/MathMLSettings.h"

#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

namespace mathmlfuzz {

// Returns whether the markup laid out (false: an error value came back).
inline bool layOut(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return false;
    const std::uint8_t control = data[0];
    static const double scales[] = {0.9, 1.0, 1.2, 2.5};
    const double S = scales[control & 3];
    mathml::MathMLSettings::averageScale = [S] { return S; };
    const bool apple = (control & 4) != 0;
    mathml::MathMLSettings::platform = [apple] {
        return apple ? QStringLiteral("Apple") : QStringLiteral("Google Play");
    };
    mathml::MathML::theMaxWidth = int(control >> 3) * 12 - 12;

    const QString markup = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    auto outcome = mathml::MathML::tryParse(markup, mathml::MathML::formulaFormat(16));
    if (!outcome.drawing)
        return false;
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    outcome.drawing->paint(&painter);
    painter.end();
    (void)outcome.drawing->describe();
    return true;
}

} // namespace mathmlfuzz
