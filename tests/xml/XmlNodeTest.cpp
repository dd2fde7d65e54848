#include "platform/xml/XmlNode.h"

#include <gtest/gtest.h>

using platform::xml::parse;
using platform::xml::XmlNode;

namespace {

// The name becomes part of the test's name, so within one table it has to be unique and made of
// letters, digits and underscores.
struct RoundTrip {
    const char *name;
    const char *markup;
    const char *serialised;
};

class XmlRoundTripTest : public ::testing::TestWithParam<RoundTrip>
{
};

TEST_P(XmlRoundTripTest, ReadsAndWritesBackCompactly)
{
    // The rows hold UTF-8 bytes, such as \xC2\xA0 for a no-break space, so they are decoded before
    // parsing.
    const auto result = parse(QString::fromUtf8(GetParam().markup));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.root.toMarkup().toStdString(), GetParam().serialised);
}

// In the default mode text is trimmed at both ends and blank text is dropped, which is why " c"
// after the b element comes back as "c"; U+00A0 does not count as white space here. An entity that
// is not predefined stays as typed, so its ampersand is escaped on writing and &nbsp; becomes
// &amp;nbsp;. A carriage return goes out as &#13; because a raw one would be read back as a line
// feed.
INSTANTIATE_TEST_SUITE_P(
    Markup, XmlRoundTripTest,
    ::testing::Values(
        RoundTrip{"empty_element_self_closes", "<mtext></mtext>", "<mtext/>"},
        RoundTrip{"white_space_trimmed_and_dropped", "<math>\n  <mi> x </mi>\n  <mo>+</mo>\n</math>",
                  "<math><mi>x</mi><mo>+</mo></math>"},
        RoundTrip{"comments_and_instructions_skipped", "<math><!-- note --><?pi data?><mn>2</mn></math>",
                  "<math><mn>2</mn></math>"},
        RoundTrip{"attributes_kept_in_order", "<mfenced open='[' close=\"]\" separators=\";\"/>",
                  "<mfenced open=\"[\" close=\"]\" separators=\";\"/>"},
        RoundTrip{"escapes_written_back", "<mo>&lt;&amp;&gt;&quot;</mo>", "<mo>&lt;&amp;&gt;\"</mo>"},
        RoundTrip{"unknown_entity_kept_as_typed", "<mtext>a&nbsp;b</mtext>", "<mtext>a&amp;nbsp;b</mtext>"},
        RoundTrip{"character_references", "<mi>&#960;&#x3B1;</mi>", "<mi>\xCF\x80\xCE\xB1</mi>"},
        RoundTrip{"cdata_is_text", "<mi><![CDATA[a<b]]></mi>", "<mi>a&lt;b</mi>"},
        RoundTrip{"prefix_kept_in_markup", "<m:math xmlns:m='u'><m:mi>x</m:mi></m:math>",
                  "<m:math xmlns:m=\"u\"><m:mi>x</m:mi></m:math>"},
        RoundTrip{"declaration_skipped", "<?xml version='1.0'?><br/>", "<br/>"},
        RoundTrip{"no_break_space_is_not_trimmed", "<mi>\xC2\xA0x </mi>", "<mi>\xC2\xA0x</mi>"},
        RoundTrip{"mixed_content", "<mi>a<b>b</b> c</mi>", "<mi>a<b>b</b>c</mi>"},
        RoundTrip{"carriage_return_written_as_reference", "<mi>a&#13;b</mi>", "<mi>a&#13;b</mi>"}),
    [](const auto &row) { return std::string(row.param.name); });

// The markup is a QString, not a literal as in RoundTrip, because the deep rows are built at run
// time by nested().
struct Refused {
    const char *name;
    QString markup;
};

class XmlRefusedTest : public ::testing::TestWithParam<Refused>
{
};

// A refusal is an ordinary return value, and it has to carry a text saying why.
TEST_P(XmlRefusedTest, IsAnErrorValue)
{
    const auto result = parse(GetParam().markup);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
}

// Builds depth elements, one inside the other, with the innermost empty: nested(2) is
// <mrow><mrow></mrow></mrow>.
QString nested(int depth)
{
    return QStringLiteral("<mrow>").repeated(depth) + QStringLiteral("</mrow>").repeated(depth);
}

