// Replays the fuzz seed corpus (fuzz/remoting/corpus) through the libFuzzer target's harness.
#include "../../fuzz/remoting/RemotingFuzzHarness.h"
#include "../support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using platform::remoting::ReplyOutcome;

TEST(RemotingCorpusReplay, EverySeedHoldsTheInvariants)
{
    const QList<testsupport::Seed> seeds = testsupport::readSeeds(QStringLiteral("remoting"));
    ASSERT_FALSE(seeds.isEmpty()) << "no seeds in fuzz/remoting/corpus";
    for (const auto &[name, bytes] : seeds) {
        EXPECT_TRUE(remotingfuzz::runOne(bytes)) << name.toStdString();
    }
}

struct SeedCase {
    const char *file;
    ReplyOutcome::Kind kind;
};

class RemotingSeed : public ::testing::TestWithParam<SeedCase>
{
};

TEST_P(RemotingSeed, ReadsAsItsKind)
{
    QFile file(testsupport::sourceDir() + QStringLiteral("/fuzz/remoting/corpus/") +
               QString::fromLatin1(GetParam().file));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(platform::remoting::interpretReply(file.readAll(), QStringLiteral("/1")).kind, GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RemotingSeed,
                         ::testing::Values(SeedCase{"reply-sections.bin", ReplyOutcome::Result},
                                           SeedCase{"reply-last-update.bin", ReplyOutcome::Result},
                                           SeedCase{"reply-papers.bin", ReplyOutcome::Result},
                                           SeedCase{"reply-fault.bin", ReplyOutcome::Fault},
                                           SeedCase{"reply-version9.bin", ReplyOutcome::BadVersion},
                                           SeedCase{"reply-other-call.bin", ReplyOutcome::NoAnswer},
                                           SeedCase{"garbage.html", ReplyOutcome::BadVersion}));

TEST(AssignmentsReply, OnlyAnObjectWithAPayloadListCounts)
{
    EXPECT_TRUE(HTTPService::parseAssignmentsReply(R"({"payload":[]})"));
    EXPECT_FALSE(HTTPService::parseAssignmentsReply(R"({"payload":{}})"));
    EXPECT_FALSE(HTTPService::parseAssignmentsReply(R"([{"payload":[]}])"));
    EXPECT_FALSE(HTTPService::parseAssignmentsReply(R"({"payload":[])"));
    EXPECT_FALSE(HTTPService::parseAssignmentsReply(""));
}

} // namespace
