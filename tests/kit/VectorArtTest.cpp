/*
 * Verifies the vector pictures: that each name loads, how scale and explicit width affect the
 * reported and shown sizes, and what a sheet of them looks like. The reported size is the
 * picture's own, while the shown size is what it covers once scaled.
 */
#include "KitTestSupport.h"

#include "skins/VectorArt.h"

#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

TEST(VectorArt, EveryPictureLoadsAtItsViewSize)
{
    const QStringList names = assets::allArtNames();
    EXPECT_EQ(names.size(), 34);
    for (const QString &name : names) {
        std::unique_ptr<platform::SvgArt> art(assets::makeArt(name));
        // Stops the test on a null picture, which the checks below would dereference.
        ASSERT_TRUE(art) << name.toStdString();
        EXPECT_TRUE(art->isValid()) << name.toStdString();
        EXPECT_DOUBLE_EQ(art->reportedWidth(), art->viewWidth()) << name.toStdString();
        EXPECT_GT(art->viewWidth(), 0);
    }
}

TEST(VectorArt, TickScaledByTwoReportsItsViewSizeAndShowsTwiceIt)
{
    QWidget host;
    auto *tick = new assets::Tick(&host);
    tick->setScale(2);
    // The scale leaves the reported size alone and multiplies only the shown one: 16.25 x 2 =
    // 32.5.
    EXPECT_DOUBLE_EQ(tick->reportedWidth(), 16.25);
    EXPECT_DOUBLE_EQ(tick->reportedHeight(), 16.5);
    EXPECT_DOUBLE_EQ(tick->shownWidth(), 32.5);
    EXPECT_DOUBLE_EQ(tick->shownHeight(), 33);
    EXPECT_EQ(tick->width(), 33); // 32.5 rounded out to whole pixels
}

TEST(VectorArt, ExplicitWidthStretchesAtTheOwnVerticalScale)
{
    QWidget host;
    auto *edge = new assets::notepadMidBottom(&host);
    edge->setScaleY(2);
    // The width is taken as final, without a horizontal factor, while the height still follows the
    // vertical scale: 2.875 x 2 = 5.75.
    edge->setExplicitWidth(300);
    EXPECT_DOUBLE_EQ(edge->reportedWidth(), 300);
    EXPECT_DOUBLE_EQ(edge->shownWidth(), 300);
    EXPECT_DOUBLE_EQ(edge->shownHeight(), 5.75);
    // The picture fills the stretched box: its grey reaches the right end.
    const QImage img = kittest::render(edge, Qt::white);
    EXPECT_TRUE(kittest::near(img.pixelColor(298, 3), QColor(0xd0, 0xd4, 0xda), 20));
}

// A sheet of every picture at twice its size, to look at.
TEST(VectorArt, ContactSheet)
{
    QImage sheet(1400, 1500, QImage::Format_ARGB32);
    sheet.fill(QColor(0xEE, 0xF2, 0xF5));
    QPainter p(&sheet);
    double x = 10, y = 10, rowHeight = 0;
    for (const QString &name : assets::allArtNames()) {
        std::unique_ptr<platform::SvgArt> art(assets::makeArt(name));
        double w = art->viewWidth(), h = art->viewHeight();
        // Doubles a picture unless that exceeds 300 by 200. A 400 by 100 one gets min(2, 0.75, 2)
        // = 0.75 and is drawn 300 by 75.
        const double fit = std::min({2.0, 300 / w, 200 / h});
        w *= fit;
        h *= fit;
        // Starts a new row below the tallest picture of the last one, with 24 pixels left for the
        // names.
        if (x + w > 1390) {
            x = 10;
            y += rowHeight + 24;
            rowHeight = 0;
        }
        p.fillRect(QRectF(x, y, w, h), QColor(0x9B, 0xA9, 0xB4));
        art->render(p, QRectF(x, y, w, h));
        p.setPen(Qt::black);
        p.drawText(QPointF(x, y + h + 14), name);
        // Small pictures still take 110 pixels, so their names have room.
        x += std::max(w, 110.0) + 16;
        rowHeight = std::max(rowHeight, h);
    }
    // The painter must finish before the image it draws on is saved.
    p.end();
    kittest::savePng(sheet, QStringLiteral("art-contact-sheet"));
}
