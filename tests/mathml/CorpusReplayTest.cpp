// Replays the fuzzer's seed corpus (and any inputs saved beside it) through the same entry the
// libFuzzer target uses, with Qt's text engine.
#include "../../fuzz/mathml/MathMLFuzzInput.h"
#include "../support/TestSupport.h"

#include "platform/text/QtTextMetrics.h"

#include <gtest/gtest.h>

namespace {

class CorpusReplayTest : public ::testing::Test
{
protected:
    ~CorpusReplayTest() override
    {
        mathml::MathMLSettings::averageScale = _scale;
        mathml::MathMLSettings::platform = _platform;
        mathml::MathML::theMaxWidth = 0;
    }

    platform::ScopedTextMetrics _metrics{std::make_shared<platform::QtTextMetrics>()};
    std::function<double()> _scale = mathml::MathMLSettings::averageScale;
    std::function<QString()> _platform = mathml::MathMLSettings::platform;
};

TEST_F(CorpusReplayTest, EverySeedEndsWithADrawingOrAnError)
{
    const QList<testsupport::Seed> seeds = testsupport::readSeeds(QStringLiteral("mathml"));
    ASSERT_GE(seeds.size(), 20);
    // Seeds that must be refused; every other seed lays out.
    const QStringList refused = {QStringLiteral("seed-count-errors"), QStringLiteral("seed-unsupported"),
                                 QStringLiteral("seed-bare-text"), QStringLiteral("seed-doctype")};
    for (const auto &[name, bytes] : seeds) {
        SCOPED_TRACE(name.toStdString());
        const bool laidOut = mathmlfuzz::layOut(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                                std::size_t(bytes.size()));
        if (name.startsWith(QLatin1String("seed-"))) {
            EXPECT_EQ(laidOut, !refused.contains(name));
        }
    }
}

} // namespace
