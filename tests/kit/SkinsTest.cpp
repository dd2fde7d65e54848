/*
 * Checks the button skins and the vertical button bar by rendering them and sampling pixels, and
 * by reading the sizes a skin measures. A skin is handed over to its button, which then passes on
 * its enabled state, down state and chrome colour to be drawn. The density tests change a DPI
 * setting shared by the whole application and restore it afterwards. The bar tests look at the
 * buttons the bar builds from its data: their classes, their order and the selection.
 */
#include "KitTestSupport.h"

#include "components/ButtonBar.h"
#include "skins/MCQButtonSkin.h"
#include "skins/MyButtonSkin.h"
#include "skins/VerticalButtonBar.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The button takes ownership of the skin, so tests reach it later through skin(). The 200 by 44
// size is what the sample points assume.
SkinnedButton *skinned(QWidget *parent, std::unique_ptr<MyButtonSkinBase> skin, const QString &label)
{
    auto *b = new SkinnedButton(label, parent);
    b->setSkin(std::move(skin));
    b->resize(200, 44);
    return b;
}

QColor at(QWidget *w, QPoint p)
{
    return kittest::render(w, Qt::white).pixelColor(p);
}

TEST(Skins, DisabledButtonIsDrawnAtHalfAlphaAndComesBack)
{
    QWidget screen;
    // The empty label keeps text away from the sampled pixel.
    SkinnedButton *b = skinned(&screen, std::make_unique<MCQButtonSkin>(), QString());
    const QPoint p(100, 30);
    const QColor on = at(b, p);
    EXPECT_GT(on.blue(), on.red() + 80);
    b->setEnabled(false);
    const QColor off = at(b, p);
    // At alpha 0.5 over white each channel moves halfway to 255: a value of 55 would become 155.
    // The tolerance covers rounding.
    EXPECT_NEAR(off.red(), (on.red() + 255) / 2.0, 4);
    EXPECT_NEAR(off.blue(), (on.blue() + 255) / 2.0, 4);
    EXPECT_DOUBLE_EQ(b->skin()->alpha(), 0.5);
    b->setEnabled(true);
    EXPECT_EQ(at(b, p), on);
}

TEST(Skins, ChromeColourTintsTheArtAndTheDefaultRemovesIt)
{
    QWidget screen;
    SkinnedButton *b = skinned(&screen, std::make_unique<MCQButtonSkin>(), QString());
    const QPoint p(100, 30);
    const QColor blue = at(b, p);
    EXPECT_FALSE(static_cast<MCQButtonSkin *>(b->skin())->artTint().isValid());
    // 0xDD is also the red value of the default 0xDDDDDD, so red keeps its strength while the zero
    // channels vanish.
    b->setChromeColor(0xDD0000); // red channel kept, green and blue removed
    const QColor red = at(b, p);
    EXPECT_EQ(red.green(), 0);
    EXPECT_EQ(red.blue(), 0);
    EXPECT_NEAR(red.red(), blue.red(), 2);
    // Setting the default colour must bring back the untinted pixel exactly, not merely a close
    // one.
    b->setChromeColor(0xDDDDDD);
    EXPECT_EQ(at(b, p), blue);
}

TEST(Skins, MyButtonSkinIsFlatWhenDownAndAGradientOtherwise)
{
    QWidget screen;
    SkinnedButton *b = skinned(&screen, std::make_unique<MyButtonSkin>(), QString());
    b->setChromeColor(0x3366CC);
    const QImage up = kittest::render(b, Qt::white);
    // The gradient covers the upper part only: by row 33 the plain chrome colour is reached, and
    // it goes on to row 40.
    const QColor top = up.pixelColor(100, 3), lower = up.pixelColor(100, 33), lowest = up.pixelColor(100, 40);
    EXPECT_GT(top.lightness(), lower.lightness() + 40);
    EXPECT_TRUE(kittest::near(lower, QColor(0x33, 0x66, 0xCC), 3));
    EXPECT_TRUE(kittest::near(lowest, QColor(0x33, 0x66, 0xCC), 3));
    b->setDown(true);
    const QImage down = kittest::render(b, Qt::white);
    EXPECT_TRUE(kittest::near(down.pixelColor(100, 3), QColor(0x33, 0x66, 0xCC), 3));
    EXPECT_EQ(down.pixelColor(100, 3), down.pixelColor(100, 33));
}

