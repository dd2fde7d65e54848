#include "MathMLFuzzInput.h"

#include "platform/text/FixedTextMetrics.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // PELLITON_FUZZ_FIXED_METRIC=1 swaps Qt's text engine for the fixed metric: many more runs a
    // second through the layout itself, none through font fallback.
    if (qEnvironmentVariableIntValue("PELLITON_FUZZ_FIXED_METRIC") == 1)
        platform::TextMetrics::setActive(std::make_shared<platform::FixedTextMetrics>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    mathmlfuzz::layOut(data, size);
    return 0;
}
