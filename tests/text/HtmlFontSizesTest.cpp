/*
 * Compares platform::pixelFontSizes with a second implementation kept here, which does the same
 * rewriting with regular expressions. Both get the same text and a base size of 10, and their
 * output must match exactly. The texts come from hand-picked markup, from single characters placed
 * where their class decides the parse, and from random fragments. The reference walks the font
 * tags from left to right with a stack of sizes, so a deliberate change of the rewriting rules has
 * to be made on both sides.
 */
#include "platform/text/HtmlFontSizes.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// The rewriting as it was first written, with regular expressions: the scanner must give the
// same text for every input.
namespace reference {

const QRegularExpression &fontTag()
{
    static const QRegularExpression re(QStringLiteral(R"(<(/?)font\b((?:[^>"']|"[^"]*"|'[^']*')*)>)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &attribute()
{
    static const QRegularExpression re(
        QStringLiteral(R"(([^\s=/]+)(?:\s*=\s*("[^"]*"|'[^']*'|[^\s"'>]+))?)"));
    return re;
}

// Looking at the first character is enough, because attribute() captures a value that begins with
// a quote only together with its matching closing quote.
QString unquoted(const QString &value)
{
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')))
        return value.mid(1, value.size() - 2);
    return value;
}

// Rebuilds one opening tag without its size attribute and hands the size in force inside it back
// through size. That starts as the enclosing size, so a tag with no usable size inherits it.
QString openingTag(const QString &attributes, double enclosing, double &size)
{
    QString kept;
    QString style;
    bool sized = false;
    size = enclosing;
    for (auto it = attribute().globalMatch(attributes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1).toLower();
        if (name == QLatin1String("size")) {
            const QString value = unquoted(m.captured(2)).trimmed();
            bool ok = false;
            const double n = value.toDouble(&ok);
            if (!ok || !std::isfinite(n))
                continue;
            const bool relative = value.startsWith(QLatin1Char('+')) || value.startsWith(QLatin1Char('-'));
            // A signed number is added to the enclosing size, not to an earlier size in the same
            // tag. With 10 around it, size=3 size=+5 comes to 15 before clamping, since the last
            // usable one wins.
            size = std::clamp(relative ? enclosing + n : n, platform::MARKUP_FONT_SIZE_MIN,
                              platform::MARKUP_FONT_SIZE_MAX);
            sized = true;
        } else if (name == QLatin1String("style")) {
            // The last style replaces any before it, so a later style without a value empties it.
            style = unquoted(m.captured(2));
        } else {
            // The matched text is kept as written, including spaces around the equals sign. What
            // lies between matches, such as extra spaces and stray slashes, is lost and one space
            // put in its place.
            kept += QLatin1Char(' ') + m.captured(0);
        }
    }
    // The size goes in front of the tag's own style, so a font-size already written there comes
    // later and wins by the rules of CSS.
    if (sized)
        style = QStringLiteral("font-size:%1pt;").arg(size, 0, 'g', 10) + style;
    if (!style.isEmpty()) {
        // The style never holds both kinds of quote: a quoted value cannot contain its own
        // delimiter, a bare one contains neither, and styles are replaced rather than joined. The
        // other kind is therefore free to enclose it without escaping.
        const QChar quote = style.contains(QLatin1Char('"')) ? QLatin1Char('\'') : QLatin1Char('"');
        kept += QStringLiteral(" style=") + quote + style + quote;
    }
    return QStringLiteral("<font") + kept + QLatin1Char('>');
}

