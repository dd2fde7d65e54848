// A run cuts one layout of a text into lines; every answer must be the one a layout of that rest
// or line alone gives: same characters, measures, character under every point and pixels.
#include "platform/text/QtTextMetrics.h"

#include "../support/TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

using platform::LaidOutText;
using platform::QtTextMetrics;
using platform::TextRequest;

namespace {

struct RunCase {
    const char *name;
    const char *text;
    double size;
    double lineWidth;
    bool bold = false;
};

QImage painted(const LaidOutText &text)
{
    return testsupport::paintedOnWhite(text, {2, 2});
}

class TextRunTest : public ::testing::TestWithParam<RunCase>
{
protected:
    TextRequest request(const QString &text) const
    {
        TextRequest r;
        r.content = text;
        r.format.size = GetParam().size;
        r.format.bold = GetParam().bold;
        r.format.color = QColor(20, 60, 200);
        return r;
    }

    // The same metric's layout of `text` on its own, from a metric that never made a run.
    std::shared_ptr<const LaidOutText> alone(const QString &text) const
    {
        return _reference.layout(request(text));
    }

    QtTextMetrics _metrics;
    QtTextMetrics _reference;
};

// Cuts the text greedily after the last blank before the line width, as a wrap does, asking the
// run the wrap's questions, and checks each answer against layouts of the pieces alone.
TEST_P(TextRunTest, LinesAndRestsMatchTheirOwnLayouts)
{
    const QString text = QString::fromUtf8(GetParam().text);
    const double width = GetParam().lineWidth;
    const auto whole = _metrics.layout(request(text));
    const auto run = _metrics.run(request(text), whole);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->size(), alone(text)->size());
    qsizetype from = 0;
    int lines = 0;
    while (from < text.size()) {
        SCOPED_TRACE(from);
        const auto rest = alone(text.mid(from));
        const double height = rest->size().height();
        for (double x = -1; x < std::min(width, rest->size().width()); x += 1.75)
            for (double y : {-1.0, 3.0, height - 0.5})
                ASSERT_EQ(run->charIndexAt(from, {x, y}), rest->charIndexAt({x, y})) << x << "," << y;
        for (double w : {width / 3, width, rest->size().width() - 0.5, rest->size().width()})
            EXPECT_EQ(run->widerThan(from, w), rest->size().width() > w) << w;
        if (rest->size().width() <= width) {
            // The last line, to a last glyph that is no blank, comes from the run as well.
            const auto last = run->line(from, text.size() - from);
            ASSERT_TRUE(last);
            EXPECT_EQ(last->plainText(), text.mid(from));
            EXPECT_EQ(last->size(), rest->size());
            for (double x = -1; x <= rest->size().width() + 1; x += 0.75)
                ASSERT_EQ(last->charIndexAt({x, 4}), rest->charIndexAt({x, 4})) << x;
            EXPECT_TRUE(painted(*last) == painted(*rest));
            break;
        }
        const int probe = run->charIndexAt(from, {width, 3});
        qsizetype taken = QStringView(text).mid(from, probe).lastIndexOf(QLatin1Char(' ')) + 1;
        if (taken <= 0)
            break;
        // A line ending in more than one blank is left to the caller; one of them ends it here.
        while (taken > 1 && text[from + taken - 2] == QLatin1Char(' '))
            --taken;
        const QString chars = text.mid(from, taken);
        const auto line = run->line(from, taken);
        ASSERT_TRUE(line);
        const auto reference = alone(chars);
        EXPECT_EQ(line->plainText(), chars);
        EXPECT_EQ(line->size(), reference->size());
        for (double x = -1; x <= reference->size().width() + 1; x += 0.75)
            ASSERT_EQ(line->charIndexAt({x, 4}), reference->charIndexAt({x, 4})) << x;
        EXPECT_TRUE(painted(*line) == painted(*reference)) << chars.toStdString();
        ++lines;
        from += taken;
        while (from < text.size() && text[from] == QLatin1Char(' '))
            ++from;
    }
    EXPECT_GE(lines, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextRunTest,
    ::testing::Values(
        RunCase{"Question",
                "A river has a cross-sectional area of 12 square metres and its water flows at 0.5 "
                "metres per second. Using discharge = area \xC3\x97 velocity, what is the discharge?",
                16, 300},
        // Capitals after blanks kern with them: the blank that ends a line keeps its own width.
        RunCase{"KernedCapitals", "To Ya AV Tall Yellow Aves To Ty Ya Wa AT AY TA Va", 21, 90},
        RunCase{"DoubleBlanks", "two  blanks  between   words and \xC2\xA0no-break\xC2\xA0spaces here", 12,
                80},
        RunCase{"Bold", "Bold words cut into lines of their own width", 19.2, 110, true},
        RunCase{"Symbols",
                "\xCF\x80r\xC2\xB2 \xE2\x89\xA4 \xE2\x86\x92 \xE2\x80\x9C"
                "delta\xE2\x80\x9D \xE2\x80\x93 km\xC2\xB2 caf\xC3\xA9",
                16, 70}),
    [](const auto &row) { return std::string(row.param.name); });

// Text whose shaping depends on where a line starts (or that holds controls) gets no run.
TEST(TextRunRefusalTest, OnlySimpleOneStyleText)
{
    const QtTextMetrics metrics;
    TextRequest r;
    r.format.size = 16;
    for (const char *content :
         {"\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A", "a\tb", "soft\xC2\xADhyphen", "e\xCC\x81"}) {
        r.content = QString::fromUtf8(content);
        EXPECT_FALSE(metrics.run(r, nullptr)) << content;
    }
    r.content = QStringLiteral("<b>bold</b> and plain");
    r.html = true;
    EXPECT_FALSE(metrics.run(r, nullptr));
    r.content = QStringLiteral("one line only");
    r.wrapWidth = 50;
    EXPECT_FALSE(metrics.run(r, nullptr));
    EXPECT_FALSE(QtTextMetrics(QtTextMetrics::Engine::Document).run(TextRequest{}, nullptr));
}

} // namespace
