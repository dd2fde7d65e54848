// The bounds and the picture filter that server and stored texts pass before a text field.
#include "model/ServerText.h"

#include <gtest/gtest.h>

namespace {

// A text as it arrives and the text expected once its pictures are removed, both in UTF-8.
struct ImageCase {
    const char *name;
    const char *html;
    const char *shown;
};

class ServerImages : public ::testing::TestWithParam<ImageCase>
{
};

TEST_P(ServerImages, AreDroppedFromSmallHtml)
{
    EXPECT_EQ(ServerText::withoutImages(QString::fromUtf8(GetParam().html)),
              QString::fromUtf8(GetParam().shown));
}

// The rows fix what counts as a picture tag: either letter case, blanks after the opening bracket,
// closing and self-closing forms. A tag that never closes takes the rest of the text with it. The
// name must match whole, so imgx stays, and so does the word outside a tag. In the last row three
// tags go and the text between them joins up as 123.
INSTANTIATE_TEST_SUITE_P(
    Html, ServerImages,
    ::testing::Values(ImageCase{"Plain", "Where is the <b>source</b>?", "Where is the <b>source</b>?"},
                      ImageCase{"Image", "Where<img src=\"x.png\"> is it?", "Where is it?"},
                      ImageCase{"HugeWidth", "<IMG SRC='x' WIDTH='100000' />A river", "A river"},
                      ImageCase{"ClosingTag", "a<img src=x></img>b", "ab"},
                      ImageCase{"BlanksInTag", "a< img src=x >b", "ab"},
                      ImageCase{"CutShort", "a river<img src=\"very-long", "a river"},
                      ImageCase{"WordsAlike", "imagery of an <imgx> tag", "imagery of an <imgx> tag"},
                      ImageCase{"Several", "<img>1<img a=b>2<img/>3", "123"}),
    [](const auto &row) { return std::string(row.param.name); });

// The bound counts UTF-16 units and is an upper limit: a shorter text comes back unchanged, and a
// cut that would split a pair gives one unit less, as with 2 units for a bound of 3.
TEST(ServerTextBounds, CutsToTheBoundWithoutSplittingALetter)
{
    EXPECT_EQ(ServerText::cut(QStringLiteral("Rivers"), 10), QStringLiteral("Rivers"));
    EXPECT_EQ(ServerText::cut(QStringLiteral("Rivers"), 3), QStringLiteral("Riv"));
    // U+1F30A (a wave) is two UTF-16 units: a bound inside it leaves it out whole.
    const QString waves = QStringLiteral("ab\U0001F30A");
    EXPECT_EQ(ServerText::cut(waves, 3), QStringLiteral("ab"));
    EXPECT_EQ(ServerText::cut(waves, 4), waves);
    // More than ten million letters of one unit each, with no pair to split, so the result must
    // have exactly the maximum length.
    const QString word(10 * 1024 * 1024, QLatin1Char('w'));
    EXPECT_EQ(ServerText::name(word).size(), ServerText::MAX_NAME);
}

TEST(ServerTextBounds, AQuestionRecordHasEachTextCutToItsOwnBound)
{
    const QString word(10 * 1024 * 1024, QLatin1Char('w'));
    // The six long entries share one buffer, since QString copies its data only when it is
    // changed; the record does not hold the text six times over.
    QVariantMap record{{QStringLiteral("QUESTION"), word},
                       {QStringLiteral("ANSWER"), word},
                       {QStringLiteral("WRONG_ANS_1"), word},
                       {QStringLiteral("WRONG_ANS_2"), word},
                       {QStringLiteral("WRONG_ANS_3"), word},
                       {QStringLiteral("EXPLANATION"), word},
                       {QStringLiteral("IMAGE"), QStringLiteral("river.svg")},
                       {QStringLiteral("INDEX"), QStringLiteral("7")}};
    const QVariantMap cut = ServerText::questionRecord(record);
    EXPECT_EQ(cut.value(QStringLiteral("QUESTION")).toString().size(), ServerText::MAX_QUESTION);
    EXPECT_EQ(cut.value(QStringLiteral("EXPLANATION")).toString().size(), ServerText::MAX_EXPLANATION);
    for (const char *answer : {"ANSWER", "WRONG_ANS_1", "WRONG_ANS_2", "WRONG_ANS_3"})
        EXPECT_EQ(cut.value(QLatin1String(answer)).toString().size(), ServerText::MAX_ANSWER) << answer;
    // The picture's file name and the index are not display texts and must come through as they
    // were.
    EXPECT_EQ(cut.value(QStringLiteral("IMAGE")), record.value(QStringLiteral("IMAGE")));
    EXPECT_EQ(cut.value(QStringLiteral("INDEX")), record.value(QStringLiteral("INDEX")));
}

// The choice is made for each field, not for the record: the formula in the question keeps its img
// tag while the answer beside it loses one. A null explanation must stay null and not turn into an
// empty text.
TEST(ServerTextBounds, FormulaMarkupKeepsItsTagsAndHtmlLosesItsPictures)
{
    const QVariantMap record{{QStringLiteral("QUESTION"), QStringLiteral("<math><mi>img</mi><img/></math>")},
                             {QStringLiteral("ANSWER"), QStringLiteral("<img src=x>150")},
                             {QStringLiteral("EXPLANATION"), QVariant::fromValue(nullptr)}};
    const QVariantMap cut = ServerText::questionRecord(record);
    EXPECT_EQ(cut.value(QStringLiteral("QUESTION")).toString(),
              QStringLiteral("<math><mi>img</mi><img/></math>"));
    EXPECT_EQ(cut.value(QStringLiteral("ANSWER")).toString(), QStringLiteral("150"));
    EXPECT_EQ(cut.value(QStringLiteral("EXPLANATION")), QVariant::fromValue(nullptr));
}

} // namespace