QString pixelFontSizes(const QString &html, double baseSize)
{
    if (!html.contains(QLatin1String("font"), Qt::CaseInsensitive))
        return html;
    QString out;
    // The size in force is at the back. The base size at the bottom is never popped, so back() is
    // valid even when there are more closing tags than opening ones.
    std::vector<double> sizes{baseSize};
    qsizetype done = 0;
    for (auto it = fontTag().globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(html).mid(done, m.capturedStart() - done);
        done = m.capturedEnd();
        // A closing tag is copied unchanged, attributes included, and returns to the size outside
        // it.
        if (!m.captured(1).isEmpty()) {
            if (sizes.size() > 1)
                sizes.pop_back();
            out += m.captured(0);
            continue;
        }
        double size = sizes.back();
        out += openingTag(m.captured(2), sizes.back(), size);
        // Pushed even when the tag set no size, so that its closing tag has an entry of its own to
        // pop. With base 10, sizes 20, -4 and +1 nested give 20, 16 and 17 before clamping, and
        // the closing tags lead back through 16 and 20 to 10.
        sizes.push_back(size);
    }
    out += QStringView(html).mid(done);
    return out;
}

} // namespace reference

void expectSameAsReference(const QString &html)
{
    EXPECT_EQ(platform::pixelFontSizes(html, 10), reference::pixelFontSizes(html, 10)) << qPrintable(html);
}

// UTF-16 literals let a row hold a lone surrogate, written as a \x escape, which UTF-8 could not
// carry.
struct MarkupCase {
    const char *name;
    const char16_t *markup;
};

class PixelFontSizesScanner : public ::testing::TestWithParam<MarkupCase>
{
};

TEST_P(PixelFontSizesScanner, RewritesAsTheRegularExpressionsDid)
{
    expectSameAsReference(QString::fromUtf16(GetParam().markup));
}

