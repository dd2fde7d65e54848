/*
 * Checks the JSON texts that describe an answered quiz question: the question, its four
 * alternatives and the response. A question record goes through the three builders, and what they
 * return is compared with the expected JSON after parsing. The alternatives also find which record
 * field the first tap matched, and the response builder takes that field name on. Plain text
 * becomes an html entry, while formula text becomes the address of a picture named after its field
 * and the record's INDEX. The addresses depend on static settings, which the fixture sets before
 * each test and resets after it.
 */
#include "model/Constants.h"
#include "model/EditionSettings.h"
#include "model/RichFormatAlternative.h"
#include "model/RichFormatQuestion.h"
#include "model/RichFormatResponse.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <string>

namespace {

// Parsed, so that member order carries no meaning; a text that is not JSON fails the compare.
QJsonDocument json(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    // A failed parse returns a null document, and two null documents compare equal, so the parse
    // error has to be checked here and not left to the caller's comparison.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
    return doc;
}

class RichFormatSettings : public ::testing::Test
{
protected:
    // The constants are static, so each test sets its own values. The service name and the image
    // folder both appear in the expected addresses, and a change here must be carried into those
    // texts.
    void SetUp() override
    {
        EditionSettings::load();
        Constants::IMAGE_URL = QStringLiteral("https://www.example.invalid/");
        Constants::SERVICE = QStringLiteral("GeographyRevision");
        Constants::IMAGE_FOLDER = QStringLiteral("images_geography/");
    }
    // Also undoes what a test body changes itself, such as the switch to the maths service in the
    // diagram test.
    void TearDown() override { Constants::resetToStartValues(); }
};

// No field starts with a formula, so the expected texts hold html entries only and INDEX is not
// used in them. The markup inside QUESTION must come through unchanged.
const QVariantMap plainRecord{{"QUESTION", "Which <b>river</b> landform forms on the inside of a bend?"},
                              {"ANSWER", "Slip-off slope"},
                              {"WRONG_ANS_1", "River cliff"},
                              {"WRONG_ANS_2", "Levee"},
                              {"WRONG_ANS_3", "Delta"},
                              {"IMAGE", ""},
                              {"INDEX", 412}};

// Every text field is a formula, so each one turns into a picture address. INDEX is a text here
// and a number in the plain record; as "88" it ends up in names such as WRONG_ANS_1_88.png.
const QVariantMap formulaRecord{{"QUESTION", "<math><mi>d</mi><mo>=</mo><mi>s</mi><mi>t</mi></math>"},
                                {"ANSWER", "<math><mn>12</mn></math>"},
                                {"WRONG_ANS_1", "<math><mn>6</mn></math>"},
                                {"WRONG_ANS_2", "<math><mn>3</mn></math>"},
                                {"WRONG_ANS_3", "<math><mn>24</mn></math>"},
                                {"IMAGE", "gradient.jpg"},
                                {"INDEX", "88"}};

const char *const plainQuestion =
    R"([{"type":"html","value":"Which <b>river</b> landform forms on the inside of a bend?"}])";
// The right answer comes first, then the wrong ones in field order. The same text serves both
// plain cases, since the first tap does not alter the list.
const char *const plainAlternatives =
    R"([{"correct":"true","values":[{"type":"html","value":"Slip-off slope"}]},
    {"correct":"false","values":[{"type":"html","value":"River cliff"}]},
    {"correct":"false","values":[{"type":"html","value":"Levee"}]},
    {"correct":"false","values":[{"type":"html","value":"Delta"}]}])";

struct PayloadCase {
    const char *name;
    QVariantMap record;
    // Whether a diagram entry follows the question's own entry; its address is made from the
    // record's IMAGE.
    bool hasDiagram;
    // The text of the option tapped first, as it stands in the record; it is matched against the
    // fields by content.
    QString firstResponse;
    const char *question;
    const char *alternatives;
    // The name of the record field whose text equals firstResponse, not the text itself.
    QString responseOption;
    const char *response;
};

// RichFormatSettings is already a gtest fixture, so only the parameter interface is added to it.
class RichFormatPayloads : public RichFormatSettings, public ::testing::WithParamInterface<PayloadCase>
{
};

// The quiz's calling order: question, alternatives, then the response with the alternatives'
// response option; the completing answer is always the record's ANSWER.
TEST_P(RichFormatPayloads, BuildsTheThreeTexts)
{
    const PayloadCase &c = GetParam();
    RichFormatQuestion question(c.record, c.hasDiagram);
    RichFormatAlternative alternatives(c.record, c.firstResponse);
    EXPECT_EQ(json(question.buildRichFormatQuestion()), json(QString::fromUtf8(c.question)));
    EXPECT_EQ(json(alternatives.buildRichFormatAlternative()), json(QString::fromUtf8(c.alternatives)));
    EXPECT_EQ(alternatives._responseOption, c.responseOption);
    // The response gets the field name as well as the tapped text, because a formula's picture is
    // named by field: option WRONG_ANS_2 with INDEX 88 gives WRONG_ANS_2_88.png.
    RichFormatResponse response(c.record, c.record.value("ANSWER").toString(), alternatives._responseOption,
                                c.firstResponse);
    EXPECT_EQ(json(response.buildRichFormatResponse()), json(QString::fromUtf8(c.response)));
}

