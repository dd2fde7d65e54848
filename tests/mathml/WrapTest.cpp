// The flow layout: top-level text wrapping, line breaks, placing and centring, and the tokens.
// Fixed metric at size 10: a field of n characters is 6n + 4 by 16; S = 1.
#include "MathMLFixture.h"

#include "math/display/mathml/MathMLTokens.h"

#include <limits>

using namespace mathml;
using namespace mathmltest;

namespace {

// One top-level item: where it stands, how wide it is and, for a wrapped piece, its text.
struct Placed {
    double x;
    double y;
    double width;
    QString text; // a row shows as "<row>"

    bool operator==(const Placed &o) const
    {
        // Positions are sums of doubles, so they compare within a small tolerance; the text must
        // match exactly.
        return std::abs(x - o.x) < 1e-6 && std::abs(y - o.y) < 1e-6 && std::abs(width - o.width) < 1e-6 &&
               text == o.text;
    }
};

// GoogleTest finds this through the type's own namespace, so it has to stay beside Placed for a
// failed comparison to print readable values.
void PrintTo(const Placed &p, std::ostream *os)
{
    *os << "{" << p.x << ", " << p.y << ", " << p.width << ", \"" << p.text.toStdString() << "\"}";
}

// Flattens the top level only, in child order. A piece of wrapped text is a text field directly
// under the drawing; anything else there is a row holding an element, and its inner text is not
// looked at.
std::vector<Placed> placed(const DisplayContainer &drawing)
{
    std::vector<Placed> out;
    for (const auto &child : drawing.children()) {
        const auto *field = dynamic_cast<const TextFieldObject *>(child.get());
        out.push_back(
            {child->x, child->y, child->width(), field ? field->field.text() : QStringLiteral("<row>")});
    }
    return out;
}

// Wrapped pieces keep this character, so expected texts must contain it; an mtext built as a token
// shows a plain blank instead.
const QString nbsp = QString(QChar(0xA0));

struct FlowCase {
    const char *name;
    const char *markup; // inside <math>
    // Zero is a legal width: each row then takes its own line, and text still advances one
    // character a line, so "ab" gives "a", "b" and an empty last piece 4 wide.
    int maxWidth;
    std::vector<Placed> expected;
};

class FlowTest : public MathMLFixture, public ::testing::WithParamInterface<FlowCase>
{
};

TEST_P(FlowTest, PlacesEveryPiece)
{
    const auto drawing =
        layout(QStringLiteral("<math>") + QString::fromUtf8(GetParam().markup) + QStringLiteral("</math>"),
               GetParam().maxWidth);
    // Comparing the whole vectors also catches a missing or extra piece; the drawing's description
    // is printed on failure.
    EXPECT_EQ(placed(*drawing), GetParam().expected) << drawing->describe().toStdString();
}

// Must equal the text that placed() gives to anything but a text field. An mtext with an
// attribute, in capitals or without text is such a row: it is not wrapped, so its 11 characters
// stay 70 wide even on a line of 50.
const QString row = QStringLiteral("<row>");

// The cut is found with a probe 2 pixels inside the line. For "aaa bbb ccc" at 50 it falls on
// character (50 − 4) / 6 = 7, a blank, so the piece is "aaa bbb", 46 wide. For "aaaaa bbbbb" at 40
// it falls on character 6, a letter, so the piece goes back to just after the blank and keeps it:
// 6 characters, 40 wide. With no blank to go back to, a full line cuts the word at the probe, as
// "abcdef" and "ghij", while a partly filled line gets an empty piece and the word starts the next
// one.
INSTANTIATE_TEST_SUITE_P(
    Wrap, FlowTest,
    ::testing::Values(
        FlowCase{"fits_whole", "<mtext>aaa bbb</mtext>", 50, {{0, 0, 46, "aaa bbb"}}},
        FlowCase{"splits_at_the_blank_under_the_probe",
                 "<mtext>aaa bbb ccc</mtext>",
                 50,
                 {{0, 0, 46, "aaa bbb"}, {0, 16, 22, "ccc"}}},
        FlowCase{"cuts_back_to_the_last_blank",
                 "<mtext>aaaaa bbbbb</mtext>",
                 40,
                 {{0, 0, 40, "aaaaa "}, {0, 16, 34, "bbbbb"}}},
        // The first word does not fit after "xxxxx": an empty piece ends the first line.
        FlowCase{"first_word_too_long_for_the_rest_of_the_line",
                 "<mi>xxxxx</mi><mtext>abcdefgh ij</mtext>",
                 60,
                 {{0, 0, 34, row}, {34, 0, 4, ""}, {0, 16, 58, "abcdefgh "}, {0, 32, 16, "ij"}}},
        // The text (24) fits the 26 left; its field (28) does not, so Place moves it whole.
        FlowCase{"four_pixel_tolerance_moves_the_text_whole",
                 "<mi>xxxxx</mi><mtext>abcd</mtext>",
                 60,
                 {{0, 0, 34, row}, {0, 16, 28, "abcd"}}},
        FlowCase{"four_pixel_tolerance_field_fits",
                 "<mi>xxxxx</mi><mtext>abcd</mtext>",
                 62,
                 {{0, 0, 34, row}, {34, 0, 28, "abcd"}}},
        FlowCase{"leading_blanks_removed_from_each_piece",
                 "<mtext>aaaaa    bbbbb     ccccc</mtext>",
                 34,
                 {{0, 0, 34, "aaaaa"}, {0, 16, 34, "bbbbb"}, {0, 32, 34, "ccccc"}}},
        FlowCase{"no_break_space_is_never_a_break",
                 "<mi>xxxxx</mi><mtext>ab cd&nbsp;ef</mtext>",
                 60,
                 {{0, 0, 34, row}, {34, 0, 22, "ab "}, {0, 16, 34, "cd" + nbsp + "ef"}}},
        FlowCase{"word_longer_than_a_line_is_cut_at_the_line_end",
                 "<mtext>abcdefghij</mtext>",
                 40,
                 {{0, 0, 40, "abcdef"}, {0, 16, 28, "ghij"}}},
        FlowCase{"joined_words_longer_than_a_line_are_cut",
                 "<mtext>aaa&nbsp;bbbbbbb</mtext>",
                 40,
                 {{0, 0, 40, "aaa" + nbsp + "bb"}, {0, 16, 34, "bbbbb"}}},
        FlowCase{"max_width_zero_puts_every_row_on_its_own_line",
                 "<mi>a</mi><mi>b</mi><mi>c</mi>",
                 0,
                 {{0, 0, 10, row}, {0, 16, 10, row}, {0, 32, 10, row}}},
        FlowCase{"max_width_zero_wraps_a_character_a_line",
                 "<mtext>ab</mtext>",
                 0,
                 {{0, 0, 10, "a"}, {0, 16, 10, "b"}, {0, 32, 4, ""}}},
        FlowCase{"mtext_with_attribute_is_placed_whole",
                 "<mtext class=\"q\">aaa bbb ccc</mtext>",
                 50,
                 {{0, 0, 70, row}}},
        FlowCase{"mtext_in_capitals_is_placed_whole", "<MTEXT>aaa bbb ccc</MTEXT>", 50, {{0, 0, 70, row}}},
        FlowCase{"empty_mtext_is_a_row", "<mtext></mtext>", 50, {{0, 0, 4, row}}},
        FlowCase{"styling_inside_wrapped_text_is_dropped",
                 "<mtext>Question:</mtext>",
                 100,
                 {{0, 0, 58, "Question:"}}}),
    [](const auto &r) { return std::string(r.param.name); });

// A break moves down only when something has been placed, and a second one adds 16 more, which
// puts the row after two breaks at y 32. A row that is too wide moves down only if the line
// already holds something, since a fresh line would give it no more room. The next row starts at
// the advance and not at the field's edge: the plus is 22 wide but advances 18, so the 2 stands at
// 10 + 18 = 28.
INSTANTIATE_TEST_SUITE_P(
    Lines, FlowTest,
    ::testing::Values(FlowCase{"break_first_does_nothing", "<br/><mi>a</mi>", 100, {{0, 0, 10, row}}},
                      FlowCase{"break_moves_down_one_line",
                               "<mi>a</mi><br/><mi>b</mi>",
                               100,
                               {{0, 0, 10, row}, {0, 16, 10, row}}},
                      FlowCase{"two_breaks_leave_an_empty_band",
                               "<mi>a</mi><br/><br/><mi>b</mi>",
                               100,
                               {{0, 0, 10, row}, {0, 32, 10, row}}},
                      FlowCase{"row_wider_than_the_line_moves_down_and_sticks_out",
                               "<mi>a</mi><mi>bbbbbbbbbb</mi>",
                               30,
                               {{0, 0, 10, row}, {0, 16, 64, row}}},
                      FlowCase{"wide_first_row_stays_on_the_first_line",
                               "<mi>bbbbbbbbbb</mi><mi>a</mi>",
                               30,
                               {{0, 0, 64, row}, {0, 16, 10, row}}},
                      FlowCase{"rows_follow_their_advance",
                               "<mn>1</mn><mo>+</mo><mn>2</mn>",
                               100,
                               {{0, 0, 10, row}, {10, 0, 22, row}, {28, 0, 10, row}}}),
    [](const auto &r) { return std::string(r.param.name); });

class TheMaxWidthTest : public MathMLFixture, public ::testing::WithParamInterface<int>
{
};

// The first check is that layout returns at all: a width too small for one character must still
// consume text on each pass. The second is that nothing is lost, doubled or reordered on the way.
TEST_P(TheMaxWidthTest, WrappingEndsForAnyWidth)
{
    const auto drawing =
        layout(QStringLiteral("<math><mi>Rivers</mi><mtext>meander across their flood plains&nbsp;"
                              "and deposit silt</mtext></math>"),
               GetParam());
    QString joined;
    // The leading identifier is a row and is passed over, so only the wrapped text is joined.
    for (const auto &child : drawing->children())
        if (auto *field = dynamic_cast<const TextFieldObject *>(child.get()))
            joined += field->field.text();
    // Wrapping drops blanks at the start of a line, so blanks cannot be compared. The no-break
    // space is a different character, stays in the string and has to survive.
    joined.remove(QLatin1Char(' '));
    EXPECT_EQ(joined,
              QStringLiteral("meanderacrosstheirfloodplains") + nbsp + QStringLiteral("anddepositsilt"));
}

// The two limits of int would show an overflow in the width arithmetic. A field of one character
// is 10 wide, so the widths up to 5 cannot hold even one, while 11 just can.
INSTANTIATE_TEST_SUITE_P(Widths, TheMaxWidthTest,
                         ::testing::Values(std::numeric_limits<int>::min(), -50, 0, 1, 2, 3, 5, 11, 40, 2000,
                                           std::numeric_limits<int>::max()));

// A long text is cut line by line exactly as the rule reads: the probe 2 pixels inside the line
// falls on character (maxWidth − 4) / 6 of the rest; the piece is the rest up to it, cut back to
// just after its last blank unless the probe is on a blank; the next line starts after the blanks.
class LongTextTest : public MathMLFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(LongTextTest, EveryLineIsCutWhereTheRuleCutsIt)
{
    const int maxWidth = GetParam();
    // The longest word has 9 letters, which the cutting loop below relies on; a longer one needs a
    // look at the smallest width.
    static const QStringList words =
        QStringLiteral("a glacier carves its corrie deep into the mountain while "
                       "meltwater streams braid the outwash plain below")
            .split(QLatin1Char(' '));
    QString text;
    // Stepping by 5 through 17 words reaches each of them before the order repeats. Every seventh
    // gap is a double blank, so that skipping more than one blank is tried too. The text neither
    // starts nor ends with a blank.
    for (int i = 0; i < 400; ++i)
        text += (i > 0 ? (i % 7 == 0 ? QStringLiteral("  ") : QStringLiteral(" ")) : QString()) +
                words[(i * 5) % words.size()];
    std::vector<QString> expected;
    QString rest = text;
    // Integer division picks the character under the probe: 96 / 6 = 16 for a width of 100, and
    // 297 / 6 = 49 for 301, where the probe falls inside a character.
    const int probe = (maxWidth - 4) / 6;
    // While the rest is too wide it is longer than probe characters, so indexing it at probe stays
    // in range: at 100 the loop runs from 17 characters on, and index 16 exists.
    while (6 * rest.size() + 4 > maxWidth && !rest.isEmpty()) {
        QString piece = rest.left(probe);
        // On a blank the piece is already whole words. Otherwise it goes back to its last blank,
        // which exists because the smallest probe, 16, is beyond the longest word; without one the
        // piece would be empty and the loop would not move on.
        if (rest[probe] != QLatin1Char(' '))
            piece = piece.left(piece.lastIndexOf(QLatin1Char(' ')) + 1);
        qsizetype next = piece.size();
        // This needs no end check, because the text ends with a word and a letter must follow the
        // blanks.
        while (rest[next] == QLatin1Char(' '))
            ++next;
        expected.push_back(piece);
        rest = rest.mid(next);
    }
    // The remainder fits the line and is placed as it is; it cannot be empty, since each cut stops
    // in front of a word.
    expected.push_back(rest);

