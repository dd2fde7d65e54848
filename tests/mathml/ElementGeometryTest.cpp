// Element geometry under the fixed metric (size 10: a field of n characters is 6n + 4 by 16) at
// the average scales 0.9, 1 and 1.2 on both platforms. Expected values are the layout rules
// written out in S; k, the script scale, is 0.7.
#include "MathMLFixture.h"

#include "math/display/mathml/MathMLStructures.h"

#include <QFile>

#include <cmath>
#include <tuple>

using namespace mathml;
using namespace mathmltest;

namespace {

constexpr double k = 0.7;
// Allows for rounding only; the layout rules are expected to hold exactly. The curved vector
// bracket is the one shape compared more loosely, at 0.05.
constexpr double eps = 1e-6;

struct Screen {
    double S;
    bool googlePlay;
};

// Each test body runs once for every pair of scale and platform, six times in all. The bodies
// compute their expected values from S and gp, so a rule that holds at S = 1 but uses the wrong
// power of S still fails at 0.9 or 1.2.
class ElementGeometryTest : public MathMLFixture,
                            public ::testing::WithParamInterface<std::tuple<double, bool>>
{
protected:
    // The base constructor has already set scale 1 and Google Play; this replaces both before the
    // body lays anything out. S and gp have to agree with the settings handed to the renderer,
    // because the expected values are computed from them.
    void SetUp() override
    {
        S = std::get<0>(GetParam());
        gp = std::get<1>(GetParam());
        setScale(S);
        setPlatform(gp ? QStringLiteral("Google Play") : QStringLiteral("Apple"));
    }

    // The element that `markup` builds, alone in a formula.
    MathMLBaseSprite *build(const QString &markup)
    {
        // _drawing owns the whole tree and the returned pointer only points into it. A second
        // build() in the same test frees the first tree, so finish with the earlier element before
        // calling it again.
        _drawing = layout(QStringLiteral("<math>") + markup + QStringLiteral("</math>"));
        return elementAt(_drawing.get(), {0, 0});
    }

    double S = 1;
    bool gp = true;

private:
    std::unique_ptr<DisplayContainer> _drawing;
};

void expectBox(const DisplayObject *o, double x, double y, double w, double h, double tolerance = eps)
{
    // A fatal assertion leaves only this helper, not the calling test, which goes on to its next
    // expectation. It is here to keep the lines below from dereferencing null.
    ASSERT_NE(o, nullptr);
    EXPECT_NEAR(o->x, x, tolerance) << o->describe().toStdString();
    EXPECT_NEAR(o->y, y, tolerance) << o->describe().toStdString();
    EXPECT_NEAR(o->width(), w, tolerance) << o->describe().toStdString();
    EXPECT_NEAR(o->height(), h, tolerance) << o->describe().toStdString();
}

// At S = 1.2 the parts keep full size, so the numerator is 16 wide, the denominator 10 and the bar
// 1.2 thick. The bar's y is 16 + 0.6 = 16.6, and the denominator stands at x = 3.6 + 8 - 5 = 6.6,
// y = 16.6 + 0.6 - 1 = 16.2.
TEST_P(ElementGeometryTest, Fraction)
{
    auto *frac = build(QStringLiteral("<mfrac><mn>12</mn><mn>3</mn></mfrac>"));
    const double sc = S < 1 ? S : 1; // parts shrink only below 1
    const double t = S, e = 3 * S;
    const double nw = 16 * sc, nh = 16 * sc, dw = 10 * sc, dh = 16 * sc;
    const double barY = nh + t / 2;
    expectBox(at(frac, {0}), e, 2, nw, nh);
    expectBox(at(frac, {1}), e + nw / 2 - dw / 2, barY + t / 2 - 1, dw, dh);
    EXPECT_NEAR(at(frac, {2})->x, e, eps);
    EXPECT_NEAR(at(frac, {2})->y, barY, eps);
    EXPECT_NEAR(at(frac, {2})->height(), t, eps); // the bar
    // The stored overall width is truncated, not rounded: at S = 0.9 the numerator is 14.4 wide
    // and 14 is expected.
    EXPECT_EQ(static_cast<MFrac *>(frac)->theOverallWidth, int(nw));
    // The span runs from the numerator's top at y = 2 to the denominator's bottom, hence the final
    // - 2. At S = 1.2 that is 16.2 + 16 - 2 = 30.2, and the align height adds the gutter e of 3.6
    // to give 33.8.
    const double height = barY + t / 2 - 1 + dh - 2;
    EXPECT_NEAR(frac->width(), nw, eps);
    EXPECT_NEAR(frac->height(), height, eps);
    EXPECT_NEAR(frac->alignWidth(), nw + e, eps);
    EXPECT_NEAR(frac->alignHeight(), height + e, eps);
}

// The parts are 10 x 0.6 = 6 and 16 x 0.6 = 9.6 wide at all three scales, while the gutter and the
// bar still follow S. At S = 1.2 the numerator's x is 3.6 + 4.8 - 3 = 5.4 and the denominator's y
// is 9.6 + 1.2 - 1 = 9.8.
TEST_P(ElementGeometryTest, SmallFractionAlwaysDrawsItsPartsAtSixTenths)
{
    auto *frac = build(QStringLiteral("<mfracsmall><mn>1</mn><mn>22</mn></mfracsmall>"));
    const double e = 3 * S;
    // Equal or wider denominator: the numerator is centred on it.
    expectBox(at(frac, {0}), e + 9.6 / 2 - 6.0 / 2, 2, 6, 9.6);
    expectBox(at(frac, {1}), e, 9.6 + S - 1, 9.6, 9.6);
    EXPECT_EQ(static_cast<MFrac *>(frac)->theOverallWidth, 9);
}

TEST_P(ElementGeometryTest, FractionWithTrailingElement)
{
    auto *frac = build(QStringLiteral("<mfrac><mn>1</mn><mn>2</mn><mi>km</mi></mfrac>"));
    const double sc = S < 1 ? S : 1;
    const DisplayObject *trailing = at(frac, {3});
    const double barX = 3 * S;
    // The trailing element starts where the bar starts plus the truncated fraction width, with no
    // second gutter: 3 + 10 = 13 at S = 1.
    EXPECT_NEAR(trailing->x, barX + int(10 * sc), eps);
    // Centred on the fraction's height, the trailing element counted at y = 0.
    const double fracBottom = 10 * 0 + (16 * sc + S / 2 + S / 2 - 1) + 16 * sc;
    // The max keeps a trailing element taller than the fraction from being centred on too small a
    // height. At S = 1 the fraction's bottom is at 16 + 1 - 1 + 16 = 32, so the 16 high element
    // gets y = 16 - 8 = 8.
    const double heightWithTrailing = std::max(fracBottom, 16.0) - 0;
    EXPECT_NEAR(trailing->y, heightWithTrailing / 2 - 8, eps);
}

TEST_P(ElementGeometryTest, FractionWithoutBar)
{
    // Zero and negative thickness behave alike: the bar stays in the tree as child 2, so the child
    // indexes don't shift, but it draws nothing. Its thickness also drops out of the denominator's
    // position, leaving 16 - 1 = 15 at S = 1 and 14.4 - 1 = 13.4 at S = 0.9.
    for (const char *thickness : {"0", "-3"}) {
        auto *frac =
            build(QStringLiteral("<mfrac linethickness=\"%1\"><mn>1</mn><mn>2</mn></mfrac>").arg(thickness));
        const double sc = S < 1 ? S : 1;
        EXPECT_TRUE(static_cast<DisplayContainer *>(at(frac, {2}))->graphics.items().empty());
        EXPECT_NEAR(at(frac, {1})->y, 16 * sc - 1, eps);
    }
}

TEST_P(ElementGeometryTest, ColumnVector)
{
    auto *vect = build(QStringLiteral("<mvect><mn>3</mn><mn>-4</mn></mvect>"));
    // The scale enters this gutter twice, giving 4.32 at S = 1.2 where the fraction has 3.6. The
    // vector's parts also grow above S = 1, while a fraction's parts stop at full size.
    const double e = 3 * S * S;
    const double tw = 10 * S, bw = 16 * S, h = 16 * S;
    const double barY = -3 + h + 0.1;
    // Centring uses the truncated width of the wider entry. At S = 0.9 the bottom entry is 14.4
    // wide but m is 14, so it lands 7 - 7.2 = -0.2 from the line that exact centring would give.
    const int m = int(bw);
    // At S = 1 each entry adds 16 / 1.5 = 10.67, so the bracket is 21.33 high and w is 10.67. The
    // curve then reaches 2.67 to the left, and with the stroke of 0.65 the box is 3.32 by 21.98.
    const double Hh = h / 1.5 + h / 1.5, w = Hh / 2;
    // The bracket's box: the curve reaches w / 4 left of its ends; round ends add half the stroke.
    const double stroke = 0.65 * S;
    const double lw = w / 4 + stroke, lh = Hh + stroke;
    ASSERT_EQ(vect->numChildren(), 4); // top, bottom, left bracket, right bracket: the bar is gone
    const DisplayObject *top = at(vect, {0}), *bottom = at(vect, {1}), *left = at(vect, {2}),
                        *right = at(vect, {3});
    EXPECT_NEAR(top->y, -1, eps);
    EXPECT_NEAR(bottom->y, barY + 0.1 - 1, eps);
    // The size of the curve is compared with a wide tolerance. The positions below use the
    // measured width and height instead of lw and lh, so they can still be held to eps.
    EXPECT_NEAR(left->width(), lw, 0.05);
    EXPECT_NEAR(left->height(), lh, 0.05);
    EXPECT_NEAR(left->x, w / 2, eps);
    EXPECT_NEAR(left->y, barY + 1 - left->height() / 2, eps);
    EXPECT_NEAR(right->x, left->width() + bw + S, eps);
    EXPECT_NEAR(right->y, left->y, eps);
    EXPECT_NEAR(bottom->x, left->width() + m / 2.0 - bw / 2 + e / 2, eps);
    EXPECT_NEAR(top->x, left->width() + m / 2.0 - tw / 2 + e / 2, eps);
    EXPECT_NEAR(vect->alignWidth(), vect->width() + e, eps);
    EXPECT_NEAR(vect->alignHeight(), vect->height() + e, eps);
}

TEST_P(ElementGeometryTest, SmallVectorUsesGutterOf1Point8S)
{
    auto *vect = build(QStringLiteral("<mvectsmall><mn>3</mn><mn>4</mn></mvectsmall>"));
    // The entry is 10 x 0.6 = 6 wide whatever S is; only the gutter follows the scale, and here S
    // enters once.
    EXPECT_NEAR(at(vect, {0})->width(), 6, eps);
    EXPECT_NEAR(vect->alignWidth() - vect->width(), 1.8 * S, eps);
}

TEST_P(ElementGeometryTest, Root)
{
    auto *root = build(QStringLiteral("<mroot><mn>27</mn><mn>3</mn></mroot>"));
    // The index is drawn at 0.8 of its size: 10 x 0.8 = 8 by 16 x 0.8 = 12.8. At S = 1 it spans x
    // = 4 to 12 and so ends just where the base begins. Its y is 8 - 13.8 = -5.8, above the base,
    // yet the align height stays at the base's 16.
    const double iw = 8, ih = 12.8;
    expectBox(at(root, {0}), iw + 4 * S, 0, 16, 16);
    expectBox(at(root, {1}), 4 * S, 8 - (ih + S), iw, ih);
    EXPECT_NEAR(at(root, {2})->x, iw + 4 * S, eps);
    EXPECT_NEAR(root->alignHeight(), 16, eps);
    EXPECT_NEAR(root->alignWidth(), root->width(), eps);
    const auto &sign = static_cast<DisplayContainer *>(at(root, {2}))->graphics.items();
    ASSERT_EQ(sign.size(), 1u);
    EXPECT_NEAR(sign[0].thickness, S, eps);
    EXPECT_FALSE(sign[0].scalesWithElement);
    // Overbar end, top of the tick, its foot, and the serif.
    const QPainterPath &p = sign[0].path;
    // The points are relative to the sign, whose origin is at the base's x. The path runs from
    // right to left: along the overbar at y = 2, down to the foot at -2S, then up to the serif's
    // end at -6S. Only the horizontal offsets left of the base follow S.
    ASSERT_EQ(p.elementCount(), 5);
    EXPECT_EQ(QPointF(p.elementAt(0)), QPointF(16, 2));
    EXPECT_EQ(QPointF(p.elementAt(1)), QPointF(0, 2));
    EXPECT_NEAR(p.elementAt(2).x, -2 * S, eps);
    EXPECT_NEAR(p.elementAt(2).y, 14, eps);
    EXPECT_NEAR(p.elementAt(4).x, -6 * S, eps);
    EXPECT_NEAR(p.elementAt(4).y, 8, eps);
}

TEST_P(ElementGeometryTest, SquareRootReservesTheEmptyIndexWidth)
{
    auto *root = build(QStringLiteral("<msqrt><mn>27</mn></msqrt>"));
    // An empty field is still 4 wide, and the index scale of 0.8 makes that 3.2. At S = 1 the base
    // therefore starts at 7.2 although no index is in the tree.
    const double iw = 4 * 0.8;
    ASSERT_EQ(root->numChildren(), 2); // the index is taken out
    EXPECT_NEAR(at(root, {0})->x, iw + 4 * S, eps);
    EXPECT_NEAR(at(root, {1})->x, iw + 4 * S, eps);
    // The tick's far end stands at the index width − 2S.
    EXPECT_NEAR(at(root, {1})->x - 6 * S, iw - 2 * S, eps);
    EXPECT_EQ(root->yalignWithSubSup(), 3);
}

TEST_P(ElementGeometryTest, RootBaseMovedSoItsDrawingStartsAtTop)
{
    auto *root = build(QStringLiteral("<msqrt><msup><mi>x</mi><mn>2</mn></msup></msqrt>"));
    const DisplayObject *base = at(root, {0});
    // A superscript rises S above its base, so the drawing of the msup starts at -S from its own
    // origin. Moving the element down by S brings the drawn top to 0; the check on y alone would
    // not show that the two cancel.
    EXPECT_NEAR(base->bounds().top(), 0, eps);
    EXPECT_NEAR(base->y, S, eps);
}

TEST_P(ElementGeometryTest, Superscript)
{
    auto *sup = build(QStringLiteral("<msup><mi>km</mi><mn>2</mn></msup>"));
    // The children are always base, subscript, superscript, and a missing script is kept as an
    // empty field so that the indexes hold. Both scripts start 2S inside the base's right edge, at
    // x = 14 for S = 1.
    expectBox(at(sup, {0}), 0, 0, 16, 16);
    expectBox(at(sup, {1}), 16 - 2 * S, 16 - 4 * k * 4, 4 * k, 16 * k); // the empty subscript
    expectBox(at(sup, {2}), 16 - 2 * S, -S, 10 * k, 16 * k);
    // At S = 1 the superscript ends at 14 + 7 = 21, past the base's 16. The max covers a script
    // that ends inside the base. The drawn height includes the rise of S, but the align height is
    // the base's alone.
    const double width = std::max(16.0, 16 - 2 * S + 10 * k);
    EXPECT_NEAR(sup->width(), width, eps);
    EXPECT_NEAR(sup->height(), 16 + S, eps);
    EXPECT_NEAR(sup->alignHeight(), 16, eps);
    EXPECT_NEAR(sup->alignWidth(), width + (gp ? 2 * S : 0), eps);
}

TEST_P(ElementGeometryTest, Subscript)
{
    auto *sub = build(QStringLiteral("<msub><mi>R</mi><mi>m</mi></msub>"));
    // With one character the base is 10 wide, so at S = 1 both scripts start at x = 8. The
    // subscript's bottom meets the base's: its y is 16 - 11.2 = 4.8. The empty superscript still
    // takes its place at -S.
    expectBox(at(sub, {1}), 10 - 2 * S, 16 - 16 * k, 10 * k, 16 * k);
    expectBox(at(sub, {2}), 10 - 2 * S, -S, 4 * k, 16 * k);
}

TEST_P(ElementGeometryTest, SubSupWithTrailingElement)
{
    auto *both = build(QStringLiteral("<msubsup><mi>x</mi><mn>1</mn><mn>2</mn><mo>+</mo></msubsup>"));
    const DisplayObject *trailing = at(both, {3});
    // The overlap of 2S is taken twice, once before the scripts and once after them: at S = 1, 10
    // - 2 + 7 - 2 = 13. The operator is three characters wide because it is laid out with a space
    // on both sides.
    EXPECT_NEAR(trailing->x, 10 - 2 * S + 10 * k - 2 * S, eps);
    EXPECT_NEAR(trailing->y, 0, eps);
    EXPECT_NEAR(trailing->width(), 22, eps); // " + "
}

TEST_P(ElementGeometryTest, ItalicMarkerPullsScriptsLeft)
{
    auto *sup = build(QStringLiteral("<msup><i>@x</i><mn>2</mn></msup>"));
    // The @ adds no width: the base counts as one character, 10. At S = 1 on Google Play the
    // advance is 10 + 1 + 2 = 13 and the scripts stand at 13 - 2 - 1 = 10; on Apple they stand at
    // 8. The last 1 and the field's shift of -3 do not follow S.
    const double baseAdvance = 10 + S + (gp ? 2 * S : 0); // fixed width: automatic + 1S
    EXPECT_NEAR(at(sup, {2})->x, baseAdvance - 2 * S - 1, eps);
    EXPECT_NEAR(at(sup, {1})->x, baseAdvance - 2 * S - 1, eps);
    EXPECT_NEAR(at(at(sup, {0}), {0})->x, -3, eps);
}

TEST_P(ElementGeometryTest, LeftSuperscript)
{
    auto *left = build(QStringLiteral("<msupleft><mi>C</mi><mn>14</mn></msupleft>"));
    // The raised number comes first in x although it is child 1. At S = 1 it is 11.2 wide and the
    // base follows at 11.2 - 2 = 9.2.
    expectBox(at(left, {1}), 0, 0, 16 * k, 16 * k);
    EXPECT_NEAR(at(left, {0})->x, 16 * k - 2 * S, eps);
    EXPECT_NEAR(left->alignHeight(), 16, eps);
    // An identifier superscript advances by its unscaled field.
    auto *named = build(QStringLiteral("<msupleft><mi>C</mi><mi>ab</mi></msupleft>"));
    EXPECT_NEAR(at(named, {0})->x, 16 - 2 * S, eps);
}

TEST_P(ElementGeometryTest, LeftSuperscriptWithRightSubscript)
{
    auto *e = build(QStringLiteral("<msupleftright><mi>U</mi><mn>238</mn><mn>92</mn></msupleftright>"));
    // The base's x is 22 x 0.49 + 2 = 12.78 at S = 1, less than the superscript's drawn width of
    // 15.4, so the two overlap. The right subscript's x is 10.78 + 10 = 20.78 on every screen
    // because the 2S terms cancel.
    const double baseX = 22 * k * k + 2 * S; // the scale enters twice
    EXPECT_NEAR(at(e, {0})->x, baseX, eps);
    expectBox(at(e, {1}), 0, 0, 22 * k, 16 * k);
    expectBox(at(e, {2}), baseX + 10 - 2 * S, 16 - 16 * k, 16 * k, 16 * k);
}

TEST_P(ElementGeometryTest, UnderOverWithAccent)
{
    auto *e =
        build(QStringLiteral("<munderover accent=\"TRUE\"><mi>S</mi><mn>1</mn><mn>12</mn></munderover>"));
    // The widest part, here the upper one at 11.2, sets the column on which the others are
    // centred: the base at 5.6 - 5 = 0.6 and the lower part at 5.6 - 3.5 = 2.1. The accent lowers
    // the upper part by 0.3 of its height, 3.36. The attribute is matched without regard to case,
    // and S has no part in any of this.
    const double W = 16 * k;
    expectBox(at(e, {0}), W / 2 - 5, 2, 10, 16);
    expectBox(at(e, {1}), W / 2 - 10 * k / 2, 18, 10 * k, 16 * k);
    expectBox(at(e, {2}), 0, 0.3 * 16 * k, 16 * k, 16 * k);
    EXPECT_NEAR(e->alignHeight(), e->height(), eps);
}

TEST_P(ElementGeometryTest, UnderAndOverBuildEachPartOnce)
{
    auto *under = build(QStringLiteral("<munder accentunder=\"true\"><mi>x</mi><mi>y</mi></munder>"));
    // Three children are expected from two in the markup: the side that is not given still has a
    // part, and no part is added twice. With accentunder the lower part rises from 18 to 18 - 3.36
    // = 14.64.
    ASSERT_EQ(under->numChildren(), 3);
    EXPECT_NEAR(at(under, {1})->y, 18 - 0.3 * 16 * k, eps);
    auto *over = build(QStringLiteral("<mover><mi>x</mi><mo>_</mo></mover>"));
    ASSERT_EQ(over->numChildren(), 3);
    EXPECT_NEAR(at(over, {0})->y, 2, eps);
    EXPECT_NEAR(at(over, {2})->y, 0, eps);
}

TEST_P(ElementGeometryTest, RecurringDecimal)
{
    auto *r = build(QStringLiteral("<mr><mn>0.3</mn><mn/></mr>"));
    // The number is split before its last digit, so the dot can sit over that digit alone. The
    // second box starts at 16 - 3 = 13 and the dot's sprite a quarter of the digit's width further
    // on, at 15.5.
    ASSERT_EQ(r->numChildren(), 3);
    expectBox(at(r, {0}), 0, 0, 16, 16);  // "0."
    expectBox(at(r, {1}), 13, 0, 10, 16); // "3", 3 pixels into the first box
    const auto *dot = static_cast<DisplayContainer *>(at(r, {2}));
    EXPECT_NEAR(dot->x, 13 + 10 / 4.0, eps);
    // S enters twice here, as diameter and as factor: -0.90 at S = 1 but -1.30 at S = 1.2. The
    // circle's centre inside the sprite depends on the digit's box, not on S.
    EXPECT_NEAR(dot->y, -(1.4 * S) / 1.55 * S, eps);
    EXPECT_NEAR(dot->graphics.bounds().center().x(), 10 / 3.0, eps);
    EXPECT_NEAR(dot->graphics.bounds().center().y(), 16 / 5.0, eps);
    EXPECT_NEAR(dot->graphics.bounds().width(), 1.4 * S, eps);
    EXPECT_NEAR(r->alignWidth(), r->width() - 4, eps);
    EXPECT_NEAR(r->alignHeight(), 16, eps);
    EXPECT_EQ(static_cast<TextFieldObject *>(at(r, {0, 0}))->field.text(), QStringLiteral("0."));
}

TEST_P(ElementGeometryTest, RecurringSingleDigitWithTrailingElement)
{
    auto *r = build(QStringLiteral("<mr><mn>3</mn><mn/><mi>cm</mi></mr>"));
    // A lone digit leaves no leading part, so the digit starts at 0 and the dot at 2.5. The
    // indexes differ from those of the longer number, since the trailing element is child 0 here.
    ASSERT_EQ(r->numChildren(), 3); // trailing (built first), digit, dot
    EXPECT_NEAR(at(r, {0})->x, 10 - 4, eps);
    EXPECT_NEAR(at(r, {2})->x, 10 / 4.0, eps);
}

TEST_P(ElementGeometryTest, FencedListWithSeparators)
{
    auto *f = build(QStringLiteral("<mfenced separators=\",;\"><mn>1</mn><mn>22</mn><mn>3</mn></mfenced>"));
    // Three items, two separators and two brackets make seven children. The brackets come last in
    // the tree although the opening one is leftmost.
    ASSERT_EQ(f->numChildren(), 7);
    // The opening bracket is 10 wide and the list starts 4S inside it. At S = 1 the five starts
    // are 6, 16, 26, 42 and 52, the step of 16 being the two-digit item; the closing bracket is
    // pulled in likewise, to 6 + 56 - 4 = 58.
    const double x0 = 10 - 4 * S;
    const double xs[] = {x0, x0 + 10, x0 + 20, x0 + 36, x0 + 46};
    const char *texts[] = {"1", ",", "22", ";", "3"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(at(f, {i})->x, xs[i], eps) << i;
        EXPECT_NEAR(at(f, {i})->y, 0, eps) << i;
        const DisplayObject *o = at(f, {i});
        const auto *field = dynamic_cast<const TextFieldObject *>(o);
        // An entry may be a bare text field or an element holding its field as child 0, so the
        // text is read by whichever form is found.
        const QString shown =
            field ? field->field.text() : static_cast<const TextFieldObject *>(at(o, {0}))->field.text();
        EXPECT_EQ(shown, QString::fromLatin1(texts[i]));
    }
    expectBox(at(f, {5}), 0, 0, 10, 16);
    EXPECT_NEAR(at(f, {6})->x, x0 + 56 - 4 * S, eps);
}

TEST_P(ElementGeometryTest, FencedBracketsStretchToTheTallestItem)
{
    auto *f =
        build(QStringLiteral("<mfenced open=\"[\" close=\"]\" "
                             "separators=\"\"><mfrac><mn>1</mn><mn>2</mn></mfrac><mn>3</mn></mfenced>"));
    // An empty separators attribute means no separators at all, which leaves two items and two
    // brackets.
    ASSERT_EQ(f->numChildren(), 4);
    // H: the items' span with every item at y = 0; the fraction's drawing starts 2 below its origin.
    const double H = std::max(2 + at(f, {0})->height(), 16.0);
    // The brackets are stretched from their natural height of 16, not redrawn. A fraction 30 high
    // gives H = 2 + 30 = 32 and a vertical scale of 2, and the single number is centred at 16 - 8
    // = 8.
    EXPECT_NEAR(at(f, {2})->height(), H, eps);
    EXPECT_NEAR(at(f, {3})->height(), H, eps);
    EXPECT_NEAR(at(f, {2})->scaleY, H / 16, eps);
    EXPECT_NEAR(at(f, {1})->y, H / 2 - 8, eps);
    // The fraction's advance is its align width.
    EXPECT_NEAR(at(f, {1})->x, at(f, {0})->x + static_cast<MathMLBaseSprite *>(at(f, {0}))->alignWidth(),
                eps);
}

TEST_P(ElementGeometryTest, ArrowOverText)
{
    auto *a = build(QStringLiteral("<marrowright>AB</marrowright>"));
    ASSERT_EQ(a->numChildren(), 2); // the arrow behind the field
    const auto *arrow = static_cast<DisplayContainer *>(at(a, {0}));
    EXPECT_NEAR(arrow->x, 16 / 8.0, eps);
    EXPECT_NEAR(arrow->y, 0, eps);
    const auto &items = arrow->graphics.items();
    // The head is item 0 and the shaft item 1. At S = 1 the head spans x = 10.5 to 13, and the
    // shaft stops at 12.25, inside the head, so its blunt end does not show past the tip. The
    // shaft's thickness of 2 is the same at every scale.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, GraphicsItem::Kind::Fill);
    EXPECT_NEAR(items[0].bounds.right(), 16 - 3 * S, eps);
    EXPECT_NEAR(items[0].bounds.left(), 16 - 5.5 * S, eps);
    EXPECT_NEAR(items[0].bounds.top(), -1.5 * S, eps);
    EXPECT_NEAR(items[0].bounds.height(), 3 * S, eps);
    EXPECT_NEAR(items[1].thickness, 2, eps);
    EXPECT_NEAR(items[1].path.elementAt(1).x, 16 - 3.75 * S, eps);
    EXPECT_NEAR(a->alignWidth(), 16 - 2 * S, eps);
    EXPECT_NEAR(a->alignHeight(), a->height() - 2 * S, eps);
}

TEST_P(ElementGeometryTest, BoldAndItalicShiftOnGooglePlay)
{
    auto *b = build(QStringLiteral("<b>x</b>"));
    // Google Play moves the field right by 2S and counts that shift in the align width; Apple does
    // neither. Italic also widens the field by S, on both platforms.
    EXPECT_NEAR(at(b, {0})->x, gp ? 2 * S : 0, eps);
    EXPECT_NEAR(b->alignWidth(), 10 + (gp ? 2 * S : 0), eps);
    auto *i = build(QStringLiteral("<i>2x</i>"));
    EXPECT_NEAR(at(i, {0})->x, gp ? 2 * S : 0, eps);
    EXPECT_NEAR(at(i, {0})->width(), 16 + S, eps);
    // Only the letter gets the italic and bold tags; the digit before it stays upright.
    EXPECT_EQ(static_cast<TextFieldObject *>(at(i, {0}))->field.content(),
              QStringLiteral("2<i><b>x</b></i>"));
}

INSTANTIATE_TEST_SUITE_P(Screens, ElementGeometryTest,
                         ::testing::Combine(::testing::Values(0.9, 1.0, 1.2), ::testing::Bool()),
                         [](const auto &row) {
                             // A test name cannot contain a dot, so the scales are spelled with an
                             // underscore. Comparing doubles with == works because the parameters
                             // come from the same literals.
                             const double s = std::get<0>(row.param);
                             return std::string(s == 0.9   ? "S0_9"
                                                : s == 1.0 ? "S1"
                                                           : "S1_2") +
                                    (std::get<1>(row.param) ? "_GooglePlay" : "_Apple");
                         });

} // namespace

