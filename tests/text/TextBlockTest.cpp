/*
 * Checks how TextBlock measures, wraps, hit-tests and paints a text field under two metrics that a
 * test fixture installs in turn. Under the fixed metric every size follows from simple arithmetic,
 * so those tests state exact numbers; under Qt's engine they mostly compare one block with
 * another. ScopedTextMetrics swaps the active metric for the life of a fixture, so the blocks a
 * test builds measure through it. The last two groups leave TextBlock aside: one asks
 * QtTextMetrics for layouts directly to check its cache, the other checks the markup rewriting
 * that turns font sizes into styles.
 */
#include "platform/text/TextBlock.h"
#include "platform/text/FixedTextMetrics.h"
#include "platform/text/HtmlFontSizes.h"
#include "platform/text/QtTextMetrics.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::FixedTextMetrics;
using platform::QtTextMetrics;
using platform::ScopedTextMetrics;
using platform::TextBlock;
using platform::TextFormat;

namespace {

TextFormat format(double size, bool bold = false)
{
    TextFormat f;
    f.size = size;
    f.bold = bold;
    return f;
}

// Builds a block whose format gives the size that holds wherever the markup sets none. The metric
// in force comes from the calling test's fixture, not from here.
TextBlock html(const QString &content, double size = 10)
{
    TextBlock block(format(size));
    block.setHtml(content);
    return block;
}

class FixedMetricTest : public ::testing::Test
{
protected:
    // As a member it lives exactly as long as one test, since gtest builds a new fixture object
    // for each; the former metric is back before the next test starts.
    ScopedTextMetrics metrics{std::make_shared<FixedTextMetrics>()};
};

TEST_F(FixedMetricTest, FieldIsTextPlusTwoPixelGutterOnEverySide)
{
    // At size 10 the fixed metric gives 6 per character and 12 per line, so "abc" is 3 * 6 = 18 by
    // 12. The gutters add 2 on each side: 18 + 4 = 22 and 12 + 4 = 16.
    const TextBlock block = html(QStringLiteral("abc"));
    EXPECT_DOUBLE_EQ(block.textWidth(), 18);
    EXPECT_DOUBLE_EQ(block.textHeight(), 12);
    EXPECT_DOUBLE_EQ(block.width(), 22);
    EXPECT_DOUBLE_EQ(block.height(), 16);
}

TEST_F(FixedMetricTest, EmptyFieldIsGuttersWideAndOneLineHigh)
{
    // With no characters the width is the two gutters alone, 0 + 4, yet the height keeps a full
    // line, 12 + 4 = 16.
    const TextBlock block = html(QString());
    EXPECT_DOUBLE_EQ(block.width(), 4);
    EXPECT_DOUBLE_EQ(block.height(), 16);
    EXPECT_EQ(block.length(), 0);
}

TEST_F(FixedMetricTest, KeepsBlanksAndNoBreakSpacesAndDropsTags)
{
    // Six characters remain: a, two blanks, b, the no-break space and c. Collapsing the double
    // blank would leave five and a width of 30 instead of 36.
    const TextBlock block = html(QStringLiteral("<b>a</b>  b&nbsp;c"));
    EXPECT_EQ(block.text(), QStringLiteral("a  b") + QChar(0xA0) + QStringLiteral("c"));
    EXPECT_DOUBLE_EQ(block.textWidth(), 6 * 6);
}

TEST_F(FixedMetricTest, LineBreakTagStartsASecondLine)
{
    // The width is that of the longer line, "ab", 2 * 6 = 12, and the height is two lines and the
    // gutters, 2 * 12 + 4 = 28.
    const TextBlock block = html(QStringLiteral("ab<br>c"));
    EXPECT_EQ(block.text(), QStringLiteral("ab\nc"));
    EXPECT_DOUBLE_EQ(block.textWidth(), 12);
    EXPECT_DOUBLE_EQ(block.height(), 28);
    // The break holds an index of its own, 2, so "c" is 3. The point less the gutter is (1, 13):
    // past the first line's 12, and in the first column of the second.
    EXPECT_EQ(block.charIndexAt({3, 15}), 3);
}

// One point, in the field's own coordinates with the gutters included, and the character index
// expected there; -1 stands for no character.
struct HitCase {
    const char *name;
    QPointF point;
    int index;
};

class FixedHitTest : public FixedMetricTest, public ::testing::WithParamInterface<HitCase>
{
};

TEST_P(FixedHitTest, CharacterUnderPoint)
{
    EXPECT_EQ(html(QStringLiteral("abcd")).charIndexAt(GetParam().point), GetParam().index);
}

// "abcd" covers x from 2 to 26 and y from 2 to 14, and the points sit close to those edges. A left
// edge belongs to its character: x = 7.99 gives 5.99 / 6, still character 0, while x = 8 gives 6 /
// 6, character 1. Points in a gutter give -1 and are not moved to the nearest character.
INSTANTIATE_TEST_SUITE_P(
    Fields, FixedHitTest,
    ::testing::Values(HitCase{"left_gutter", {1.9, 5}, -1}, HitCase{"top_gutter", {5, 1}, -1},
                      HitCase{"first_char", {2, 2}, 0}, HitCase{"end_of_first", {7.99, 5}, 0},
                      HitCase{"second", {8, 5}, 1}, HitCase{"last", {25.9, 13.9}, 3},
                      HitCase{"right_gutter", {26.5, 5}, -1}, HitCase{"below", {5, 14.5}, -1},
                      HitCase{"negative", {-3, -3}, -1}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(FixedMetricTest, MultilineWrapsAtBlanksInsideGutters)
{
    TextBlock block(format(10));
    block.setText(QStringLiteral("aaa bbb cc"));
    // The width passed in includes the gutters, so 40 leaves 36 for text, or six characters. "aaa
    // bbb" needs seven, so the first line breaks after "aaa " and "bbb cc" fills the second
    // exactly.
    block.setMultiline(4 + 6 * 6); // six characters a line
    EXPECT_DOUBLE_EQ(block.width(), 40);
    EXPECT_DOUBLE_EQ(block.textHeight(), 24);
    // The blank at the wrap still counts: "aaa" is 0 to 2, the blank 3, so the second line starts
    // at 4. In the next check x is 19 past the gutter, column 3, which gives 4 + 3 = 7, the blank
    // after "bbb".
    EXPECT_EQ(block.charIndexAt({2, 14 + 2}), 4);
    EXPECT_EQ(block.charIndexAt({2 + 6 * 3 + 1, 14 + 2}), 7);
}

TEST_F(FixedMetricTest, MultilineCutsAWordLongerThanTheLine)
{
    TextBlock block(format(10));
    block.setText(QStringLiteral("abcdefgh"));
    // Three characters fit a line and there is no blank to break at, so the word is cut into
    // "abc", "def" and "gh": 3 * 12 = 36.
    block.setMultiline(4 + 6 * 3);
    EXPECT_DOUBLE_EQ(block.textHeight(), 36);
}

TEST_F(FixedMetricTest, FixedWidthOverridesAutomaticSize)
{
    TextBlock block = html(QStringLiteral("abc"));
    // A fixed width is the whole field's width, with no gutters added to it. Passing nullopt
    // returns to the measured 18 + 4 = 22.
    block.setFixedWidth(30.5);
    EXPECT_DOUBLE_EQ(block.width(), 30.5);
    block.setFixedWidth(std::nullopt);
    EXPECT_DOUBLE_EQ(block.width(), 22);
}

TEST(ScopedTextMetricsTest, RestoresThePreviousMetric)
{
    // The address identifies the active metric, so the last check shows that the same object is
    // back, not merely an equal one. The width of 6 within the scope shows that blocks really use
    // the scoped metric.
    const platform::TextMetrics *before = &platform::TextMetrics::active();
    {
        ScopedTextMetrics scoped(std::make_shared<FixedTextMetrics>());
        EXPECT_NE(&platform::TextMetrics::active(), before);
        EXPECT_DOUBLE_EQ(html(QStringLiteral("x")).textWidth(), 6);
    }
    EXPECT_EQ(&platform::TextMetrics::active(), before);
}

// Qt's engine: measures relative to each other, as glyph widths depend on the installed face.
class QtMetricTest : public ::testing::Test
{
protected:
    ScopedTextMetrics metrics{std::make_shared<QtTextMetrics>()};
};

TEST_F(QtMetricTest, FieldsGrowWithTheirTextAndKeepTheGutter)
{
    const TextBlock one = html(QStringLiteral("n"), 16);
    const TextBlock three = html(QStringLiteral("nnn"), 16);
    EXPECT_GT(one.textWidth(), 5);
    // Within a pixel only, as the engine need not give exactly three times one glyph's width. The
    // gutter checks below can be exact, since they add 4 to the block's own measure.
    EXPECT_NEAR(three.textWidth(), 3 * one.textWidth(), 1.0);
    EXPECT_DOUBLE_EQ(one.width(), one.textWidth() + 4);
    EXPECT_DOUBLE_EQ(one.height(), one.textHeight() + 4);
    EXPECT_GT(one.textHeight(), 16);
    EXPECT_LT(one.textHeight(), 16 * 1.5);
}

TEST_F(QtMetricTest, SizeIsInPixelsWhateverTheScreen)
{
    const TextBlock small = html(QStringLiteral("mmmmmmmmmm"), 14);
    const TextBlock large = html(QStringLiteral("mmmmmmmmmm"), 28);
    // A ratio holds for whatever face is installed: doubling the size must double the width to
    // within 0.05. The height is checked against a number, 28 * 1.15 = 32.2, give or take 3.
    EXPECT_NEAR(large.textWidth() / small.textWidth(), 2.0, 0.05);
    // Arial's line is about 1.15 of its pixel size.
    EXPECT_NEAR(large.textHeight(), 28 * 1.15, 3);
}

// <font size='N'> is N pixels, as text fields read it, not one of HTML's seven relative sizes.
TEST_F(QtMetricTest, FontSizeInMarkupIsPixels)
{
    const QString text = QStringLiteral("mmmmmmmmmm");
    const TextBlock plain28 = html(text, 28);
    // The field's own size is 10, so the width can match the plain 28 pixel text only if the
    // attribute is what sets the size.
    const TextBlock sized =
        html(QStringLiteral("<font face='Arial' size='28'>") + text + QStringLiteral("</font>"), 10);
    EXPECT_NEAR(sized.textWidth(), plain28.textWidth(), 1.0);
    EXPECT_NEAR(sized.textHeight(), plain28.textHeight(), 1.0);
    // A signed size is added to the field's size: 10 + 18 = 28, the same as the absolute case
    // above.
    const TextBlock relative =
        html(QStringLiteral("<font size=\"+18\">") + text + QStringLiteral("</font>"), 10);
    EXPECT_NEAR(relative.textWidth(), plain28.textWidth(), 1.0);
    // The field's size of 20 would give a ratio of about 0.71; the tag's 12 gives 12 / 28, about
    // 0.43, so the two cannot be confused within 0.03.
    const TextBlock small = html(QStringLiteral("<font size='12'>") + text + QStringLiteral("</font>"), 20);
    EXPECT_NEAR(small.textWidth() / plain28.textWidth(), 12.0 / 28.0, 0.03);
}

TEST_F(QtMetricTest, EmptyFieldIsOneLineHigh)
{
    const TextBlock empty = html(QString(), 16);
    EXPECT_DOUBLE_EQ(empty.width(), 4);
    EXPECT_DOUBLE_EQ(empty.height(), html(QStringLiteral("x"), 16).height());
}

TEST_F(QtMetricTest, BlanksAreKeptAsTyped)
{
    const TextBlock one = html(QStringLiteral("a b"), 16);
    const TextBlock three = html(QStringLiteral("a   b"), 16);
    EXPECT_EQ(three.text(), QStringLiteral("a   b"));
    // If the blanks were collapsed both texts would be equally wide; two more blanks at size 16
    // must add over 4 pixels.
    EXPECT_GT(three.textWidth(), one.textWidth() + 4);
    EXPECT_EQ(html(QStringLiteral("a&nbsp;b")).text(),
              QStringLiteral("a") + QChar(0xA0) + QStringLiteral("b"));
}

// A field's characters follow its content, read before or after a layout, whatever the format.
TEST_F(QtMetricTest, TextFollowsEachNewContent)
{
    TextBlock block = html(QStringLiteral("<b>one</b>&nbsp;two"), 16);
    EXPECT_EQ(block.text(), QStringLiteral("one") + QChar(0xA0) + QStringLiteral("two"));
    // Only the format changes here, so the characters must survive it without the content being
    // set again.
    TextFormat bigger = block.format();
    bigger.size = 30;
    block.setFormat(bigger);
    EXPECT_EQ(block.text(), QStringLiteral("one") + QChar(0xA0) + QStringLiteral("two"));
    block.setHtml(QStringLiteral("<i>three</i>"));
    EXPECT_EQ(block.text(), QStringLiteral("three"));
    EXPECT_GT(block.width(), 4);
    // Plain text keeps its angle brackets as characters, although the content before it was
    // markup. The setHtml call that follows must switch back and decode the entity.
    block.setText(QStringLiteral("<four>"));
    EXPECT_EQ(block.text(), QStringLiteral("<four>"));
    block.setHtml(QStringLiteral("five &amp; six"));
    EXPECT_EQ(block.text(), QStringLiteral("five & six"));
}

TEST_F(QtMetricTest, BoldIsWider)
{
    EXPECT_GT(html(QStringLiteral("<b>mmmm</b>"), 16).textWidth(),
              html(QStringLiteral("mmmm"), 16).textWidth());
}

TEST_F(QtMetricTest, CharacterUnderPointWalksTheText)
{
    const TextBlock block = html(QStringLiteral("abcdef"), 16);
    EXPECT_EQ(block.charIndexAt({1, 5}), -1);
    EXPECT_EQ(block.charIndexAt({2.5, 5}), 0);
    // Half a pixel inside the text's right edge, which lies at width - 2; the next check is a
    // pixel beyond that edge, in the gutter.
    EXPECT_EQ(block.charIndexAt({block.width() - 2.5, 5}), 5);
    EXPECT_EQ(block.charIndexAt({block.width() - 1, 5}), -1);
    int previous = 0;
    // Moving right a pixel at a time, the index may stay or grow but never fall, and a -1 inside
    // the text would fail as well. The walk has to end on the last character, 5.
    for (double x = 2.5; x < block.width() - 2; x += 1) {
        const int index = block.charIndexAt({x, block.height() / 2});
        EXPECT_GE(index, previous);
        previous = index;
    }
    EXPECT_EQ(previous, 5);
}

TEST_F(QtMetricTest, MultilineWrapsToItsWidth)
{
    TextBlock block(format(16));
    block.setHtml(QStringLiteral("rivers erode their valleys over many thousands of years"));
    // Has to be read before setMultiline, which changes the height. Two lines would be 2 * (h - 4)
    // + 4 = 2h - 4 high, so the check below asks for more than two lines.
    const double singleLineHeight = block.height();
    block.setMultiline(120);
    EXPECT_DOUBLE_EQ(block.width(), 120);
    EXPECT_GT(block.height(), 2 * singleLineHeight - 4);
    EXPECT_LE(block.textWidth(), 116);
}

TEST_F(QtMetricTest, NoOutsideResourceIsLoaded)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.png"));
    QImage picture(300, 300, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path));
    // Were the 300 by 300 picture loaded, the block would be at least that large; staying under
    // 100 both ways shows that it was not.
    const TextBlock block = html(QStringLiteral("<img src=\"file://%1\">x").arg(path), 16);
    EXPECT_LT(block.width(), 100);
    EXPECT_LT(block.height(), 100);
}

TEST_F(QtMetricTest, PaintsTextInsideItsGutters)
{
    TextFormat f = format(20);
    f.color = Qt::blue;
    TextBlock block(f);
    block.setHtml(QStringLiteral("MMM"));
    QImage image(int(block.width()) + 10, int(block.height()) + 10, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image's pixels are read.
        QPainter painter(&image);
        block.paint(&painter, {5, 5});
    }
    int blue = 0, outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Counts strongly blue pixels only: the white ground has full red, and the pale edges
            // of smoothed glyphs are passed over too.
            if (c.blue() > 200 && c.red() < 100) {
                ++blue;
                // The block starts at (5, 5). The full gutter of 2 must be clear on the left, but
                // one pixel of it may be touched on the other three sides.
                if (x < 5 + 2 || y < 5 + 1 || x > 5 + block.width() - 1 || y > 5 + block.height() - 1)
                    ++outside;
            }
        }
    // Without this the test would pass when nothing is painted at all, since no pixel would then
    // lie outside.
    EXPECT_GT(blue, 50);
    EXPECT_EQ(outside, 0);
}

} // namespace