// One row of expected measures for a DPI value. The default width and height are lower limits for
// the measured size.
struct DensityCase {
    const char *name;
    int dpi;
    int gap, left, right, top, bottom, border;
    double defaultW, defaultH;
};

class Density : public ::testing::TestWithParam<DensityCase>
{
protected:
    // The DPI is static, so without this the last case would set the sizes for the tests that
    // follow.
    void TearDown() override { MyButtonSkin::setApplicationDPI(160); }
};

TEST_P(Density, SizesFollowTheDensityClass)
{
    const DensityCase &c = GetParam();
    // Has to precede the creation of the skin, whose sizes are then read.
    MyButtonSkin::setApplicationDPI(c.dpi);
    QWidget screen;
    auto *b = new SkinnedButton(QString(), &screen);
    b->setSkin(std::make_unique<MyButtonSkin>());
    const MyButtonSkinBase *s = b->skin();
    EXPECT_EQ(s->gap(), c.gap);
    EXPECT_EQ(s->paddingLeft(), c.left);
    EXPECT_EQ(s->paddingRight(), c.right);
    EXPECT_EQ(s->paddingTop(), c.top);
    EXPECT_EQ(s->paddingBottom(), c.bottom);
    EXPECT_EQ(s->borderSize(), c.border);
    // An empty label measures as its two gutters; the default size is the floor.
    EXPECT_EQ(s->measure(), QSizeF(std::max(c.defaultW, c.left + c.right + 4.0), c.defaultH));
    b->setText(QStringLiteral("A label much wider than the default"));
    EXPECT_GT(s->measure().width(), c.defaultW);
    // A button may shrink no narrower than it is tall.
    EXPECT_EQ(s->minimumSize().width(), s->measure().height());
}

// The 480 row repeats the values of 160, which stand for every DPI without a class of its own.
INSTANTIATE_TEST_SUITE_P(Classes, Density,
                         ::testing::Values(DensityCase{"Dpi320", 320, 10, 15, 20, 20, 20, 2, 64, 86},
                                           DensityCase{"Dpi240", 240, 7, 10, 15, 15, 15, 1, 48, 65},
                                           DensityCase{"Dpi160", 160, 0, 5, 25, 0, 0, 1, 32, 43},
                                           DensityCase{"OtherDpi", 480, 0, 5, 25, 0, 0, 1, 32, 43}),
                         [](const ::testing::TestParamInfo<DensityCase> &row) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(row.param.name);
                         });

TEST(Skins, PictureOfEverySkin)
{
    QWidget sheet;
    sheet.resize(440, 330);
    sheet.setAutoFillBackground(true);
    // Replaces the standard size with the given rectangle and returns the button, so a colour or a
    // disabled state can be chained on.
    auto place = [&](std::unique_ptr<MyButtonSkinBase> skin, const QString &label, QRect r) {
        SkinnedButton *b = skinned(&sheet, std::move(skin), label);
        b->setGeometry(r);
        return b;
    };
    place(std::make_unique<MyButtonSkin>(), QStringLiteral("MyButtonSkin"), QRect(10, 10, 200, 44))
        ->setChromeColor(0x3BA7E8);
    place(std::make_unique<MCQButtonSkin>(), QStringLiteral("MCQ answer, left aligned and wrapping"),
          QRect(220, 10, 210, 44));
    place(std::make_unique<CentreAlignButtonSkin>(), QStringLiteral("Centred"), QRect(10, 64, 200, 44));
    place(std::make_unique<MCQButtonSkin>(), QStringLiteral("Tinted orange"), QRect(220, 64, 210, 44))
        ->setChromeColor(0xFF8800);
    place(std::make_unique<MCQButtonSkin>(), QStringLiteral("Disabled"), QRect(10, 118, 200, 44))
        ->setEnabled(false);
    place(std::make_unique<FacebookPostButtonSkin>(), QString(), QRect(220, 118, 90, 90));
    place(std::make_unique<TwitterTweetButtonSkin>(), QString(), QRect(320, 118, 90, 90));
    place(std::make_unique<RetryButtonSkin>(), QString(), QRect(10, 220, 200, 80));
    place(std::make_unique<ShareButtonSkin>(), QString(), QRect(220, 220, 200, 80));
    kittest::savePng(kittest::render(&sheet, QColor(0xEE, 0xF2, 0xF5)), QStringLiteral("skins"));
}

