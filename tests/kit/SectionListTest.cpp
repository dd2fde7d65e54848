/*
 * Tests a list whose rows are either section headers or selectable items, told apart by the keys
 * in each row's map. The fixture loads eight rows covering the ordinary kinds and the edge cases,
 * and the tests address them by index. Mouse events go to the viewport at a row's centre, and
 * colours are read from a rendering of the same viewport. Row rectangles are valid only after
 * pending events have run, so each resize or new data set is followed by processEvents().
 */
#include "KitTestSupport.h"

#include "components/SectionList.h"
#include "components/SectionListItemRenderer.h"
#include "model/Constants.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

QVariantMap header(const QString &t)
{
    return {{"section", t}};
}
QVariantMap item(const QString &t)
{
    return {{"label", t}};
}

class SectionListFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Constants::resetToStartValues();
        list.resize(320, 400);
        // Rows 0 and 3 are headers, and 1, 2 and 4 are short items. Row 5 has both keys, row 6 has
        // an empty label, and row 7 is long enough to wrap.
        list.setDataProvider({header("2019"), item("Paper 1: Living with the physical environment"),
                              item("Paper 2: Challenges in the human environment"), header("2018"),
                              item("Paper 1"), QVariantMap{{"section", "Both"}, {"label", "keys"}},
                              QVariantMap{{"label", ""}},
                              item("A very long paper title that has to wrap onto several lines because it "
                                   "never gets shortened in this list of past papers")});
        list.show();
        QCoreApplication::processEvents();
    }
    void TearDown() override { Constants::resetToStartValues(); }

    QPoint centreOf(int row) { return list.visualRect(list.model()->index(row, 0)).center(); }
    QRect rectOf(int row) { return list.visualRect(list.model()->index(row, 0)); }
    // The cream background is drawn behind the rows, so a row without a fill shows exactly this
    // colour.
    QImage shot() { return kittest::render(list.viewport(), QColor(0xF4, 0xF1, 0xE6)); }

    SectionList list;
};

TEST_F(SectionListFixture, PressingAHeaderLeavesTheSelection)
{
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(1));
    EXPECT_EQ(list.selectedIndex(), 1);
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, centreOf(0));
    // A header never becomes the pressed row, so its release cannot move the selection from row 1.
    EXPECT_EQ(list.pressedRow(), -1);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, centreOf(0));
    EXPECT_EQ(list.selectedIndex(), 1);
    // Row 3 is a header, so setting it from code is refused just like a press.
    list.setSelectedIndex(3);
    EXPECT_EQ(list.selectedIndex(), 1);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(4));
    EXPECT_EQ(list.selectedIndex(), 4);
}

TEST_F(SectionListFixture, RowHeightsFollowTheirKindAndTheirText)
{
    EXPECT_EQ(rectOf(0).height(), 30);
    EXPECT_EQ(rectOf(4).height(), 45);
    EXPECT_EQ(rectOf(6).height(), 30); // empty item text: drawn as a header-high row
    EXPECT_GT(rectOf(7).height(), 45); // wraps, never cut
    // Set before the data is replaced, so the new rows are measured with it: 30 x 2 = 60 and 45 x
    // 2 = 90.
    Constants::SCALE_Average = 2;
    list.setDataProvider({header("2019"), item("Paper 1")});
    QCoreApplication::processEvents();
    EXPECT_EQ(rectOf(0).height(), 60);
    EXPECT_EQ(rectOf(1).height(), 90);
}

TEST_F(SectionListFixture, ItemBarsAreBlueAndHeadersHaveNoFill)
{
    const QImage img = shot();
    // With both keys a row is drawn as an item, and with an empty label it gets no bar, like a
    // header.
    const QRect headerRow = rectOf(0), itemRow = rectOf(4), both = rectOf(5), neither = rectOf(6);
    EXPECT_EQ(img.pixelColor(3, headerRow.center().y()), QColor(0xF4, 0xF1, 0xE6));
    EXPECT_TRUE(kittest::near(img.pixelColor(3, itemRow.center().y()), QColor(0x00, 0xBF, 0xE4), 30));
    EXPECT_TRUE(kittest::near(img.pixelColor(3, both.center().y()), QColor(0x00, 0xBF, 0xE4), 30));
    EXPECT_EQ(img.pixelColor(3, neither.center().y()), QColor(0xF4, 0xF1, 0xE6));
    // Border: black at 0.4 across the row at h - sa.
    const QColor border = img.pixelColor(100, headerRow.bottom());
    // Black at 0.4 over the cream gives a lightness of about 142, against 237 for the bare
    // background, so 170 separates the two.
    EXPECT_LT(border.lightness(), 170);
}

TEST_F(SectionListFixture, OnlyAPressedSelectedRowShowsTheReversedGradient)
{
    // Renders anew at each call, so it reads the state at that moment. The lower sample is 3
    // pixels up to stay clear of the border line.
    auto topAndBottom = [&](int row) {
        const QImage img = shot();
        const QRect r = rectOf(row);
        return std::pair(img.pixelColor(3, r.top() + 1).lightness(),
                         img.pixelColor(3, r.bottom() - 3).lightness());
    };
    auto [top0, bottom0] = topAndBottom(4);
    EXPECT_GT(top0, bottom0); // white at the top, black at the bottom
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(4));
    auto [top1, bottom1] = topAndBottom(4);
    EXPECT_GT(top1, bottom1); // selected, not pressed: the normal gradient
    // Only pressed, not released: the row is already selected by the click above, so both
    // conditions for the reversal hold until the release below.
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, centreOf(4));
    auto [top2, bottom2] = topAndBottom(4);
    EXPECT_LT(top2, bottom2); // selected and pressed: reversed
    kittest::savePng(shot(), QStringLiteral("section-list-pressed-row"));
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, centreOf(4));
}

TEST_F(SectionListFixture, PicturesInPortraitAndLandscape)
{
    Constants::SCALE_Average = 1;
    kittest::savePng(shot(), QStringLiteral("section-list-portrait"));
    list.resize(480, 320);
    QCoreApplication::processEvents();
    kittest::savePng(shot(), QStringLiteral("section-list-landscape"));
    // At 480 wide the long title needs fewer lines, which keeps its row under 100.
    EXPECT_LT(rectOf(7).height(), 100);
}

} // namespace