// Many rows come in near pairs that parse differently. In UnterminatedQuoteHidesALaterTag the
// quote never closes, so the first <font stays text and the second is rewritten with size 5; in
// QuoteClosedByALaterTag it does close, so everything up to the last > of the opening part is one
// tag with size 2.
INSTANTIATE_TEST_SUITE_P(
    Markup, PixelFontSizesScanner,
    ::testing::Values(
        MarkupCase{"Empty", u""}, MarkupCase{"NoTagAtAll", u"plain text about fonts"},
        MarkupCase{"FontOnlyAsAWord", u"a font, a FONT"}, MarkupCase{"BareTags", u"<font>x</font>"},
        MarkupCase{"UpperCase", u"<FONT SIZE=+2>x</FONT>"},
        MarkupCase{"MixedCase", u"<FoNt sIzE='3'>x</fOnT>"},
        MarkupCase{"AngleInDoubleQuotes", u"<font face=\"a>b\" size=4>x</font>"},
        MarkupCase{"AngleInSingleQuotes", u"<font face='a>b' size=4>x</font>"},
        MarkupCase{"UnterminatedDoubleQuote", u"<font face=\"x size=3>a</font>"},
        MarkupCase{"UnterminatedSingleQuote", u"<font face='x size=3>a</font>"},
        MarkupCase{"UnterminatedQuoteHidesALaterTag", u"<font a=\"x <font size=5>y</font>"},
        MarkupCase{"QuotesAfterAnUnclosedSingleQuote", u"<font a='x <font b=\"y>z\" size=5>w</font>"},
        MarkupCase{"QuotesAfterAnUnclosedDoubleQuote", u"<font a=\"x <font b='y>z' size=5>w</font>"},
        MarkupCase{"NoCloseOutsideQuotes", u"<font a='<font b=\">\" size=4>'"},
        MarkupCase{"QuoteClosedByALaterTag", u"<font a=\"x <font size=5>\" size=2>y</font>"},
        MarkupCase{"NeverClosed", u"text <font size=3"}, MarkupCase{"EndsAfterFont", u"<font"},
        MarkupCase{"EndsAfterSlash", u"</"}, MarkupCase{"Fonts", u"<fonts size=3>x</fonts>"},
        MarkupCase{"FontUnderscore", u"<font_x size=3>x</font_x>"},
        MarkupCase{"FontDigit", u"<font2 size=3>"}, MarkupCase{"FontDash", u"<font-x size=3>x"},
        MarkupCase{"FontSlash", u"<font/size=3>x"}, MarkupCase{"SpaceBeforeFont", u"< font size=3>x"},
        MarkupCase{"DoubleSlash", u"<//font>"}, MarkupCase{"ClosingWithAttributes", u"</font size=9 junk>x"},
        MarkupCase{"Nested", u"<font size=20>a<font size=-4>b<font size=+1>c</font></font>d</font>e"},
        MarkupCase{"MoreClosingThanOpening", u"</font></font><font size=+3>a</font></font><font size=+1>b"},
        MarkupCase{"OpenedNeverClosed", u"<font size=30><font size=+1><font size=-2>x"},
        MarkupCase{"SizeWithoutValue", u"<font size>x</font>"},
        MarkupCase{"SizeWithEmptyValue", u"<font size= >x</font>"},
        MarkupCase{"SizeEqualsAtTheEnd", u"<font size=>x</font>"},
        MarkupCase{"SpacedEquals", u"<font size = \"3\">x</font>"},
        MarkupCase{"SpacedInsideQuotes", u"<font size=\" +3 \">x</font>"},
        MarkupCase{"EmptyQuotes", u"<font size='' style=\"\">x</font>"},
        MarkupCase{"TwoSizes", u"<font size=3 size=+5>x</font>"},
        MarkupCase{"BadThenGoodSize", u"<font size=big size=7>x</font>"},
        MarkupCase{"NotFinite", u"<font size=inf>a</font><font size=nan>b</font><font size=1e999>c</font>"},
        MarkupCase{"Fractions", u"<font size=12.5>a<font size=-.25>b</font></font>"},
        MarkupCase{"StyleWithDoubleQuotesInside", u"<font size=3 style='font-family:\"A B\"'>x</font>"},
        MarkupCase{"StyleWithSingleQuotesInside", u"<font size=3 style=\"font-family:'A B'\">x</font>"},
        MarkupCase{"StyleWithBothQuotes", u"<font style='a:\"b\"' style=\"c:'d'\" size=2>x</font>"},
        MarkupCase{"StyleWithoutValue", u"<font style='a:b' style>x</font>"},
        MarkupCase{"UnquotedStyle", u"<font style=color:red size=2>x</font>"},
        MarkupCase{"KeptAttributesExactly", u"<font  face = 'x'\tcolor=\"#f00\"  data-a=b/c>x</font>"},
        MarkupCase{"SlashesAndEquals", u"<font =a //b= size=3 /=/ c==d>x</font>"},
        MarkupCase{"QuoteInsideAName", u"<font a\"b c\"d size=3>x</font>"},
        MarkupCase{"ValueStopsAtAnAngle", u"<font a\"b size=3>c\">x</font>"},
        MarkupCase{"ValueStopsAtAQuote", u"<font a=b\"c d\" size=3>x</font>"},
        MarkupCase{"UnclosedValueQuoteInAttributes", u"<font a= \"b size=3 \">x</font>"},
        MarkupCase{"AsciiControlSpaces", u"<font\tsize\v=\f3\r\ncolor=red>x</font>"},
        MarkupCase{"NoBreakSpaces", u"<font\u00a0size=3 size=\u00a04\u00a0 face=\u00a0a>x</font>"},
        MarkupCase{"NextLineAndIdeographicSpace", u"<font size\u0085=3 color=\u3000red\u2028x>y</font>"},
        MarkupCase{"UnicodeSpaceInAName", u"<font a\u3000size=3 b\u2028size=4>x</font>"},
        MarkupCase{"UnicodeSpacesInTheSize", u"<font size='\u00a0\u30005'>x</font>"},
        MarkupCase{"LatinLetterAfterFont", u"<font\u00e9 size=3>x</font\u00e9>"},
        MarkupCase{"GreekLetterAfterFont", u"<font\u03bc size=3>x</font>"},
        MarkupCase{"DigitBeyondAsciiAfterFont", u"<font\u0663 size=3>x"},
        MarkupCase{"NonBmpLetterAfterFont", u"<font\U0001D400 size=3>x</font\U0001D400>"},
        MarkupCase{"NonBmpDigitAfterFont", u"<font\U0001D7CE size=3>x"},
        MarkupCase{"NonBmpInAttributes", u"<font \U0001F600=\U0001F600 size=3>\U0001F600</font>"},
        MarkupCase{"LoneHighSurrogate", u"<font size=3>x\xd800</font>"},
        MarkupCase{"LoneLowSurrogateBeforeTheTag", u"\xdc00<font size=3>x</font>"},
        MarkupCase{"LoneSurrogateAfterFont", u"<font\xd800 size=3>x"},
        MarkupCase{"KelvinAndLongS", u"<font \u017fize=3 \u212a=1 SIZE=4>x</font>"},
        MarkupCase{"DottedCapitalI", u"<font S\u0130ZE=3 sIze=5>x</font>"},
        MarkupCase{"EscapedTagIsText", u"&lt;font size=3&gt; <b>bold</b>"}),
    [](const ::testing::TestParamInfo<MarkupCase> &row) { return std::string(row.param.name); });

