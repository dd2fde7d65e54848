// Replays the fuzz seed corpus (fuzz/amf/corpus) through the same harness as the libFuzzer target.
#include "../../fuzz/amf/AmfFuzzHarness.h"
#include "../support/TestSupport.h"

#include <gtest/gtest.h>

using namespace platform::amf;

namespace {

TEST(AmfCorpusReplay, EverySeedHoldsTheInvariants)
{
    const QList<testsupport::Seed> seeds = testsupport::readSeeds(QStringLiteral("amf"));
    ASSERT_FALSE(seeds.isEmpty()) << "no seeds in fuzz/amf/corpus";
    for (const auto &[name, bytes] : seeds) {
        EXPECT_TRUE(amffuzz::runOne(bytes)) << name.toStdString();
        // Seeds named after their form are valid inputs of that form (found crashers are not).
        if (name.startsWith(QLatin1String("amf3-"))) {
            EXPECT_EQ(decodeAmf3(bytes).error.toStdString(), "") << name.toStdString();
        } else if (name.startsWith(QLatin1String("amf0-"))) {
            EXPECT_EQ(decodeAmf0(bytes).error.toStdString(), "") << name.toStdString();
        } else if (name.startsWith(QLatin1String("packet-"))) {
            EXPECT_EQ(decodePacket(bytes).error.toStdString(), "") << name.toStdString();
        }
    }
}

} // namespace