namespace {

TEST(QtTextMetricsCacheTest, SameRequestSharesOneLayoutAndFormatsAreKeptApart)
{
    const QtTextMetrics metrics;
    platform::TextRequest request;
    request.content = QStringLiteral("km");
    request.html = true;
    request.format = format(16);
    // Layouts are compared by pointer, so equality means the cached object itself was returned.
    // Holding `first` to the end also matters after clearCache: while it is alive no new layout
    // can take its address, so the last check cannot fail by chance.
    const auto first = metrics.layout(request);
    EXPECT_EQ(metrics.layout(request), first);
    request.format.bold = true;
    const auto bold = metrics.layout(request);
    EXPECT_NE(bold, first);
    EXPECT_GT(bold->size().width(), first->size().width());
    metrics.clearCache();
    request.format.bold = false;
    EXPECT_NE(metrics.layout(request), first);
}

} // namespace

namespace {

struct FontSizeCase {
    const char *name;
    const char *markup;
    const char *expected;
};

// Each row's output is compared character by character, so attribute order, spacing and letter
// case all count. The rewriting is given a field size of 10.
class PixelFontSizes : public ::testing::TestWithParam<FontSizeCase>
{
};

TEST_P(PixelFontSizes, SizesBecomePixelStyles)
{
    EXPECT_EQ(platform::pixelFontSizes(QString::fromUtf8(GetParam().markup), 10),
              QString::fromUtf8(GetParam().expected));
}

// A signed size counts from the enclosing tag's: inside 20, -4 gives 16, and the +2 after it gives
// 22, not 18, since the closed sibling no longer counts. Outside any tag it counts from the
// field's 10, so +3 gives 13. Results are held between 1 and 1000, and a size that is no number is
// dropped with no style written. The size goes first in a style the tag already has.
INSTANTIATE_TEST_SUITE_P(
    Markup, PixelFontSizes,
    ::testing::Values(
        FontSizeCase{"SingleQuoted", "<font face='marker' size='16'><b>x</b> </font>",
                     "<font face='marker' style=\"font-size:16pt;\"><b>x</b> </font>"},
        FontSizeCase{"UnquotedUpperCase", "<FONT SIZE=24 COLOR=#FF0000>x</FONT>",
                     "<font COLOR=#FF0000 style=\"font-size:24pt;\">x</FONT>"},
        FontSizeCase{"RelativeToTheEnclosingSize",
                     "<font size='20'>a<font size='-4'>b</font><font size='+2'>c</font></font>",
                     "<font style=\"font-size:20pt;\">a<font style=\"font-size:16pt;\">b</font>"
                     "<font style=\"font-size:22pt;\">c</font></font>"},
        FontSizeCase{"RelativeToTheFieldOutsideAnyTag", "<font size=\"+3\">x</font>",
                     "<font style=\"font-size:13pt;\">x</font>"},
        FontSizeCase{"StyleKeptAfterTheSize", "<font size='9' style='color:red'>x</font>",
                     "<font style=\"font-size:9pt;color:red\">x</font>"},
        FontSizeCase{"AngleInAQuotedFace", "<font face='a>b' size='12'>x</font>",
                     "<font face='a>b' style=\"font-size:12pt;\">x</font>"},
        FontSizeCase{"NotANumberIsDropped", "<font size='large' face='marker'>x</font>",
                     "<font face='marker'>x</font>"},
        FontSizeCase{"HugeAndZeroAreHeldInBounds", "<font size='99999999'>a</font><font size='0'>b</font>",
                     "<font style=\"font-size:1000pt;\">a</font><font style=\"font-size:1pt;\">b</font>"},
        FontSizeCase{"TextAndOtherTagsUntouched", "size='3' &lt;font size='3'&gt; <fontx size='3'>",
                     "size='3' &lt;font size='3'&gt; <fontx size='3'>"}),
    [](const ::testing::TestParamInfo<FontSizeCase> &row) { return std::string(row.param.name); });

} // namespace