    const auto drawing =
        layout(QStringLiteral("<math><mtext>") + text + QStringLiteral("</mtext></math>"), maxWidth);
    std::vector<QString> pieces;
    // The cast is unchecked: a lone plain mtext gives text fields only, so another element in this
    // markup would break it.
    for (const auto &child : drawing->children())
        pieces.push_back(static_cast<const TextFieldObject *>(child.get())->field.text());
    EXPECT_EQ(pieces, expected);
    for (std::size_t i = 0; i < pieces.size(); ++i)
        EXPECT_EQ(drawing->childAt(int(i))->y, 16.0 * double(i));
}

// The width 301 is the one where the division leaves a remainder; the others also run from a few
// words a line to several hundred characters.
INSTANTIATE_TEST_SUITE_P(Widths, LongTextTest, ::testing::Values(100, 301, 1000, 2500));

TEST_F(MathMLFixture, TallerItemRecentresTheLine)
{
    const auto drawing =
        layout(QStringLiteral("<math><mi>a</mi><mfrac><mn>1</mn><mn>2</mn></mfrac><mi>b</mi></math>"));
    const DisplayObject *a = at(drawing.get(), {0});
    const DisplayObject *frac = at(drawing.get(), {1});
    // The line height is truncated to a whole number before centring, so an item with a fractional
    // height may start slightly above 0: a height of 33.5 would give 33 / 2 − 16.75 = −0.25.
    const int maxHeight = int(frac->height());
    EXPECT_NEAR(frac->y, maxHeight / 2.0 - frac->height() / 2, 1e-9);
    // The first item was placed before the taller one was known, so it has to be moved afterwards;
    // 8 is half of its 16.
    EXPECT_NEAR(a->y, maxHeight / 2.0 - 8, 1e-9);
    EXPECT_NEAR(at(drawing.get(), {2})->y, a->y, 1e-9);
    // The fraction advances by its align width: width + 3S.
    EXPECT_NEAR(at(drawing.get(), {2})->x, int(10 + frac->width() + 3), 1e-9);
}

TEST_F(MathMLFixture, EmptyRootGivesAnEmptyContainer)
{
    // An empty root is no error: a container comes back, without children and with zero width.
    const auto drawing = layout(QStringLiteral("<math/>"));
    EXPECT_EQ(drawing->numChildren(), 0);
    EXPECT_EQ(drawing->width(), 0);
}

TEST_F(MathMLFixture, RowCentresChildrenOnTheirAlignHeights)
{
    const auto drawing =
        layout(QStringLiteral("<math><mrow><mi>a</mi><msup><mi>x</mi><mn>2</mn></msup></mrow></math>"));
    // The first index picks the top-level row and the second the element inside it, hence the pair
    // of zeros for the mrow.
    const auto *inner = at(drawing.get(), {0, 0});
    // The superscript reaches 1S above the base: the row is 17 high, both centred on 16.
    EXPECT_NEAR(inner->height(), 17, 1e-9);
    // Centring 16 in the row's 17 leaves (17 − 16) / 2 = 0.5 above each child.
    EXPECT_NEAR(at(inner, {0})->y, 0.5, 1e-9);
    EXPECT_NEAR(at(inner, {1})->y, 0.5, 1e-9);
}

TEST_F(MathMLFixture, RowAdvanceTruncatesAfterEachChild)
{
    setScale(0.9);
    const auto drawing = layout(QStringLiteral("<math><mrow><b>x</b><b>y</b><b>z</b></mrow></math>"));
    const auto *inner = elementAt(drawing.get(), {0, 0});
    // The running advance is cut to a whole number after each child: 11 + 11.8 gives 22, and 22 +
    // 11.8 gives 33. Truncating once at the end would give 35.
    EXPECT_EQ(inner->alignWidth(), 33); // 11.8 three times: 11, 22, 33
    // Positions add up the untruncated widths, so the third child stands at 23.6 and not at 22.
    // Position and advance are two separate sums.
    EXPECT_NEAR(at(inner, {2})->x, 2 * 11.8, 1e-9);
}

TEST_F(MathMLFixture, OffsetsMoveChildrenInRowsAndScaleWithS)
{
    setScale(1.2);
    const auto drawing =
        layout(QStringLiteral("<math><mrow><mi>a</mi><mi xoffset=\"5\" yoffset=\"-2\">b</mi></mrow></math>"));
    const auto *inner = at(drawing.get(), {0, 0});
    // The offsets are multiplied by the scale, 5 × 1.2 = 6 and −2 × 1.2 = −2.4, and then added to
    // where the child would stand anyway, here after the 10 of its neighbour.
    EXPECT_NEAR(at(inner, {1})->x, 10 + 6, 1e-9);
    EXPECT_NEAR(at(inner, {1})->y, -2.4, 1e-9);
}

struct VisibleCase {
    const char *value;
    bool shown;
};

class VisibleTest : public MathMLFixture, public ::testing::WithParamInterface<VisibleCase>
{
};

TEST_P(VisibleTest, OnlyTrueTAndOneShowAndHiddenKeepsItsPlace)
{
    const auto drawing =
        layout(QStringLiteral("<math><mi visible=\"%1\">a</mi><mi>b</mi></math>").arg(GetParam().value));
    EXPECT_EQ(at(drawing.get(), {0, 0})->visible, GetParam().shown);
    // The neighbour stands at 10 whether or not the first item is shown, so hiding does not close
    // the gap.
    EXPECT_EQ(at(drawing.get(), {1})->x, 10);
}

// The comparison is case-sensitive, so "TRUE" hides, and an attribute that is present but empty
// hides as well.
INSTANTIATE_TEST_SUITE_P(Values, VisibleTest,
                         ::testing::Values(VisibleCase{"true", true}, VisibleCase{"t", true},
                                           VisibleCase{"1", true}, VisibleCase{"TRUE", false},
                                           VisibleCase{"yes", false}, VisibleCase{"", false},
                                           VisibleCase{"0", false}));

struct TokenCase {
    const char *name;
    const char *markup;
    const char *shown; // plain text of the token's field
    // Width and advance are kept apart because they differ by kind of token. Identifiers and
    // numbers advance by the full 6n + 4, operators leave out the 4, and an italic field is 1
    // wider than 6n + 4 and advances 2 beyond that: "ab+c" is 29 and 31.
    double width;      // field width
    double advance;    // alignWidth
    bool bold;         // the field's content is wrapped in <b>
};

class TokenTest : public MathMLFixture, public ::testing::WithParamInterface<TokenCase>
{
};

TEST_P(TokenTest, ShowsAndAdvances)
{
    const auto drawing =
        layout(QStringLiteral("<math>") + QString::fromUtf8(GetParam().markup) + QStringLiteral("</math>"));
    // The checked cast and the assertion stop the case here when a tag builds something other than
    // a text token, before the pointer is used.
    const auto *token = dynamic_cast<MathMLTextToken *>(elementAt(drawing.get(), {0, 0}));
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->textField()->field.text(), QString::fromUtf8(GetParam().shown));
    EXPECT_NEAR(token->textField()->width(), GetParam().width, 1e-9);
    EXPECT_NEAR(token->alignWidth(), GetParam().advance, 1e-9);
    // The content keeps the inner markup that text() strips, so bold can be seen only there.
    EXPECT_EQ(token->textField()->field.content().startsWith(QLatin1String("<b>")), GetParam().bold);
}

