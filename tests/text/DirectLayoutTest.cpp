// The direct line layout must be indistinguishable from the rich-text document it stands in for:
// same characters, same measures, same character under every point, same pixels.
#include "platform/text/QtTextMetrics.h"

#include "../support/TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

using platform::LaidOutText;
using platform::QtTextMetrics;
using platform::TextFormat;
using platform::TextRequest;

namespace {

// One row of the table below. The fields are filled by position, so a row that needs a wrap width
// must also spell out bold and italic, and one that needs another font must give the width too, as
// OtherFace does with its 0.
struct LayoutCase {
    const char *name;
    const char *content;
    bool html;
    double size;
    bool bold = false;
    bool italic = false;
    double wrapWidth = 0;
    const char *font = "Arial";
};

// Builds the request and the picture the same way for both engines, so that a difference between
// the results can only come from the layout.
class DirectLayoutTest : public ::testing::TestWithParam<LayoutCase>
{
protected:
    // Reads the current row through GetParam(), so it works only while a parameterized test is
    // running.
    static TextRequest request()
    {
        const LayoutCase &c = GetParam();
        TextRequest r;
        r.content = QString::fromUtf8(c.content);
        r.html = c.html;
        r.format.font = QString::fromUtf8(c.font);
        r.format.size = c.size;
        r.format.bold = c.bold;
        r.format.italic = c.italic;
        r.format.color = QColor(20, 60, 200);
        r.wrapWidth = c.wrapWidth;
        return r;
    }

    // The fractional offset puts the text between whole pixels, where a small shift in glyph
    // positions shows up in the antialiasing. It fits in the 12 pixels of room: a text 100.6 wide
    // gets an image 112 wide and ends at 103.85.
    static QImage painted(const LaidOutText &text) { return testsupport::paintedOnWhite(text, {3.25, 4.5}); }
};

TEST_P(DirectLayoutTest, MatchesTheDocument)
{
    // The two engines get equal requests, and the document's answers serve as the expected ones
    // throughout.
    const QtTextMetrics direct(QtTextMetrics::Engine::Fastest);
    const QtTextMetrics document(QtTextMetrics::Engine::Document);
    const auto fast = direct.layout(request());
    const auto reference = document.layout(request());
    EXPECT_EQ(fast->plainText(), reference->plainText());
    EXPECT_EQ(fast->size(), reference->size());
    const QSizeF size = reference->size();
    // The grid starts one unit outside the text and runs to one unit past it, so points beyond the
    // edges are compared as well. For a height of 10 the rows are -1, 1.5, 4, 6.5 and 9; the next,
    // 11.5, is past the limit of 11. ASSERT ends the test at the first differing point instead of
    // reporting thousands.
    for (double y = -1; y <= size.height() + 1; y += 2.5)
        for (double x = -1; x <= size.width() + 1; x += 0.75)
            ASSERT_EQ(fast->charIndexAt({x, y}), reference->charIndexAt({x, y})) << x << "," << y;
    // EXPECT_TRUE on the comparison keeps gtest from dumping two image objects when they differ.
    EXPECT_TRUE(painted(*fast) == painted(*reference));
    // The characters read without a layout (fresh metrics: nothing cached) are the layout's.
    for (const auto engine : {QtTextMetrics::Engine::Fastest, QtTextMetrics::Engine::Document})
        EXPECT_EQ(QtTextMetrics(engine).plainText(request()), reference->plainText());
}

// The row names become test names, so they must be unique and hold only letters, digits and
// underscores. In Symbols the literal is split before the C because a hex escape takes in every
// hex digit that follows, and C is one. Blanks and PlainBlanks share their content and differ only
// in the html flag, so each way of treating spaces is covered.
INSTANTIATE_TEST_SUITE_P(
    Contents, DirectLayoutTest,
    ::testing::Values(
        LayoutCase{"Empty", "", true, 16}, LayoutCase{"EmptyPlain", "", false, 12},
        LayoutCase{"Word", "population", true, 16}, LayoutCase{"Digits", "2.718", true, 11.2},
        LayoutCase{"Blanks", "  a   b  ", true, 16}, LayoutCase{"PlainBlanks", "  a   b  ", false, 16},
        LayoutCase{"FontWrapped", "<font>density = people &amp; area</font>", true, 14.4},
        LayoutCase{"Bold", "<b>Question:</b>", true, 16}, LayoutCase{"BoldFormat", "km", true, 16, true},
        LayoutCase{"ItalicBold", "2<i><b>x</b></i>y", true, 16},
        LayoutCase{"ItalicFormat", "slope", true, 20, false, true},
        LayoutCase{"StrongEm", "<strong>a</strong><em>b</em>c", true, 13},
        LayoutCase{"References", "&#32;+&#32; &#60;&#160; &#62; &lt;&gt;&quot;&nbsp;&#x2192;", true, 16},
        LayoutCase{"LineBreak", "ab<br>c<br/>def", true, 16},
        LayoutCase{"PlainParagraphs", "first line\nsecond\n\nfourth", false, 15},
        LayoutCase{"Symbols",
                   "\xE2\x88\x9A \xC2\xB2 \xCE\xA3 \xC2\xB0"
                   "C",
                   true, 16},
        LayoutCase{"Wrapped", "rivers erode their valleys over many thousands of years", true, 16, false,
                   false, 120},
        LayoutCase{"WrappedPlain", "a longwordthatcannotfitonthelineatall b", false, 16, false, false, 60},
        LayoutCase{"WrappedBold", "<b>bold</b> words in a narrow field", true, 13, false, false, 70.5},
        LayoutCase{"FractionalSize", "<font>0.35 m3 s-1</font>", true, 11.2},
        LayoutCase{"OtherFace", "Well done!", true, 18, false, false, 0, "marker"},
        LayoutCase{"CentredWrapped", "<div align=\"center\">Rivers and coasts: erosion</div>", true, 12,
                   false, false, 84},
        LayoutCase{"CentredOneLine", "<div align=\"center\">AQA</div>", true, 16, false, false, 200},
        LayoutCase{"RightWrapped", "<div align=\"right\">a <b>bold</b> label<br/>and more</div>", true, 13,
                   false, false, 70},
        LayoutCase{"CentredUnwrapped", "<div align=\"center\">no width</div>", true, 16},
        // Forms the direct layout leaves to the document still come out of it unchanged.
        LayoutCase{"Attributes", "<font color='#ff0000' size='20'>red</font> x", true, 16},
        LayoutCase{"Unbalanced", "<b>a<i>b</b>c", true, 16},
        LayoutCase{"BareAmpersand", "salt & pepper", true, 16}, LayoutCase{"Tab", "a\tb", false, 16}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