namespace {

// Writes the structural elements' geometry at every screen as Markdown tables to
// $PELLITON_PNG_DIR/geometry-tables.md (for reading beside the rules); checks that every value is a
// finite number.
TEST_F(MathMLFixture, GeometryTablesForEveryScreen)
{
    // Each pair is a section title and the markup laid out for it. With three scales and two
    // platforms every section gets six rows.
    const std::vector<std::pair<QString, QString>> elements = {
        {QStringLiteral("mfrac"), QStringLiteral("<mfrac><mn>12</mn><mn>3</mn></mfrac>")},
        {QStringLiteral("mfracsmall"), QStringLiteral("<mfracsmall><mn>12</mn><mn>3</mn></mfracsmall>")},
        {QStringLiteral("mvect"), QStringLiteral("<mvect><mn>3</mn><mn>-4</mn></mvect>")},
        {QStringLiteral("mvectsmall"), QStringLiteral("<mvectsmall><mn>3</mn><mn>-4</mn></mvectsmall>")},
        {QStringLiteral("mroot"), QStringLiteral("<mroot><mn>27</mn><mn>3</mn></mroot>")},
        {QStringLiteral("msqrt"), QStringLiteral("<msqrt><mn>27</mn></msqrt>")},
        {QStringLiteral("msup"), QStringLiteral("<msup><mi>km</mi><mn>2</mn></msup>")},
        {QStringLiteral("msub"), QStringLiteral("<msub><mi>R</mi><mi>m</mi></msub>")},
        {QStringLiteral("msubsup"),
         QStringLiteral("<msubsup><mi>x</mi><mn>1</mn><mn>2</mn><mo>+</mo></msubsup>")},
        {QStringLiteral("msupleft"), QStringLiteral("<msupleft><mi>C</mi><mn>14</mn></msupleft>")},
        {QStringLiteral("msupleftright"),
         QStringLiteral("<msupleftright><mi>U</mi><mn>238</mn><mn>92</mn></msupleftright>")},
        {QStringLiteral("munderover"),
         QStringLiteral("<munderover accent=\"true\"><mi>S</mi><mn>1</mn><mn>12</mn></munderover>")},
        {QStringLiteral("munder"), QStringLiteral("<munder><mi>x</mi><mi>y</mi></munder>")},
        {QStringLiteral("mover"), QStringLiteral("<mover><mi>x</mi><mo>_</mo></mover>")},
        {QStringLiteral("mr"), QStringLiteral("<mr><mn>0.3</mn><mn/></mr>")},
        {QStringLiteral("mfenced"),
         QStringLiteral("<mfenced separators=\",;\"><mn>1</mn><mn>22</mn><mn>3</mn></mfenced>")},
        {QStringLiteral("marrowright"), QStringLiteral("<marrowright>AB</marrowright>")},
    };
    // The check sits in the formatter, so every number in a row is tested even when no file is
    // written. It has to be an EXPECT, because a fatal assertion cannot be used in a function that
    // returns a value.
    const auto n = [](double v) {
        EXPECT_TRUE(std::isfinite(v));
        return QString::number(v, 'f', 2);
    };
    QString out =
        QStringLiteral("# Element geometry under the fixed metric (size 10; n characters = 6n + 4 by 16)\n");
    for (const auto &[tag, markup] : elements) {
        out += QStringLiteral("\n## %1\n\n`%2`\n\n").arg(tag, markup);
        out += QStringLiteral("| S | platform | width | height | alignWidth | alignHeight | parts (x, y, "
                              "w×h) |\n|---|---|---|---|---|---|---|\n");
        for (const double S : {0.9, 1.0, 1.2}) {
            for (const bool gp : {false, true}) {
                setScale(S);
                setPlatform(gp ? QStringLiteral("Google Play") : QStringLiteral("Apple"));
                const auto drawing = layout(QStringLiteral("<math>") + markup + QStringLiteral("</math>"));
                const MathMLBaseSprite *e = elementAt(drawing.get(), {0, 0});
                // This ends the whole test, so a missing element also means that no table file is
                // written.
                ASSERT_NE(e, nullptr);
                QStringList parts;
                for (const auto &child : e->children())
                    parts << QStringLiteral("%1 (%2, %3, %4×%5)")
                                 .arg(child->typeName(), n(child->x), n(child->y), n(child->width()),
                                      n(child->height()));
                // The scale is filled in first, as the call with several arguments takes strings
                // only. That second call replaces the remaining places in one pass, so a percent
                // sign in an inserted text would not be taken for a place.
                out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 |\n")
                           .arg(S)
                           .arg(gp ? QStringLiteral("Google Play") : QStringLiteral("Apple"), n(e->width()),
                                n(e->height()), n(e->alignWidth()), n(e->alignHeight()),
                                parts.join(QStringLiteral("; ")));
            }
        }
    }
    // Without the variable the test still lays out and checks everything. The directory must exist
    // already, since QFile creates the file but not its folder; an existing table is overwritten.
    const QString dir = qEnvironmentVariable("PELLITON_PNG_DIR");
    if (!dir.isEmpty()) {
        QFile file(dir + QStringLiteral("/geometry-tables.md"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(out.toUtf8());
    }
}

} // namespace
