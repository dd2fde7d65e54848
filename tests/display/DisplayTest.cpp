#include "platform/display/Shape.h"
#include "platform/display/Snapshot.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using platform::Shape;
using platform::Sprite;

// A filled rectangle at (x, y): a Shape widget or a ShapePiece, on whatever holds it.
template <class Drawing, class Holder>
Drawing *filledBox(Holder *holder, double x, double y, double w, double h, quint32 colour)
{
    auto *s = new Drawing(holder);
    s->graphics().beginFill(colour);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->redraw();
    s->setPosition(x, y);
    return s;
}

Shape *box(QWidget *parent, double x, double y, double w, double h, quint32 colour = 0xFF0000)
{
    return filledBox<Shape>(parent, x, y, w, h, colour);
}

TEST(Sprite, BoundsHoldHiddenAndScaledChildren)
{
    Sprite root;
    box(&root, 0, 0, 10, 10);
    Shape *scaled = box(&root, 20, 0, 10, 10);
    scaled->setScale(3);
    Shape *hidden = box(&root, -5, -8, 4, 4);
    hidden->hide();
    const QRectF b = root.localBounds();
    EXPECT_EQ(b, QRectF(QPointF(-5, -8), QPointF(50, 30)));
    root.setScaleX(2);
    EXPECT_DOUBLE_EQ(root.shownWidth(), 110);
    EXPECT_DOUBLE_EQ(root.shownHeight(), 38);
}

TEST(Sprite, NestedScalesComposeIntoWidgetGeometry)
{
    QWidget screen;
    auto *outer = new Sprite(&screen);
    outer->setPosition(10, 20);
    outer->setScale(2);
    Shape *inner = box(outer, 5, 5, 10, 4);
    inner->setScaleY(0.5);
    EXPECT_EQ(outer->geometry(), QRect(20, 30, 20, 4));
    EXPECT_EQ(inner->geometry(), QRect(0, 0, 20, 4));
    EXPECT_EQ(outer->mapTo(&screen, inner->geometry().topLeft()), QPoint(20, 30));
}

// Built in a window not yet shown, a tree waits for the show (or the next turn of the event loop)
// to be laid out; in a shown window the batch lays it out when it ends.
TEST(LayoutBatch, ATreeBuiltInAHiddenWindowWaitsForTheShowOrTheNextTurn)
{
    QWidget window;
    window.resize(200, 100);
    Sprite *outer = nullptr;
    {
        platform::LayoutBatch batch(&window);
        outer = new Sprite(&window);
        outer->setPosition(10, 20);
        box(outer, 0, 0, 30, 8);
    }
    EXPECT_NE(outer->geometry(), QRect(10, 20, 30, 8));
    // The next batch to end lays out what waits, as the window's first resize does.
    {
        platform::LayoutBatch resize;
    }
    EXPECT_EQ(outer->geometry(), QRect(10, 20, 30, 8));

    // Nothing else comes: the next turn of the event loop lays it out.
    Sprite *later = nullptr;
    {
        platform::LayoutBatch batch(&window);
        later = new Sprite(&window);
        box(later, 0, 0, 12, 6);
    }
    EXPECT_NE(later->geometry().size(), QSize(12, 6));
    QCoreApplication::processEvents();
    EXPECT_EQ(later->geometry().size(), QSize(12, 6));

    // Once the window is shown, its batches lay out as any other.
    window.show();
    Sprite *shown = nullptr;
    {
        platform::LayoutBatch batch(&window);
        shown = new Sprite(&window);
        box(shown, 0, 0, 7, 5);
    }
    EXPECT_EQ(shown->geometry().size(), QSize(7, 5));
}

