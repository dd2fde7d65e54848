// Replays the fuzz seed corpora (fuzz/remoting/corpus, fuzz/questionrows/corpus) through the
// libFuzzer targets' harnesses.
#include "../../fuzz/questionrows/QuestionRowsFuzzHarness.h"
#include "../../fuzz/remoting/RemotingFuzzHarness.h"
#include "../support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using platform::remoting::ReplyOutcome;

// Runs every seed even after one fails, because the check inside the loop does not end the test.
// The failure message names the seed.
TEST(RemotingCorpusReplay, EverySeedHoldsTheInvariants)
{
    const QList<testsupport::Seed> seeds = testsupport::readSeeds(QStringLiteral("remoting"));
    // Without this an empty or unfound corpus would pass, since the loop would have nothing to
    // check.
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

// Each file is read as the answer to the call with response id "/1", and just the kind of the
// outcome is compared.
TEST_P(RemotingSeed, ReadsAsItsKind)
{
    QFile file(testsupport::sourceDir() + QStringLiteral("/fuzz/remoting/corpus/") +
               QString::fromLatin1(GetParam().file));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(platform::remoting::interpretReply(file.readAll(), QStringLiteral("/1")).kind, GetParam().kind);
}

// The web page expects the same kind as the packet with the odd version, so a body that is no
// packet at all is reported as a bad version too.
INSTANTIATE_TEST_SUITE_P(Seeds, RemotingSeed,
                         ::testing::Values(SeedCase{"reply-sections.bin", ReplyOutcome::Result},
                                           SeedCase{"reply-last-update.bin", ReplyOutcome::Result},
                                           SeedCase{"reply-papers.bin", ReplyOutcome::Result},
                                           SeedCase{"reply-fault.bin", ReplyOutcome::Fault},
                                           SeedCase{"reply-version9.bin", ReplyOutcome::BadVersion},
                                           SeedCase{"reply-other-call.bin", ReplyOutcome::NoAnswer},
                                           SeedCase{"garbage.html", ReplyOutcome::BadVersion}));

// The outermost value must be an object and its payload a list. An empty list is enough, while a
// payload that is an object, or an outer list around a proper object, is refused.
TEST(AssignmentsReply, OnlyAnObjectWithAPayloadListCounts)
{
    EXPECT_TRUE(HTTPService::parseAssignmentsReply(R"({"payload":[]})"));
    EXPECT_FALSE(HTTPService::parseAssignmentsReply(R"({"payload":{}})"));
    EXPECT_FALSE(HTTPService::parseAssignmentsReply(R"([{"payload":[]}])"));
    // The closing brace is left out on purpose: text that is cut short must be refused even though
    // its payload list is complete.
    EXPECT_FALSE(HTTPService::parseAssignmentsReply(R"({"payload":[])"));
    EXPECT_FALSE(HTTPService::parseAssignmentsReply(""));
}

TEST(QuestionRowsCorpusReplay, EverySeedHoldsTheInvariants)
{
    const QList<testsupport::Seed> seeds = testsupport::readSeeds(QStringLiteral("questionrows"));
    ASSERT_FALSE(seeds.isEmpty()) << "no seeds in fuzz/questionrows/corpus";
    for (const auto &[name, bytes] : seeds) {
        EXPECT_TRUE(questionrowsfuzz::runOne(bytes)) << name.toStdString();
    }
}

// A count of 0 and a count of -1 differ: 0 is an accepted answer without rows, -1 means that the
// decoded value is refused as a whole.
struct RowsSeedCase {
    const char *file;
    int kept; // -1: no answer at all
};

class QuestionRowsSeed : public ::testing::TestWithParam<RowsSeedCase>
{
};

// The seed's rows as `filter` keeps them.
void expectKept(const RowsSeedCase &seed, std::optional<QVariantList> (*filter)(const QVariant &))
{
    QFile file(testsupport::sourceDir() + QStringLiteral("/fuzz/questionrows/corpus/") +
               QString::fromLatin1(seed.file));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const platform::amf::DecodeResult decoded = platform::amf::decodeAmf3(file.readAll());
    ASSERT_TRUE(decoded.ok());
    const std::optional<QVariantList> rows = filter(decoded.value);
    if (seed.kept < 0) {
        EXPECT_FALSE(rows);
        return;
    }
    ASSERT_TRUE(rows) << seed.file;
    EXPECT_EQ(rows->size(), seed.kept);
}

TEST_P(QuestionRowsSeed, KeepsOnlyQuestionRecords)
{
    expectKept(GetParam(), questionRowsOf);
}

INSTANTIATE_TEST_SUITE_P(Seeds, QuestionRowsSeed,
                         ::testing::Values(RowsSeedCase{"questions.amf3", 3},
                                           RowsSeedCase{"empty-list.amf3", 0},
                                           RowsSeedCase{"number.amf3", -1}, RowsSeedCase{"text.amf3", -1},
                                           RowsSeedCase{"map.amf3", -1}, RowsSeedCase{"junk-rows.amf3", -1},
                                           RowsSeedCase{"mixed-rows.amf3", 2},
                                           RowsSeedCase{"nested-list.amf3", 1},
                                           RowsSeedCase{"section-rows.amf3", -1}));

class SectionRowsSeed : public ::testing::TestWithParam<RowsSeedCase>
{
};

TEST_P(SectionRowsSeed, KeepsOnlySectionRecords)
{
    expectKept(GetParam(), sectionRowsOf);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SectionRowsSeed,
                         ::testing::Values(RowsSeedCase{"section-rows.amf3", 1},
                                           RowsSeedCase{"empty-list.amf3", 0},
                                           RowsSeedCase{"questions.amf3", -1}, RowsSeedCase{"text.amf3", -1},
                                           RowsSeedCase{"map.amf3", -1}));

} // namespace