// Only the exact labels turn bold; a lower-case initial or anything after the colon leaves them
// plain. The widths follow from the characters shown: " + " has 3, so 22 wide and 18 to advance,
// and a bare minus has 1, so 10 and 6. The line break in the br token adds no width.
INSTANTIATE_TEST_SUITE_P(
    Tokens, TokenTest,
    ::testing::Values(TokenCase{"question_label_bold", "<mi>Question:</mi>", "Question:", 58, 58, true},
                      TokenCase{"explanation_label_bold", "<mi>Explanation:</mi>", "Explanation:", 76, 76,
                                true},
                      TokenCase{"lower_case_label_plain", "<mi>question:</mi>", "question:", 58, 58, false},
                      TokenCase{"longer_label_plain", "<mi>Question: 1</mi>", "Question: 1", 70, 70, false},
                      TokenCase{"plus_padded", "<mo>+</mo>", " + ", 22, 18, false},
                      TokenCase{"equals_padded", "<mo>=</mo>", " = ", 22, 18, false},
                      TokenCase{"minus_bare", "<mo>-</mo>", "-", 10, 6, false},
                      TokenCase{"caret_is_less_than", "<mo>^</mo>", "<\xC2\xA0", 16, 12, false},
                      TokenCase{"two_carets_greater_than", "<mo>^^</mo>", ">", 10, 6, false},
                      TokenCase{"mtext_nbsp_written_out_is_a_blank", "<mtext class=\"t\">a&nbsp;b</mtext>",
                                "a b", 22, 22, false},
                      TokenCase{"mn_empty_keeps_the_empty_size", "<mn/>", "", 4, 4, false},
                      TokenCase{"br_is_two_lines", "<br>ignored</br>", "\n", 4, 4, false},
                      TokenCase{"inline_markup_reaches_the_field", "<mi>x<b>y</b></mi>", "xy", 16, 16, false},
                      TokenCase{"italic_run_of_letters", "<i>ab+c</i>", "ab+c", 29, 31, false},
                      TokenCase{"italic_without_letters_shows_its_text", "<i>42</i>", "42", 17, 19, false}),
    [](const auto &r) { return std::string(r.param.name); });