class Bar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        screen.resize(240, 200);
        bar = new ButtonBar(&screen);
        bar->setGeometry(20, 10, 200, 150);
        // The skin is in place before the data arrives, so the buttons are built by the vertical
        // skin from the start.
        bar->setSkin(std::make_unique<VerticalButtonBar>());
        bar->setDataProvider({QStringLiteral("AQA"), QStringLiteral("Edexcel"), QStringLiteral("OCR")});
        screen.show();
    }
    QWidget screen;
    ButtonBar *bar = nullptr;
};

TEST_F(Bar, VerticalSkinStacksFirstMiddleAndLastButtons)
{
    const auto &b = bar->buttons();
    ASSERT_EQ(b.size(), 3);
    EXPECT_TRUE(qobject_cast<VerticalButtonBarInnerClass0 *>(b[0]));
    // The second cast rules out the last button's class, so the middle one is told apart from it.
    EXPECT_TRUE(qobject_cast<VerticalButtonBarInnerClass1 *>(b[1]) &&
                !qobject_cast<VerticalButtonBarInnerClass2 *>(b[1]));
    EXPECT_TRUE(qobject_cast<VerticalButtonBarInnerClass2 *>(b[2]));
    EXPECT_EQ(b[0]->x(), b[2]->x());
    // Strictly less, as bottom() is the last row inside a button: neighbours may touch but not
    // overlap.
    EXPECT_LT(b[0]->geometry().bottom(), b[1]->y());
    EXPECT_LT(b[1]->geometry().bottom(), b[2]->y());
    EXPECT_EQ(b[0]->width(), 200);
    // Created before the click, so it counts exactly the change that the click causes.
    QSignalSpy changes(bar, &ButtonBar::changed);
    QTest::mouseClick(b[1], Qt::LeftButton);
    EXPECT_EQ(bar->selectedIndex(), 1);
    EXPECT_EQ(bar->selectedItem(), QStringLiteral("Edexcel"));
    ASSERT_EQ(changes.size(), 1);
    kittest::savePng(kittest::render(&screen, Qt::white), QStringLiteral("vertical-button-bar"));
}

TEST_F(Bar, DisabledBarIsDrawnAtHalfAlpha)
{
    // This is (100, 10) inside the bar, within the first button.
    const QPoint p(120, 20);
    // Fixes the selection for both renderings, so only the disabled state differs between them.
    bar->setSelectedIndex(0);
    const QColor on = kittest::render(&screen, Qt::white).pixelColor(p);
    bar->setEnabled(false);
    EXPECT_EQ(bar->skin()->currentState(), QStringLiteral("disabled"));
    const QColor off = kittest::render(&screen, Qt::white).pixelColor(p);
    EXPECT_NEAR(off.red(), (on.red() + 255) / 2.0, 6);
    EXPECT_NEAR(off.blue(), (on.blue() + 255) / 2.0, 6);
}

TEST_F(Bar, WithoutItsSkinTheBarIsHorizontal)
{
    // Removes the skin from a filled bar, so the existing items must be given new buttons, side by
    // side and of another class.
    bar->setSkin(nullptr);
    const auto &b = bar->buttons();
    ASSERT_EQ(b.size(), 3);
    EXPECT_EQ(b[0]->y(), b[2]->y());
    EXPECT_LT(b[0]->x(), b[2]->x());
    EXPECT_FALSE(qobject_cast<VerticalButtonBarInnerClass0 *>(b[0]));
}

} // namespace
