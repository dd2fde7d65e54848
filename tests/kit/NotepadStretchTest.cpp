/*
 * Checks the notepad page in two ways: its part positions against hand-worked numbers, and its
 * rendered pixels against expected colours. The geometry tests call dimensions() on a parentless
 * pad and read its holes, corners and dashed rule. The picture tests place a pad inside a host
 * widget and render the pad or the host. The scale factors in Constants are static, so every test
 * starts by resetting them, and a scale must be set before dimensions() is called.
 */
#include "KitTestSupport.h"

#include "components/NotepadStretch.h"
#include "model/Constants.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Resets the shared scale factors on both sides of every test, so a changed factor neither enters
// nor leaves one.
class Notepad : public ::testing::Test
{
protected:
    void SetUp() override { Constants::resetToStartValues(); }
    void TearDown() override { Constants::resetToStartValues(); }

    // Positions are relative to the hole row, which is why the first is 0 although the row itself
    // sits further right.
    static QList<double> holeXs(const NotepadStretch &pad)
    {
        QList<double> xs;
        for (auto *h : pad.holes())
            xs << h->x();
        return xs;
    }
    // One flag per hole from left to right, so a comparison checks the number of holes along with
    // the gap.
    static QList<bool> shown(const NotepadStretch &pad)
    {
        QList<bool> v;
        for (auto *h : pad.holes())
            v << !h->isHidden();
        return v;
    }
};

// Portrait phone: s = 1.09, width 320, sx = 1.
TEST_F(Notepad, HoleRowAndCornersFollowTheWorkedNumbers)
{
    NotepadStretch pad;
    pad.dimensions(1.09, 400, 320);
    ASSERT_EQ(pad.holes().size(), 11);
    QList<double> expected;
    // The pitch 24 x 1.09 = 26.16 is used as 26. With 300 of usable width, holes fit while n x 26
    // <= 300 - 14.3335 x 1.09 = 284.38, so n runs from 0 to 10.
    for (int i = 0; i < 11; ++i)
        expected << 26.0 * i;
    EXPECT_EQ(holeXs(pad), expected);
    EXPECT_NEAR(pad.holesRow()->localBounds().width(), 275.62, 0.01); // 260 + 14.3335 x 1.09
    // The right corners start at 320 - 10 - 59.2568 x 1.09 = 245.41.
    EXPECT_NEAR(pad.notepadRightbottom->x(), 245.41, 0.001);
    EXPECT_NEAR(pad.noteRighttop->x(), 245.41, 0.001);
    // The row is centred between the inner edges of the corners: (64.59 + 245.41) / 2 = 155, less
    // half of 275.62, gives about 17.19.
    EXPECT_NEAR(pad.holesRow()->x(), (59.2568 * 1.09 + 245.41) / 2 - 275.62 / 2, 0.01);
    // The negative offset, -5 x 1.09, lets the holes stand above the top of the page.
    EXPECT_NEAR(pad.holesRow()->y(), -5.45, 1e-9);
    EXPECT_NEAR(pad.notepadRightbottom->y(), 400 - 54.7812 * 1.09, 1e-9);
    EXPECT_NEAR(pad.pageRight(), 245.41 + 59.6699 * 1.09, 0.001);
    EXPECT_NEAR(pad.pageBottom(), 400 - 15 * 1.09, 1e-9);
    EXPECT_NEAR(pad.notepadMidBot->reportedWidth(), 245.41 + 59.2568 * 1.09, 0.001);
    EXPECT_NEAR(pad.notepadMidBot->shownHeight(), 2.875 * 1.09, 1e-9);
    EXPECT_NEAR(pad.dashLine->y(), 22 * 1.09, 1e-9);
    EXPECT_DOUBLE_EQ(pad.dashLine->length(), 310);
    EXPECT_DOUBLE_EQ(pad.dashLine->thickness(), 2.18);
    EXPECT_EQ(pad.dashLine->colour(), 0x333333u);
}

// Indexes 3 to 8 are hidden and stay in the list, so the count and the spacing are those of a full
// row.
TEST_F(Notepad, GapInHolesHidesTheFourthToNinth)
{
    NotepadStretch pad;
    pad.dimensions(1.09, 400, 320, false, true);
    EXPECT_EQ(shown(pad),
              QList<bool>({true, true, true, false, false, false, false, false, false, true, true}));
    // Hidden holes still count in the row's width.
    EXPECT_NEAR(pad.holesRow()->localBounds().width(), 275.62, 0.01);
}

// The gap is clipped to the holes present: with four holes only index 3 falls in it, and with
// three holes nothing does.
TEST_F(Notepad, FewHolesWithAGap)
{
    NotepadStretch pad;
    pad.dimensions(1, 400, 130, false, true); // P 24, L 110: holes while n x 24 <= 95.67
    EXPECT_EQ(shown(pad), QList<bool>({true, true, true, false}));
    pad.dimensions(1, 400, 90, false, true); // L 70: three holes, none hidden
    EXPECT_EQ(shown(pad), QList<bool>({true, true, true}));
}

TEST_F(Notepad, ANarrowPageStillHasOneHole)
{
    NotepadStretch pad;
    pad.dimensions(1, 400, 40);
    EXPECT_EQ(pad.holes().size(), 1);
    pad.dimensions(0, 400, 320); // a pitch of 0 places one hole instead of looping
    EXPECT_EQ(pad.holes().size(), 1);
}