TEST_F(MathMLFixture, ItalicRunCoversAsManyCharactersAsThereAreLetters)
{
    const auto drawing = layout(QStringLiteral("<math><i>ab+c</i><i>2x</i><i>x2</i></math>"));
    const auto content = [&](int i) {
        return static_cast<I *>(elementAt(drawing.get(), {i, 0}))->textField()->field.content();
    };
    // There are 3 letters in "ab+c", so the run takes 3 characters from the first letter on, the
    // plus among them, and the last letter stays outside.
    EXPECT_EQ(content(0), QStringLiteral("<i><b>ab+</b></i>c"));
    // The run starts at the first letter, not at the start of the text, so the leading digit stays
    // plain.
    EXPECT_EQ(content(1), QStringLiteral("2<i><b>x</b></i>"));
    EXPECT_EQ(content(2), QStringLiteral("<i><b>x</b></i>2"));
}

TEST_F(MathMLFixture, ScaledTokensKeepOrFollowTheirAdvance)
{
    // Under a 0.6 small fraction an identifier keeps its unscaled advance, a number follows its scale.
    const auto drawing =
        layout(QStringLiteral("<math><mfracsmall><mi>ab</mi><mn>12</mn></mfracsmall></math>"));
    const auto *frac = at(drawing.get(), {0, 0});
    EXPECT_NEAR(elementAt(frac, {0})->alignWidth(), 16, 1e-9);
    // Both tokens are 16 wide unscaled; the number advances 16 × 0.6 = 9.6.
    EXPECT_NEAR(elementAt(frac, {1})->alignWidth(), 9.6, 1e-9);
}