// Text counts as a formula as soon as it starts with "<math", so both "<mathematics> of flood
// peaks" and an unclosed "<math" become pictures. The choice is made field by field: a, b and c in
// that record stay html. When two fields hold the same text, the later one wins: "same" stands in
// WRONG_ANS_1 and WRONG_ANS_3 and is reported as WRONG_ANS_3. With hasDiagram false, a record may
// do without IMAGE.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichFormatPayloads,
    ::testing::Values(
        PayloadCase{"plainQuestionFirstTapRight", plainRecord, false, "Slip-off slope", plainQuestion,
                    plainAlternatives, "ANSWER", R"([{"value":"Slip-off slope","type":"html"}])"},
        PayloadCase{"plainQuestionFirstTapWrong", plainRecord, false, "Levee", plainQuestion,
                    plainAlternatives, "WRONG_ANS_2", R"([{"type":"html","value":"Levee"}])"},
        PayloadCase{
            "formulaQuestionWithDiagramFirstTapWrongTwo", formulaRecord, true, "<math><mn>3</mn></math>",
            R"([{"type":"image","value":"https://www.example.invalid/dashboardimages/GeographyRevision/QUESTION_88.png"},
                {"type":"image","value":"https://www.example.invalid/images/images_geography/gradient.jpg"}])",
            R"([{"correct":"true","values":[{"type":"image","value":"https://www.example.invalid/dashboardimages/GeographyRevision/ANSWER_88.png"}]},
                {"correct":"false","values":[{"type":"image","value":"https://www.example.invalid/dashboardimages/GeographyRevision/WRONG_ANS_1_88.png"}]},
                {"correct":"false","values":[{"type":"image","value":"https://www.example.invalid/dashboardimages/GeographyRevision/WRONG_ANS_2_88.png"}]},
                {"correct":"false","values":[{"type":"image","value":"https://www.example.invalid/dashboardimages/GeographyRevision/WRONG_ANS_3_88.png"}]}])",
            "WRONG_ANS_2",
            R"([{"type":"image","value":"https://www.example.invalid/dashboardimages/GeographyRevision/WRONG_ANS_2_88.png"}])"},
        PayloadCase{
            "mathWithoutClosingBracketIsAnImage",
            QVariantMap{{"QUESTION", "<mathematics> of flood peaks"},
                        {"ANSWER", "<math"},
                        {"WRONG_ANS_1", "a"},
                        {"WRONG_ANS_2", "b"},
                        {"WRONG_ANS_3", "c"},
                        {"INDEX", "5"}},
            false, "<math",
            R"([{"type":"image","value":"https://www.example.invalid/dashboardimages/GeographyRevision/QUESTION_5.png"}])",
            R"([{"correct":"true","values":[{"type":"image","value":"https://www.example.invalid/dashboardimages/GeographyRevision/ANSWER_5.png"}]},
                        {"correct":"false","values":[{"type":"html","value":"a"}]},
                        {"correct":"false","values":[{"type":"html","value":"b"}]},
                        {"correct":"false","values":[{"type":"html","value":"c"}]}])",
            "ANSWER",
            R"([{"type":"image","value":"https://www.example.invalid/dashboardimages/GeographyRevision/ANSWER_5.png"}])"},
        PayloadCase{"twoFieldsWithOneTextTheLaterNamesTheResponse",
                    QVariantMap{{"QUESTION", "q"},
                                {"ANSWER", "x"},
                                {"WRONG_ANS_1", "same"},
                                {"WRONG_ANS_2", "y"},
                                {"WRONG_ANS_3", "same"},
                                {"INDEX", "9"}},
                    false, "same", R"([{"type":"html","value":"q"}])",
                    R"([{"correct":"true","values":[{"type":"html","value":"x"}]},
                        {"correct":"false","values":[{"type":"html","value":"same"}]},
                        {"correct":"false","values":[{"type":"html","value":"y"}]},
                        {"correct":"false","values":[{"type":"html","value":"same"}]}])",
                    "WRONG_ANS_3", R"([{"type":"html","value":"same"}])"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(RichFormatSettings, CorrectFlagsAreQuotedTextsInTheJson)
{
    RichFormatAlternative alternatives(plainRecord, "Delta");
    const QString text = alternatives.buildRichFormatAlternative();
    // Looks at the raw text, so the spacing counts too: the flags must be quoted strings with no
    // blank after the colon. One right and three wrong answers give the counts 1 and 3.
    EXPECT_EQ(text.count("\"correct\":\"true\""), 1) << text.toStdString();
    EXPECT_EQ(text.count("\"correct\":\"false\""), 3) << text.toStdString();
    // An unquoted JSON boolean would show up as a colon followed directly by the word; none of the
    // record's own texts contains that.
    EXPECT_FALSE(text.contains(":true")) << text.toStdString();
    EXPECT_FALSE(text.contains(":false")) << text.toStdString();
}

TEST_F(RichFormatSettings, NoMatchingFieldLeavesTheResponseOptionNull)
{
    RichFormatAlternative alternatives(plainRecord, "not an answer");
    alternatives.buildRichFormatAlternative();
    // Null, not merely empty: a QString that was never given a value is null, which sets "no field
    // matched" apart from a match.
    EXPECT_TRUE(alternatives._responseOption.isNull());
}

TEST_F(RichFormatSettings, DiagramNamesKeepTheirTypeExceptInTheMathsEdition)
{
    EXPECT_EQ(RichFormatQuestion::diagramAddress("slope.jpg"),
              "https://www.example.invalid/images/images_geography/slope.jpg");
    // The maths edition is recognised by the service name alone, taken from the loaded settings;
    // from here on the same file name gives a .png address.
    Constants::SERVICE = EditionSettings::string("mathsService");
    Constants::IMAGE_FOLDER = QStringLiteral("images_maths/");
    EXPECT_EQ(RichFormatQuestion::diagramAddress("slope.jpg"),
              "https://www.example.invalid/images/images_maths/slope.png");
    // With no name the address stops at the folder: the maths edition adds no .png when there is
    // no file type to replace.
    EXPECT_EQ(RichFormatQuestion::diagramAddress(""), "https://www.example.invalid/images/images_maths/");
}

} // namespace