TEST(Sprite, NotANumberPositionsAndScalesStayDefined)
{
    Sprite s;
    s.setPosition(std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity());
    s.setScale(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(s.x(), 0);
    EXPECT_EQ(s.y(), 0);
    EXPECT_EQ(s.scaleX(), 1);
}

TEST(Shape, StrokesCurvesAndCosmeticLines)
{
    Shape s;
    s.graphics().lineStyle(4, 0x000000);
    s.graphics().moveTo(0, 0);
    s.graphics().curveTo(50, 100, 100, 0);
    s.redraw();
    const QRectF b = s.localBounds();
    EXPECT_DOUBLE_EQ(b.left(), -2);
    EXPECT_DOUBLE_EQ(b.right(), 102);
    Shape hair;
    hair.graphics().lineStyle(1, 0x000000, 1, true);
    hair.graphics().moveTo(0, 0);
    hair.graphics().lineTo(100, 0);
    hair.redraw();
    hair.setScale(4);
    const QImage img = platform::snapshot(&hair);
    EXPECT_EQ(img.width(), 400);
}

TEST(Shape, GradientRunsTopToBottomWhenTurned)
{
    QWidget host;
    auto *s = new Shape(&host);
    s->graphics().beginGradientFill(platform::Graphics::GradientType::Linear, {0xFFFFFF, 0x000000}, {1, 1},
                                    {0, 255}, QRectF(0, 0, 100, 50), M_PI / 2);
    s->graphics().drawRoundRect(0, 0, 100, 50, 10, 10);
    s->graphics().endFill();
    s->redraw();
    const QImage img = platform::snapshot(s);
    EXPECT_GT(img.pixelColor(50, 3).lightness(), 220);
    EXPECT_LT(img.pixelColor(50, 46).lightness(), 40);
    EXPECT_NEAR(img.pixelColor(10, 25).lightness(), img.pixelColor(90, 25).lightness(), 3);
}

template <class Holder>
platform::ShapePiece *pieceBox(Holder *holder, double x, double y, double w, double h, quint32 colour)
{
    return filledBox<platform::ShapePiece>(holder, x, y, w, h, colour);
}

// Pieces count in their holder's bounds as child Sprites do (hidden ones too), follow a group's
// place and scale, and leave the bounds when deleted.
TEST(Piece, BoundsFollowGroupsAndDeletion)
{
    QWidget screen;
    auto *holder = new Sprite(&screen);
    pieceBox(holder, 0, 0, 10, 10, 0xFF0000);
    auto *group = new platform::PieceGroup(holder);
    group->setPosition(20, 5);
    group->setScale(2);
    auto *inGroup = pieceBox(group, 5, 0, 10, 5, 0x00FF00);
    auto *hidden = pieceBox(holder, -5, -8, 4, 4, 0x0000FF);
    hidden->hide();
    EXPECT_EQ(holder->localBounds(), QRectF(QPointF(-5, -8), QPointF(50, 15)));
    EXPECT_EQ(inGroup->boundsInParent(), QRectF(5, 0, 10, 5));
    EXPECT_EQ(group->boundsInParent(), QRectF(30, 5, 20, 10));
    // The widget takes its bounds at once outside a batch.
    EXPECT_EQ(holder->geometry(), QRect(-5, -8, 55, 23));
    delete hidden;
    delete inGroup;
    EXPECT_EQ(holder->localBounds(), QRectF(0, 0, 10, 10));
    EXPECT_TRUE(group->pieces().empty());
    // Deleting the holder takes the pieces left with it.
    delete holder;
    EXPECT_TRUE(screen.findChildren<QWidget *>().isEmpty());
}

TEST(Piece, ShownOnlyWithEveryHolder)
{
    QWidget screen;
    auto *holder = new Sprite(&screen);
    auto *group = new platform::PieceGroup(holder);
    auto *piece = pieceBox(group, 0, 0, 4, 4, 0xFF0000);
    EXPECT_FALSE(piece->isVisible()); // the screen is not shown yet
    screen.show();
    EXPECT_TRUE(piece->isVisible());
    group->hide();
    EXPECT_FALSE(piece->isVisible());
    EXPECT_FALSE(piece->isHidden());
    group->show();
    holder->hide();
    EXPECT_FALSE(piece->isVisible());
}

// The holder draws its pieces in order (raise() puts one on top), at their place and its scale,
// leaves hidden ones out, and draws them under its child widgets.
TEST(Piece, DrawnInOrderUnderChildWidgets)
{
    QWidget screen;
    screen.resize(100, 60);
    auto *holder = new Sprite(&screen);
    holder->setScale(2);
    auto *red = pieceBox(holder, 0, 0, 20, 20, 0xFF0000);
    pieceBox(holder, 10, 0, 20, 20, 0x00FF00);
    auto *group = new platform::PieceGroup(holder);
    group->setPosition(40, 0);
    auto *blue = pieceBox(group, 0, 0, 5, 5, 0x0000FF);
    box(holder, 42, 0, 10, 4, 0xFFFF00); // a child widget partly over the blue piece
    pieceBox(group, 0, 20, 5, 5, 0x00FFFF)->hide();

    QImage img = platform::snapshot(holder);
    EXPECT_EQ(img.pixelColor(10, 10), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(30, 10), QColor(0, 255, 0)); // the later piece on top
    EXPECT_EQ(img.pixelColor(82, 5), QColor(0, 0, 255));  // 2 x (40 + 1), 2 x 2.5
    EXPECT_EQ(img.pixelColor(86, 5), QColor(255, 255, 0));
    EXPECT_EQ(img.pixelColor(86, 9), QColor(0, 0, 255));
    EXPECT_EQ(img.pixelColor(85, 45).alpha(), 0); // the hidden piece's place stays empty

    red->raise();
    blue->setVisible(false);
    img = platform::snapshot(holder);
    EXPECT_EQ(img.pixelColor(30, 10), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(82, 5).alpha(), 0);
}

TEST(Snapshot, DrawsAtAScale)
{
    QWidget host;
    Shape *s = box(&host, 0, 0, 20, 10, 0x00FF00);
    const QImage img = platform::snapshot(s, 2.5);
    EXPECT_EQ(img.size(), QSize(50, 25));
    EXPECT_EQ(img.pixelColor(45, 20), QColor(0, 255, 0));
    EXPECT_TRUE(platform::snapshot(nullptr).isNull());
    EXPECT_TRUE(platform::snapshot(s, std::numeric_limits<double>::quiet_NaN()).isNull());
}

TEST(TextField, SizesItselfWithAGutterAndKeepsBlanks)
{
    platform::TextField t;
    t.setText(QStringLiteral("a  b\u00A0c"));
    EXPECT_EQ(t.text(), QStringLiteral("a  b\u00A0c"));
    EXPECT_DOUBLE_EQ(t.fieldWidth(), t.textWidth() + 4);
    EXPECT_DOUBLE_EQ(t.fieldHeight(), t.textHeight() + 4);
    EXPECT_DOUBLE_EQ(t.shownWidth(), t.fieldWidth());
    EXPECT_EQ(t.charIndexAtPoint(1, 5), -1); // gutter
    EXPECT_EQ(t.charIndexAtPoint(2.5, t.fieldHeight() / 2), 0);
}

TEST(TextField, WrapsAtItsWidthAndShowsPlainTextOfHtml)
{
    platform::TextField t;
    t.setWordWrap(true);
    t.setFieldWidth(80);
    t.setHtmlText(QStringLiteral("<b>Coastal</b> erosion and <i>deposition</i> shape the land"));
    EXPECT_EQ(t.text(), QStringLiteral("Coastal erosion and deposition shape the land"));
    EXPECT_DOUBLE_EQ(t.fieldWidth(), 80);
    platform::TextField one;
    one.setText(QStringLiteral("x"));
    EXPECT_GT(t.fieldHeight(), 2 * one.fieldHeight());
}

// A text drawn as a piece of a Sprite takes the size and the pixels of the same text as a widget.
TEST(TextField, AsAPieceMatchesTheWidget)
{
    const QString html = QStringLiteral("<b>Coastal</b> erosion and <i>deposition</i> shape the land");
    platform::TextFieldFormat format;
    format.size = 15;
    format.color = QColor(0x33, 0x66, 0x99);
    format.align = Qt::AlignHCenter;

    QWidget screen;
    auto *field = new platform::TextField(&screen);
    auto *holder = new Sprite(&screen);
    auto *piece = new platform::TextPiece(holder);
    for (platform::TextForm *t : std::initializer_list<platform::TextForm *>{field, piece}) {
        t->setWordWrap(true);
        t->setFormat(format);
        t->setFieldWidth(90);
        t->setHtmlText(html);
    }
    field->setPosition(0.25, 0.5);
    piece->setPosition(0.25, 0.5);
    EXPECT_EQ(piece->text(), field->text());
    EXPECT_DOUBLE_EQ(piece->fieldWidth(), field->fieldWidth());
    EXPECT_DOUBLE_EQ(piece->fieldHeight(), field->fieldHeight());
    EXPECT_EQ(holder->localBounds(), field->boundsInParent());
    EXPECT_EQ(platform::snapshot(holder), platform::snapshot(field));
}

TEST(TextField, LoadsNothingNamedInTheMarkup)
{
    platform::TextField t;
    t.setHtmlText(
        QStringLiteral("<img src=\"file:///etc/passwd\"/><img src=\"http://127.0.0.1:1/x.png\"/>ok"));
    EXPECT_LT(t.fieldHeight(), 40);
}

} // namespace