TEST_F(MathMLFixture, EmptySpaceIsAHairlineRectangleAtTheHeightOfAnA)
{
    const auto drawing =
        layout(QStringLiteral("<math><mspace/><mspace width=\"6\" height=\"2\" depth=\"1\"/></math>"));
    const auto *thin = elementAt(drawing.get(), {0, 0});
    const auto &items = thin->graphics.items();
    // The count is asserted first because the lines below index the first item.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].color, QColor(0, 0, 0));
    EXPECT_NEAR(items[0].bounds.width(), 0.01, 1e-9);
    EXPECT_NEAR(items[0].bounds.height(), 0.1, 1e-9);
    EXPECT_NEAR(items[0].bounds.bottom(), 16, 1e-9);
    EXPECT_NEAR(thin->alignHeight(), 16, 1e-9);
    const auto *box = elementAt(drawing.get(), {1, 0});
    // The box stands on 16, the height of a text line: its top is 16 − 2 = 14 and it is 2 + 1 = 3
    // high. The depth reaches below the line, which makes the align height 17.
    EXPECT_EQ(box->graphics.items()[0].bounds, QRectF(0, 14, 6, 3));
    EXPECT_NEAR(box->alignHeight(), 17, 1e-9);
    EXPECT_NEAR(box->alignWidth(), 6, 1e-9);
}

