/*
 * Checks how the layout refuses bad input and what it reports. The table-driven cases send markup
 * through the fixture's errorOf() and compare the full message, for wrong child counts and for
 * nodes in the wrong place. The remaining tests separate the two ways an error reaches a caller:
 * MathML::parse throws a MathMLError, while the text entry point used by the fixture returns the
 * message as a value. They also cover markup the reader rejects, very deep trees and extreme
 * numbers, where the layout must either refuse or stay finite.
 */
#include "MathMLFixture.h"

using namespace mathml;
using namespace mathmltest;
using platform::xml::XmlNode;

namespace {

struct ErrorCase {
    const char *name;
    const char *markup; // inside <math>
    const char *message;
};

// Adds nothing to the fixture except the parameter, so both tables below can feed the same test
// body.
class ErrorMessageTest : public MathMLFixture, public ::testing::WithParamInterface<ErrorCase>
{
};

TEST_P(ErrorMessageTest, StopsTheLayoutWithItsMessage)
{
    // errorOf() gives an empty string when the markup lays out, so a case that is wrongly accepted
    // fails here as well. The whole message is compared, including line breaks and the children as
    // they are written back.
    EXPECT_EQ(
        errorOf(QStringLiteral("<math>") + QString::fromUtf8(GetParam().markup) + QStringLiteral("</math>"))
            .toStdString(),
        GetParam().message);
}

// Relies on the joining of adjacent string literals, so word must be a literal, and the children's
// markup can follow directly. With no children the message ends after the line break.
#define COUNT(word) word " was given incorrect number of properties:\n"

// The word in the message is not always the tag: small fractions and both vectors report MFRAC,
// msupleftright reports MSubSup and msupleft reports MSup. Counts are tried on both sides of the
// accepted range where that is useful; a fraction takes two or three children, so one and four are
// refused. In the last case the outer fraction's count is right, and the message names only the
// empty root inside it.
INSTANTIATE_TEST_SUITE_P(
    Counts, ErrorMessageTest,
    ::testing::Values(
        ErrorCase{"mfrac_one", "<mfrac><mi>a</mi></mfrac>", COUNT("MFRAC") "<mi>a</mi>"},
        ErrorCase{"mfrac_none", "<mfrac/>", COUNT("MFRAC")},
        ErrorCase{"mfrac_four", "<mfrac><mn>1</mn><mn>2</mn><mn>3</mn><mn>4</mn></mfrac>",
                  COUNT("MFRAC") "<mn>1</mn>\n<mn>2</mn>\n<mn>3</mn>\n<mn>4</mn>"},
        ErrorCase{"mfracsmall_one", "<mfracsmall><mn>1</mn></mfracsmall>", COUNT("MFRAC") "<mn>1</mn>"},
        ErrorCase{"mvect_one", "<mvect><mn>1</mn></mvect>", COUNT("MFRAC") "<mn>1</mn>"},
        ErrorCase{"mvectsmall_four", "<mvectsmall><mn/><mn/><mn/><mn/></mvectsmall>",
                  COUNT("MFRAC") "<mn/>\n<mn/>\n<mn/>\n<mn/>"},
        ErrorCase{"mroot_one", "<mroot><mn>8</mn></mroot>", COUNT("MROOT") "<mn>8</mn>"},
        ErrorCase{"mroot_three", "<mroot><mn>8</mn><mn>3</mn><mn>1</mn></mroot>",
                  COUNT("MROOT") "<mn>8</mn>\n<mn>3</mn>\n<mn>1</mn>"},
        ErrorCase{"msqrt_two", "<msqrt><mn>8</mn><mn>3</mn></msqrt>",
                  COUNT("MSQRT") "<mn>8</mn>\n<mn>3</mn>"},
        ErrorCase{"msqrt_none", "<msqrt/>", COUNT("MSQRT")},
        ErrorCase{"msubsup_two", "<msubsup><mi>x</mi><mn>1</mn></msubsup>",
                  COUNT("MSubSup") "<mi>x</mi>\n<mn>1</mn>"},
        ErrorCase{"msubsup_five", "<msubsup><mi/><mi/><mi/><mi/><mi/></msubsup>",
                  COUNT("MSubSup") "<mi/>\n<mi/>\n<mi/>\n<mi/>\n<mi/>"},
        ErrorCase{"msupleftright_two", "<msupleftright><mi>U</mi><mn>2</mn></msupleftright>",
                  COUNT("MSubSup") "<mi>U</mi>\n<mn>2</mn>"},
        ErrorCase{"msup_one", "<msup><mi>x</mi></msup>", COUNT("MSup") "<mi>x</mi>"},
        ErrorCase{"msup_four", "<msup><mi/><mi/><mi/><mi/></msup>",
                  COUNT("MSup") "<mi/>\n<mi/>\n<mi/>\n<mi/>"},
        ErrorCase{"msub_one", "<msub><mi>x</mi></msub>", COUNT("MSub") "<mi>x</mi>"},
        ErrorCase{"msupleft_one", "<msupleft><mi>C</mi></msupleft>", COUNT("MSup") "<mi>C</mi>"},
        ErrorCase{"munderover_two", "<munderover><mi>S</mi><mn>1</mn></munderover>",
                  COUNT("MUNDEROVER") "<mi>S</mi>\n<mn>1</mn>"},
        ErrorCase{"munder_three", "<munder><mi>S</mi><mn>1</mn><mn>2</mn></munder>",
                  COUNT("MUnder") "<mi>S</mi>\n<mn>1</mn>\n<mn>2</mn>"},
        ErrorCase{"mover_one", "<mover><mi>S</mi></mover>", COUNT("MOVER") "<mi>S</mi>"},
        ErrorCase{"count_error_deep_inside", "<mrow><mi>a</mi><mfrac><msqrt/><mn>2</mn></mfrac></mrow>",
                  COUNT("MSQRT")}),
    [](const auto &r) { return std::string(r.param.name); });

// The type is reported with the case it was written in but without its namespace prefix. Loose
// text is refused at the top, in rows, in fractions and in fenced lists. The fraction cases have
// two nodes each, so the count is right and the node itself is what fails. For mr, a number
// wrapped in a row does not count as a number token.
INSTANTIATE_TEST_SUITE_P(
    Nodes, ErrorMessageTest,
    ::testing::Values(
        ErrorCase{"unsupported_at_top", "<mtable/>", "MathML - Unsupported node type: mtable"},
        ErrorCase{"unsupported_named_as_written", "<mfrac><mi>a</mi><Blink>b</Blink></mfrac>",
                  "MathML - Unsupported node type: Blink"},
        ErrorCase{"unsupported_prefix_stripped", "<m:semantics xmlns:m=\"u\"/>",
                  "MathML - Unsupported node type: semantics"},
        ErrorCase{"bare_text_at_top", "<mi>a</mi>hello",
                  "MathML - Text must be inside a token element: hello"},
        ErrorCase{"text_in_a_row", "<mrow>x<mi>a</mi></mrow>",
                  "MathML - Text must be inside a token element: x"},
        ErrorCase{"text_in_a_fraction", "<mfrac>1<mn>2</mn></mfrac>",
                  "MathML - Text must be inside a token element: 1"},
        ErrorCase{"text_in_a_fenced_list", "<mfenced><mn>1</mn>2</mfenced>",
                  "MathML - Text must be inside a token element: 2"},
        ErrorCase{"mr_without_children", "<mr/>", "MR needs a number token as its first child:\n"},
        ErrorCase{"mr_with_a_row", "<mr><mrow><mn>3</mn></mrow><mn/></mr>",
                  "MR needs a number token as its first child:\n<mrow><mn>3</mn></mrow>\n<mn/>"},
        ErrorCase{"mr_with_an_arrow", "<mr><marrowright>3</marrowright></mr>",
                  "MR needs a number token as its first child:\n<marrowright>3</marrowright>"},
        ErrorCase{"mr_with_text", "<mr>3</mr>", "MR needs a number token as its first child:\n3"}),
    [](const auto &r) { return std::string(r.param.name); });

TEST_F(MathMLFixture, ConstructorRefuses)
{
    try {
        // Reaching the next line means that nothing was thrown. The exception is caught by hand
        // because its message is checked too.
        MathML never;
        FAIL() << "constructed";
    } catch (const MathMLError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("MathML cannot be directly instantiated."));
    }
}