// Both DOCTYPE rows are refused although the entities they use are declared. The row with 101
// levels is one past the default limit, and the row with 200000 would exhaust the stack of a
// reader that recursed without checking its depth.
INSTANTIATE_TEST_SUITE_P(
    Markup, XmlRefusedTest,
    ::testing::Values(
        Refused{"empty", QString()}, Refused{"text_only", QStringLiteral("just words")},
        Refused{"unclosed", QStringLiteral("<math><mi>x</math>")},
        Refused{"two_roots", QStringLiteral("<mi/><mi/>")},
        Refused{"text_after_root", QStringLiteral("<mi/>tail")},
        Refused{"doctype", QStringLiteral("<!DOCTYPE math [<!ENTITY e 'boom'>]><math>&e;</math>")},
        Refused{"external_entity",
                QStringLiteral("<!DOCTYPE m [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><m>&x;</m>")},
        Refused{"too_deep", nested(101)}, Refused{"very_deep", nested(200000)}),
    [](const auto &row) { return std::string(row.param.name); });

// The root counts as the first level, so a limit of 5 accepts five nested elements and refuses
// six. The default limit is 100: this test reads 100 levels and the too_deep row refuses 101.
TEST(XmlParseTest, DepthLimitIsInclusive)
{
    EXPECT_TRUE(parse(nested(100)).ok);
    EXPECT_TRUE(parse(nested(5), 5).ok);
    EXPECT_FALSE(parse(nested(6), 5).ok);
}

TEST(XmlParseTest, TreeHasLocalNamesAttributesAndChildren)
{
    const auto result =
        parse(QStringLiteral("<m:mfrac xmlns:m='u' m:linethickness='0'><mn>1</mn>text</m:mfrac>"));
    ASSERT_TRUE(result.ok);
    const XmlNode &root = result.root;
    // The prefix is cut from name, and the attribute m:linethickness is likewise found as
    // linethickness; qualifiedName keeps the prefix so that the markup can be written back.
    EXPECT_EQ(root.name, QStringLiteral("mfrac"));
    EXPECT_EQ(root.qualifiedName, QStringLiteral("m:mfrac"));
    EXPECT_TRUE(root.hasAttribute(QStringLiteral("linethickness")));
    EXPECT_EQ(root.attribute(QStringLiteral("linethickness")), QStringLiteral("0"));
    EXPECT_FALSE(root.hasAttribute(QStringLiteral("open")));
    // The indexing below needs both children, so a wrong size has to end the test here.
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_TRUE(root.children[0].isElement());
    EXPECT_EQ(root.children[0].textContent(), QStringLiteral("1"));
    EXPECT_TRUE(root.children[1].isText());
    EXPECT_EQ(root.children[1].text, QStringLiteral("text"));
    // An element among the children is enough to make the content not simple.
    EXPECT_FALSE(root.hasSimpleContent());
    EXPECT_EQ(root.childrenMarkup(), QStringLiteral("<mn>1</mn>text"));
}

// With TextSpace::Keep, blanks inside the root survive unchanged, including text that is nothing
// but blanks. The 100 repeats the default depth, since the mode is the argument after it.
TEST(XmlParseTest, KeptWhiteSpaceStaysAsWritten)
{
    const auto result =
        parse(QStringLiteral("<v>\n <s>  a  </s><e> </e>\n</v>"), 100, platform::xml::TextSpace::Keep);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.root.toMarkup(), QStringLiteral("<v>\n <s>  a  </s><e> </e>\n</v>"));
    // Keeping white space does not make it content outside the root: blanks around the root are
    // still accepted, while other text after it is still refused.
    EXPECT_TRUE(parse(QStringLiteral(" \n<v/>\n"), 100, platform::xml::TextSpace::Keep).ok);
    EXPECT_FALSE(parse(QStringLiteral("<v/>tail"), 100, platform::xml::TextSpace::Keep).ok);
}

TEST(XmlParseTest, ContentWhiteSpaceIsKeptAndBlanksBesideElementsMayGo)
{
    using platform::xml::TextSpace;
    EXPECT_EQ(parse(QStringLiteral("<v>\n <s>  a  </s><e> </e>\n</v>"), 100, TextSpace::KeepContent)
                  .root.toMarkup(),
              QStringLiteral("<v><s>  a  </s><e> </e></v>"));
    // Beside a CDATA section or a comment, blanks are an element's text as much as the rest.
    EXPECT_EQ(parse(QStringLiteral("<v> <![CDATA[x]]> <!-- c --> </v>"), 100, TextSpace::KeepContent)
                  .root.textContent(),
              QStringLiteral(" x  "));
}

} // namespace
