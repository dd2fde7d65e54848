// The gateway's call table, checked on the wire at the stand-in server.
#include "GatewayFixture.h"

namespace {

// Selects which service method the table test calls; the switch there has one case for each value.
enum class Op { Sections, Questions, AqaPapers, EdexcelPapers, OcrPapers, LastUpdate };

// One row of the table: the choices as they stand in Constants before the call, then the method
// and arguments expected on the wire. Choices and arguments can differ in letter case, since the
// service converts them.
struct CallCase {
    const char *name;
    Op op;
    const char *board;
    const char *tier1;
    const char *tier2;
    bool science;       // a science edition's service, whose first tier option is "Higher"
    const char *method; // nullptr: nothing is sent
    QStringList args;
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would add a second Test base.
class GatewayCallTable : public GatewayFixture, public ::testing::WithParamInterface<CallCase>
{
};

TEST_P(GatewayCallTable, SendsTheMethodAndArgumentsOfItsRow)
{
    const CallCase &c = GetParam();
    // These changes do not reach the next row, because the fixture resets Constants before and
    // after each test.
    if (c.science) {
        Constants::SERVICE = QStringLiteral("BiologyRevision");
        Constants::TIER_OPTIONS1 = {QStringLiteral("Higher"), QStringLiteral("Foundation")};
    }
    // An empty text in the row becomes an empty QString that is not null. The null case has a test
    // of its own after the table.
    Constants::BOARD_CHOICE = QString::fromUtf8(c.board);
    Constants::TIER1_CHOICE = QString::fromUtf8(c.tier1);
    Constants::TIER2_CHOICE = QString::fromUtf8(c.tier2);
    switch (c.op) {
    case Op::Sections:
        service->actuallyMakeSectionsCall();
        break;
    case Op::Questions:
        service->makeQuestionsCall(QStringLiteral("free_Rivers"));
        break;
    case Op::AqaPapers:
        service->makeAqaPapersCall();
        break;
    case Op::EdexcelPapers:
        service->makeEdexcelPapersCall();
        break;
    case Op::OcrPapers:
        service->makeOcrPapersCall();
        break;
    case Op::LastUpdate:
        service->makeLastUpdateCall();
        break;
    }
    // A last-update call after it marks the end of what the operation sent.
    if (c.op != Op::LastUpdate)
        service->makeLastUpdateCall();
    // Two calls are expected when the operation sends one and the marker follows. One is expected
    // when the row sends nothing, or when the operation is itself the last-update call.
    ASSERT_TRUE(waitForCalls(c.method && c.op != Op::LastUpdate ? 2 : 1));

    const auto calls = server.requestsOfKind(QStringLiteral("gateway"));
    if (!c.method) {
        // The marker being the sole request proves that the operation sent nothing. Waiting for
        // zero calls could not show that, since it would succeed before a stray request had
        // arrived.
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls[0].method, QStringLiteral("getLastUpdate"));
        return;
    }
    ASSERT_GE(calls.size(), 1);
    EXPECT_EQ(calls[0].service, Constants::SERVICE);
    EXPECT_EQ(calls[0].method, QString::fromUtf8(c.method));
    // The whole list is compared, so the number and order of the arguments count. An empty text in
    // a row is an argument that must be sent, not one left out.
    QVariantList expected;
    for (const QString &a : c.args)
        expected << a;
    EXPECT_EQ(calls[0].args, expected);
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

// The same section name that the test passes to makeQuestionsCall, so it heads the expected
// arguments of the question rows that send a call.
const QString S = QStringLiteral("free_Rivers");

// Board and tier choices go out in upper case: "Ocr" becomes "OCR". In a science edition
// "Foundation", not the first tier option, is dropped and the call goes by board alone. For
// questions, "AQA" with "Higher" gives section, AQA, HIGHER and two empty texts; without a board
// that slot is missing, but with both tiers it stays as an empty text. A second tier without a
// first stops a questions call, while a papers call just omits it. Papers calls name their own
// board in lower case and ignore the board choice.
INSTANTIATE_TEST_SUITE_P(
    Table, GatewayCallTable,
    ::testing::Values(
        CallCase{"SectionsNoChoice", Op::Sections, "", "", "", false, "getQuestionsSections", {}},
        CallCase{"SectionsBoardEdexcel",
                 Op::Sections,
                 "Edexcel",
                 "",
                 "",
                 false,
                 "getSectionsByBoard",
                 {"EDEXCEL"}},
        CallCase{"SectionsBoardAndTier1",
                 Op::Sections,
                 "AQA",
                 "Higher",
                 "",
                 false,
                 "getSectionsByBoardAndTier1",
                 {"AQA", "HIGHER"}},
        CallCase{
            "SectionsTier1Only", Op::Sections, "", "Higher", "", false, "getSectionsByTier1", {"HIGHER"}},
        CallCase{"SectionsScienceFirstTier",
                 Op::Sections,
                 "Ocr",
                 "Higher",
                 "",
                 true,
                 "getSectionsByBoardAndTier1",
                 {"OCR", "HIGHER"}},
        CallCase{"SectionsScienceOtherTier",
                 Op::Sections,
                 "AQA",
                 "Foundation",
                 "",
                 true,
                 "getSectionsByBoard",
                 {"AQA"}},
        CallCase{"SectionsScienceNoTier", Op::Sections, "AQA", "", "", true, "getSectionsByBoard", {"AQA"}},
        CallCase{
            "SectionsScienceNoBoard", Op::Sections, "", "Higher", "", true, "getSectionsByTier1", {"HIGHER"}},
        CallCase{"QuestionsNoChoice", Op::Questions, "", "", "", false, "getQuestionsMinBySection", {S}},
        CallCase{"QuestionsTier1Only",
                 Op::Questions,
                 "",
                 "Higher",
                 "",
                 false,
                 "getQuestionsMinBySection",
                 {S, "HIGHER", "", ""}},
        CallCase{"QuestionsBoardAndTier1",
                 Op::Questions,
                 "Aqa",
                 "Higher",
                 "",
                 false,
                 "getQuestionsMinBySection",
                 {S, "AQA", "HIGHER", "", ""}},
        CallCase{"QuestionsBothTiers",
                 Op::Questions,
                 "AQA",
                 "Higher",
                 "Biology",
                 false,
                 "getQuestionsMinBySection",
                 {S, "AQA", "HIGHER", "BIOLOGY", "TRIPLE AWARD", "HIGHER"}},
        CallCase{"QuestionsBothTiersNoBoard",
                 Op::Questions,
                 "",
                 "Higher",
                 "Core",
                 false,
                 "getQuestionsMinBySection",
                 {S, "", "HIGHER", "CORE", "TRIPLE AWARD", "HIGHER"}},
        CallCase{"QuestionsBoardEdexcel",
                 Op::Questions,
                 "Edexcel",
                 "",
                 "",
                 false,
                 "getQuestionsMinBySection",
                 {S, "EDEXCEL"}},
        CallCase{"QuestionsTier2WithoutTier1", Op::Questions, "", "", "Core", false, nullptr, {}},
        CallCase{"QuestionsTier2WithoutTier1WithBoard", Op::Questions, "AQA", "", "Core", false, nullptr, {}},
        CallCase{"PapersAqa", Op::AqaPapers, "", "", "", false, "getPapers", {"aqa"}},
        CallCase{"PapersBoardChoiceNotSent", Op::OcrPapers, "AQA", "", "", false, "getPapers", {"ocr"}},
        CallCase{
            "PapersTier1", Op::EdexcelPapers, "", "Higher", "", false, "getPapers", {"edexcel", "HIGHER"}},
        CallCase{"PapersBothTiers",
                 Op::OcrPapers,
                 "",
                 "Higher",
                 "Core",
                 false,
                 "getPapers",
                 {"ocr", "HIGHER", "CORE"}},
        CallCase{"PapersTier2WithoutTier1", Op::AqaPapers, "", "", "Core", false, "getPapers", {"aqa"}},
        CallCase{"LastUpdate", Op::LastUpdate, "AQA", "", "", false, "getLastUpdate", {}}),
    [](const auto &row) { return std::string(row.param.name); });

// The questions call itself replaces null tiers in Constants with empty texts, so the change is
// visible as soon as it returns, before any reply. The tiers then count as not chosen, and just
// the section and the board are sent.
TEST_F(GatewayFixture, UnsetTiersBecomeEmptyTextsAtAQuestionsCall)
{
    Constants::TIER1_CHOICE = QString();
    Constants::TIER2_CHOICE = QString();
    Constants::BOARD_CHOICE = QStringLiteral("OCR");
    service->makeQuestionsCall(QStringLiteral("Coasts"));
    EXPECT_FALSE(Constants::TIER1_CHOICE.isNull());
    EXPECT_FALSE(Constants::TIER2_CHOICE.isNull());
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_EQ(server.requestsOfKind(QStringLiteral("gateway"))[0].args,
              (QVariantList{QStringLiteral("Coasts"), QStringLiteral("OCR")}));
}

// Two identical calls in a row must both go out and both be announced. The wait also covers the
// handling of the replies, so the count is final when it is checked.
TEST_F(GatewayFixture, CallsAreNotDeduplicated)
{
    Constants::BOARD_CHOICE = QStringLiteral("AQA");
    int populated = 0;
    service->addEventListener(HTTPService::POPULATE_SECTIONS, &screen,
                              [&](const platform::Event &) { ++populated; });
    service->actuallyMakeSectionsCall();
    service->actuallyMakeSectionsCall();
    ASSERT_TRUE(waitForCalls(2));
    EXPECT_EQ(populated, 2);
    const auto calls = server.requestsOfKind(QStringLiteral("gateway"));
    // The response id counts up per connection from 1. It tells replies apart, so two equal calls
    // still need different ids.
    EXPECT_EQ(calls[0].response, QStringLiteral("/1"));
    EXPECT_EQ(calls[1].response, QStringLiteral("/2"));
}

} // namespace