TEST(PixelFontSizesScannerTest, EveryCharacterIsClassedAsBefore)
{
    // Each character where a word character, a space, a name or a value matters.
    const auto check = [](const QString &c) {
        // Here the character decides whether the tag name ends after font.
        expectSameAsReference(QStringLiteral("<font") + c + QStringLiteral(" size=3>x"));
        // Here it stands beside the name, the equals sign and the value. A space gives a size of
        // 4, while a letter such as x melts into the name axsizex and the value x4xb, leaving no
        // size at all.
        expectSameAsReference(QStringLiteral("<font a") + c + QStringLiteral("size") + c +
                              QStringLiteral("=") + c + QStringLiteral("4") + c + QStringLiteral("b>x"));
    };
    for (char32_t u = 0; u < 0x10000; ++u) {
        // Surrogates are not characters on their own; rows of the table above cover lone ones.
        if (u < 0xd800 || u > 0xdfff)
            check(QString::fromUcs4(&u, 1));
    }
    // Beyond the first plane every 97th code point is tried, 10811 in all, which keeps the running
    // time bearable.
    for (char32_t u = 0x10000; u <= 0x10ffff; u += 97)
        check(QString::fromUcs4(&u, 1));
}

TEST(PixelFontSizesScannerTest, PseudoRandomMarkupRewritesAsBefore)
{
    // Repeated entries are drawn more often, and whole pieces such as "<font " make real tags
    // likely, so the texts do not end up as mostly noise without a match.
    const std::vector<QString> fragments{
        QStringLiteral("<"),      QStringLiteral("<"),      QStringLiteral("/"),
        QStringLiteral("font"),   QStringLiteral("font"),   QStringLiteral("FONT"),
        QStringLiteral("fOnt"),   QStringLiteral("size"),   QStringLiteral("SIZE"),
        QStringLiteral("="),      QStringLiteral("="),      QStringLiteral("\""),
        QStringLiteral("'"),      QStringLiteral(">"),      QStringLiteral(">"),
        QStringLiteral(" "),      QStringLiteral(" "),      QStringLiteral("\t"),
        QStringLiteral("3"),      QStringLiteral("12"),     QStringLiteral("0.5"),
        QStringLiteral("+"),      QStringLiteral("-"),      QStringLiteral("a"),
        QStringLiteral("x"),      QStringLiteral("_"),      QStringLiteral("style"),
        QStringLiteral("color"),  QStringLiteral(":"),      QStringLiteral(";"),
        QString(QChar(0xa0)),     QString(QChar(0x3000)),   QStringLiteral("\U0001D400"),
        QStringLiteral("<font "), QStringLiteral("<font "), QStringLiteral("</font>"),
        QStringLiteral("<FONT"),  QStringLiteral(" size="), QStringLiteral("=\""),
        QStringLiteral("='"),
    };
    std::mt19937 random(20261226); // fixed: every run checks the same texts
    for (int i = 0; i < 5000; ++i) {
        QString html;
        // Between 1 and 40 fragments. The plain remainder gives the same numbers with every
        // standard library, which the standard's distributions do not promise.
        const std::uint32_t length = 1 + random() % 40;
        for (std::uint32_t k = 0; k < length; ++k)
            html += fragments[random() % fragments.size()];
        expectSameAsReference(html);
    }
}

} // namespace
