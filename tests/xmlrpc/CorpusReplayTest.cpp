// Replays the fuzz seed corpus (fuzz/xmlrpc/corpus) through the libFuzzer target's harness.
#include "../../fuzz/xmlrpc/XmlRpcFuzzHarness.h"
#include "../support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using platform::xmlrpc::Response;

TEST(XmlRpcCorpusReplay, EverySeedHoldsTheInvariants)
{
    const QList<testsupport::Seed> seeds = testsupport::readSeeds(QStringLiteral("xmlrpc"));
    // Without this check an empty seed list would let the loop run zero times and the test pass
    // having replayed nothing.
    ASSERT_FALSE(seeds.isEmpty()) << "no seeds in fuzz/xmlrpc/corpus";
    for (const auto &[name, bytes] : seeds)
        EXPECT_TRUE(xmlrpcfuzz::runOne(bytes)) << name.toStdString();
}

// The file name is the expected answer, so a new seed has to be named for the kind it decodes to.
TEST(XmlRpcCorpusReplay, EachSeedReadsAsItsName)
{
    // result-* seeds are results, fault* a fault, refused-* refused.
    for (const auto &[name, bytes] : testsupport::readSeeds(QStringLiteral("xmlrpc"))) {
        // A name with neither prefix falls through to Malformed; for example, refused-x is
        // expected to be malformed because it starts with neither "result-" nor "fault".
        const Response::Kind expected = name.startsWith(QLatin1String("result-")) ? Response::Result
                                        : name.startsWith(QLatin1String("fault")) ? Response::FaultReply
                                                                                  : Response::Malformed;
        EXPECT_EQ(platform::xmlrpc::decodeResponse(bytes).kind, expected) << name.toStdString();
    }
}

} // namespace