TEST_F(Notepad, SecondCallReplacesTheFirst)
{
    QWidget host;
    auto *pad = new NotepadStretch(&host);
    pad->dimensions(1.09, 400, 320, false, true);
    // Taken before the second layout, so leftovers of the first would show as a difference between
    // the images. Doubled parts would also give 22 holes instead of 11.
    const QImage first = kittest::render(pad);
    pad->dimensions(1.09, 400, 320, false, true);
    EXPECT_EQ(pad->holes().size(), 11);
    EXPECT_EQ(pad->holesRow()->pieces().size(), 11u);
    // The page draws its parts itself.
    EXPECT_TRUE(pad->findChildren<QWidget *>().isEmpty());
    EXPECT_EQ(kittest::render(pad), first);
}

TEST_F(Notepad, PageIsWhiteWithADarkRuleAndHolesAbove)
{
    QWidget screen;
    screen.resize(320, 480);
    screen.setAutoFillBackground(true);
    QPalette pal;
    pal.setColor(QPalette::Window, QColor(0x5B, 0xC0, 0xF2));
    screen.setPalette(pal);
    auto *pad = new NotepadStretch(&screen);
    pad->setPosition(5, 60);
    pad->dimensions(1.09, 400, 320, false, true);
    const QImage img = kittest::render(&screen, Qt::black);
    kittest::savePng(img, QStringLiteral("notepad-portrait"));
    const QPoint inPage(160, 60 + 200);
    EXPECT_EQ(img.pixelColor(inPage), QColor(Qt::white));
    // The dashed rule at 22 x s: dark dash pixels and white gaps along it.
    int dark = 0, light = 0;
    for (int x = 10; x < 200; ++x) {
        // The rule is at 22 x 1.09 = 23.98 inside the pad, so row 24 runs through its 2.18
        // thickness. Both counters must pass 40 of the 190 samples, which neither a solid line nor
        // an absent one can do.
        const QColor c = img.pixelColor(5 + x, 60 + 24);
        (c.lightness() < 120 ? dark : light)++;
    }
    EXPECT_GT(dark, 40);
    EXPECT_GT(light, 40);
    // Outside the page (right of it) the screen colour shows.
    EXPECT_TRUE(kittest::near(img.pixelColor(318, 200), QColor(0x5B, 0xC0, 0xF2)));
}

} // namespace

namespace {

// Where the white fills meet the corner art inside the page, no lighter-than-white seam shows.
TEST(NotepadSeams, InnerEdgesShowNoSeam)
{
    Constants::resetToStartValues();
    QWidget screen;
    screen.resize(320, 480);
    auto *pad = new NotepadStretch(&screen);
    pad->setPosition(5, 60);
    pad->dimensions(1.09, 400, 320);
    const QImage img = kittest::render(&screen, Qt::black);
    // The corners start at fractions of a pixel, so these are the columns and rows where two
    // antialiased edges share a pixel. The tolerance of 3 leaves little room for a backdrop
    // showing through.
    const int seamX = 5 + 245;  // right corners at 245.41
    const int seamY = 60 + 340; // bottom corners at 340.29
    for (int y = 80; y < 380; y += 7)
        EXPECT_TRUE(kittest::near(img.pixelColor(seamX, y), Qt::white, 3)) << y;
    for (int x = 10; x < 300; x += 7)
        EXPECT_TRUE(kittest::near(img.pixelColor(x, seamY), Qt::white, 3)) << x;
    for (int x = 10; x < 300; x += 7)
        EXPECT_TRUE(kittest::near(img.pixelColor(x, 60 + 133), Qt::white, 3)) << x;
}

} // namespace

namespace {

// Landscape phone (480 by 320): s = 0.6 x 1.5, the page beside the section buttons.
TEST(NotepadLandscape, PageFitsTheLeftHalf)
{
    Constants::resetToStartValues();
    // Must precede dimensions(): the right margin becomes 10 x 1.5 = 15, which puts the page's
    // right edge at about 225.37, or 230.37 on the screen.
    Constants::SCALE_X = 1.5;
    QWidget screen;
    screen.resize(480, 320);
    screen.setAutoFillBackground(true);
    QPalette pal;
    pal.setColor(QPalette::Window, QColor(0x5B, 0xC0, 0xF2));
    screen.setPalette(pal);
    auto *pad = new NotepadStretch(&screen);
    pad->setPosition(5, 40);
    pad->dimensions(0.9, 270, 240);
    const QImage img = kittest::render(&screen, Qt::black);
    kittest::savePng(img, QStringLiteral("notepad-landscape"));
    EXPECT_NEAR(pad->pageRight(), 240 - 59.2568 * 0.9 - 15 + 59.6699 * 0.9, 1e-9);
    EXPECT_EQ(img.pixelColor(100, 150), QColor(Qt::white));
    EXPECT_TRUE(kittest::near(img.pixelColor(300, 150), QColor(0x5B, 0xC0, 0xF2)));
    // No fixture restores the scale here, so the test does it itself.
    Constants::resetToStartValues();
}

} // namespace