TEST_F(MathMLFixture, SpaceStaysBlackInAWhiteFormula)
{
    // The line width is static and this test calls the parser directly to pass its own format, so
    // it sets the width itself.
    MathML::theMaxWidth = 100;
    platform::TextFormat white = format();
    white.color = Qt::white;
    auto outcome = MathML::tryParse(
        QStringLiteral("<math><mspace width=\"3\" height=\"3\"/><mfrac><mn>1</mn><mn>2</mn></mfrac></math>"),
        white);
    ASSERT_TRUE(outcome.drawing);
    EXPECT_EQ(elementAt(outcome.drawing.get(), {0, 0})->graphics.items()[0].color, QColor(0, 0, 0));
    // The path goes to the second top-level item, the fraction in it, and its third child, the bar
    // after the two operands. The bar takes the formula's colour, unlike the space.
    const auto *bar = static_cast<DisplayContainer *>(at(outcome.drawing.get(), {1, 0, 2}));
    EXPECT_EQ(bar->graphics.items()[0].color, QColor(Qt::white));
}

TEST_F(MathMLFixture, TagsInCapitalsBuildTheSameElement)
{
    const auto drawing = layout(QStringLiteral("<math><MFrac><Mn>1</Mn><mN>2</mN></MFrac></math>"));
    EXPECT_EQ(elementAt(drawing.get(), {0, 0})->typeName(), QStringLiteral("MFrac"));
}

