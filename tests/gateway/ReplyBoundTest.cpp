// The reply bound holds memory, not only the result: a reply that passes it, however fast it
// comes, is refused with little more than the bound held. Each run is one request from a fresh
// process (tools/webprobe), whose peak resident memory is what is checked, against a flood
// poured as fast as the process reads it.
#include "FloodProbe.h"
#include "platform/remoting/SafeRequest.h"

#include <gtest/gtest.h>

namespace {

using platform::remoting::MaxReplyBytes;

// A process of the web client alone holds about 13 MB; the body the bound allows comes on top.
constexpr long AllowedPeakKb = (MaxReplyBytes + 24 * 1024 * 1024) / 1024;
constexpr int RunsEach = 3;
constexpr qint64 GiB = 1024LL * 1024 * 1024;

struct FloodCase {
    const char *name;
    qint64 bytes; // 0: endless
    bool post;
    bool refused;
};

class ReplyBound : public ::testing::TestWithParam<FloodCase>
{
protected:
    void SetUp() override { ASSERT_TRUE(server.listen()); }

    webprobe::FloodServer server;
};

TEST_P(ReplyBound, PeakMemoryStaysNearTheBound)
{
    const FloodCase &flood = GetParam();
    const QString url = flood.bytes > 0 ? server.floodUrl(flood.bytes) : server.endlessUrl();
    for (int run = 0; run < RunsEach; ++run) {
        SCOPED_TRACE(run);
        const webprobe::ProbeResult result = webprobe::probe(url, flood.post);
        ASSERT_TRUE(result.ran);
        if (flood.refused) {
            EXPECT_EQ(result.failure.toStdString(), "Cancelled");
            EXPECT_EQ(result.refusalReason.toStdString(), "reply too large");
            EXPECT_EQ(result.bodyBytes, 0);
        } else {
            EXPECT_EQ(result.failure.toStdString(), "None");
            EXPECT_EQ(result.refusalReason.toStdString(), "");
            EXPECT_EQ(result.bodyBytes, flood.bytes);
        }
        EXPECT_GT(result.peakKb, 0);
        EXPECT_LE(result.peakKb, AllowedPeakKb);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Floods, ReplyBound,
    ::testing::Values(FloodCase{"EndlessGet", 0, false, true}, FloodCase{"EndlessPost", 0, true, true},
                      FloodCase{"ChunkedGibibyteGet", GiB, false, true},
                      FloodCase{"ChunkedGibibytePost", GiB, true, true},
                      FloodCase{"ChunkedOneByteOverTheBound", MaxReplyBytes + 1, false, true},
                      FloodCase{"ChunkedExactlyTheBound", MaxReplyBytes, false, false}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
