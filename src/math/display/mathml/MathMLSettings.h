#pragma once

#include <QString>

#include <functional>

namespace mathml {

// The two screen facts the elements read while they build: the average scale factor S and the
// store platform ("Apple" or "Google Play"). The application points them at its settings once at
// start-up; tests set values of their own. The renderer reads them anew for every element.
struct MathMLSettings {
    static inline const QString PLATFORM_GOOGLE = QStringLiteral("Google Play");

    static std::function<double()> averageScale;
    static std::function<QString()> platform;

    // S, or 1 when the source gives no usable number.
    static double scale();
    static bool isGooglePlay();
};

} // namespace mathml