TEST_F(MathMLFixture, FormatIsClearedAfterEveryParse)
{
    platform::TextFormat red = format();
    red.color = Qt::red;
    MathML::theMaxWidth = 100;
    ASSERT_TRUE(MathML::tryParse(QStringLiteral("<math><mi>a</mi></math>"), red).drawing);
    EXPECT_EQ(MathML::currentTextFormat(), MathML::defaultTextFormat());
    // A fraction with one operand fails to parse. The format is static state, so it must be put
    // back on this path too, or the red would remain for the next formula.
    EXPECT_FALSE(MathML::tryParse(QStringLiteral("<math><mfrac><mi>a</mi></mfrac></math>"), red).drawing);
    EXPECT_EQ(MathML::currentTextFormat(), MathML::defaultTextFormat());
}

TEST_F(MathMLFixture, DefaultFormatIsArialAtTheTextFieldSize)
{
    MathML::resetDefaultTextFormat();
    EXPECT_EQ(MathML::defaultTextFormat().font, QStringLiteral("Arial"));
    EXPECT_EQ(MathML::defaultTextFormat().color, QColor(0, 0, 0));
    EXPECT_EQ(MathML::subSupScale(), 0.7);
    setScale(1.25);
    // The formula size follows the scale: 16 × 1.25 = 20.
    EXPECT_EQ(MathML::formulaFormat(16).size, 20);
}

} // namespace