TEST_F(MathMLFixture, ParseThrowsTheRendererErrorToItsCaller)
{
    const auto read = platform::xml::parse(QStringLiteral("<math><mfrac><mi>a</mi></mfrac></math>"));
    ASSERT_TRUE(read.ok);
    // parse() takes a tree that has already been read and lets the error out; the layout() call
    // after it shows that an aborted layout leaves nothing behind, as two siblings give just two
    // children.
    EXPECT_THROW(MathML::parse(read.root, format()), MathMLError);
    // The next parse starts afresh.
    EXPECT_EQ(layout(QStringLiteral("<math><mi>a</mi><mi>b</mi></math>"))->numChildren(), 2);
}

TEST_F(MathMLFixture, UnreadableMarkupIsAnErrorValue)
{
    // Only the start of the message is compared, because the rest is the reader's own wording. A
    // document type declaration is refused even though the markup after it is well formed.
    EXPECT_TRUE(errorOf(QStringLiteral("<math><mi>a</math>"))
                    .startsWith(QLatin1String("MathML - Unreadable markup: ")));
    EXPECT_TRUE(errorOf(QStringLiteral("<!DOCTYPE math><math/>"))
                    .startsWith(QLatin1String("MathML - Unreadable markup: ")));
}

TEST_F(MathMLFixture, TooDeepATreeIsRefusedWithoutExhaustingTheStack)
{
    // The tree is built from the inside out, each pass wrapping the last node in a new row.
    // Building it by hand bypasses the reader, so the refusal tested here comes from MathML::parse
    // itself.
    XmlNode node = XmlNode::element(QStringLiteral("mn"));
    for (int i = 0; i < 1000; ++i) {
        XmlNode parent = XmlNode::element(QStringLiteral("mrow"));
        parent.children.push_back(std::move(node));
        node = std::move(parent);
    }
    const XmlNode root = XmlNode::element(QStringLiteral("math"), {node});
    try {
        MathML::parse(root, format());
        FAIL() << "laid out";
    } catch (const MathMLError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("MathML - markup nested too deeply"));
    }
    // Nesting the reader accepts lays out.
    QString markup = QStringLiteral("<mn>1</mn>");
    // With the number and the math element around them, 95 roots make a tree 97 levels deep.
    for (int i = 0; i < 95; ++i)
        markup = QStringLiteral("<msqrt>") + markup + QStringLiteral("</msqrt>");
    EXPECT_EQ(errorOf(QStringLiteral("<math>") + markup + QStringLiteral("</math>")), QString());
}

TEST_F(MathMLFixture, HostileNumbersStayInRange)
{
    // The values cover huge and negative lengths, infinity, not-a-number and text that is no
    // number at all. The maximum width is 100 here instead of the fixture's default of 1000.
    const auto drawing =
        layout(QStringLiteral("<math><mspace width=\"1e308\" height=\"-1e308\" depth=\"nan\"/>"
                              "<mfrac linethickness=\"inf\"><mi xoffset=\"1e300\">a</mi><mn>2</mn></mfrac>"
                              "<mi yoffset=\"x\">b</mi></math>"),
               100);
    // On an error layout() returns an empty container, over which the loop below would pass
    // without checking anything; the count rules that out.
    ASSERT_EQ(drawing->numChildren(), 3);
    for (const auto &child : drawing->children()) {
        EXPECT_TRUE(std::isfinite(child->x));
        EXPECT_TRUE(std::isfinite(child->y));
        EXPECT_LE(std::abs(child->width()), 1e6);
    }
}

} // namespace
