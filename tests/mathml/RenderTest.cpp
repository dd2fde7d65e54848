/*
 * Draws the sample formulas with Qt's real text metrics and checks the resulting pixels, without
 * reference pictures. Each run fixes a scale, parses one sample after another at a line width of
 * 300 times that scale, compares the bounds with the line, then paints on white and counts dark
 * pixels in the whole image and under its wider children. Scale and line width are static state of
 * the parser: the fixture puts the scale back afterwards, while the width is set again before each
 * parse.
 */
#include "math/display/mathml/MathML.h"
#include "math/display/mathml/MathMLSettings.h"
#include "platform/text/QtTextMetrics.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "../support/TestSupport.h"

using namespace mathml;

namespace {

QStringList sampleFiles()
{
    QDir dir(testsupport::sourceDir() + QStringLiteral("/tests/mathml/samples"));
    QStringList files;
    for (const QString &name : dir.entryList({QStringLiteral("*.mml")}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

QString readAll(const QString &path)
{
    QFile file(path);
    // EXPECT rather than ASSERT, since ASSERT returns without a value and this function must
    // return a string; a file that fails to open reads as empty text.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll()).trimmed();
}

// Counts pixels far from white.
int inkIn(const QImage &image, const QRect &area)
{
    int ink = 0;
    // Both ends are inclusive, as QRect's bottom and right are the last row and column; an area
    // outside the image gives 0.
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                ++ink;
    return ink;
}

// The sample formulas drawn with Qt's engine in the quiz screen's format, on the 320 × 480
// design (S = 1) and on a larger phone (S = 1.2); PNGs go to $PELLITON_PNG_DIR when it is set.
class RenderSamplesTest : public ::testing::TestWithParam<double>
{
protected:
    void SetUp() override
    {
        _savedScale = MathMLSettings::averageScale;
        const double S = GetParam();
        MathMLSettings::averageScale = [S] { return S; };
    }
    void TearDown() override { MathMLSettings::averageScale = _savedScale; }

    platform::ScopedTextMetrics _metrics{std::make_shared<platform::QtTextMetrics>()};
    std::function<double()> _savedScale;
};

TEST_P(RenderSamplesTest, EveryLineStaysInItsWidthAndShowsInk)
{
    const double S = GetParam();
    const QStringList files = sampleFiles();
    // An empty or missing directory would let the loop below pass without checking a thing.
    ASSERT_GE(files.size(), 12);
    const QString outDir = qEnvironmentVariable("PELLITON_PNG_DIR");
    std::vector<QImage> sheet;
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        MathML::theMaxWidth = int(300 * S);
        auto outcome = MathML::tryParse(readAll(path), MathML::formulaFormat(16));
        ASSERT_TRUE(outcome.drawing) << outcome.error.toStdString();
        const QRectF box = outcome.drawing->bounds();
        EXPECT_GT(box.width(), 20);
        EXPECT_GT(box.height(), 10);
        // Wrapped text never passes the line; nothing else in the samples is wider than a line.
        EXPECT_LE(box.right(), MathML::theMaxWidth + 8);

        // The painter shifts by 10, so the extra 20 leaves a 10-pixel border on either side.
        QImage image(int(MathML::theMaxWidth + 20), int(box.bottom() + 20), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner scope ends the painter before the pixels are read.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(10, 10);
            outcome.drawing->paint(&painter);
        }
        EXPECT_GT(inkIn(image, image.rect()), 50);
        for (const auto &item : outcome.drawing->children()) {
            // The bounds get the painter's shift of 10; items up to 8 wide are skipped, as an
            // empty text piece has width but no ink.
            const QRect itemBox = item->bounds().translated(10, 10).toAlignedRect();
            if (itemBox.width() > 8) {
                EXPECT_GT(inkIn(image, itemBox), 0) << item->describe().toStdString();
            }
        }
        sheet.push_back(image);
        if (!outDir.isEmpty()) {
            QDir().mkpath(outDir);
            const QString name = QFileInfo(path).completeBaseName() + QStringLiteral("-S%1.png").arg(S);
            image.save(QDir(outDir).filePath(name));
        }
    }
    if (!outDir.isEmpty()) {
        // All samples on one sheet at twice the size, for looking at.
        int height = 0;
        int width = 0;
        for (const QImage &image : sheet) {
            height += image.height() + 4;
            width = std::max(width, image.width());
        }
        QImage all(width * 2, height * 2, QImage::Format_RGB32);
        all.fill(QColor(210, 215, 240));
        QPainter painter(&all);
        painter.scale(2, 2);
        int y = 0;
        for (const QImage &image : sheet) {
            painter.drawImage(0, y, image);
            y += image.height() + 4;
        }
        painter.end();
        all.save(QDir(outDir).filePath(QStringLiteral("sheet-S%1.png").arg(S)));
    }
}

// GoogleTest allows only letters, digits and underscores here, so 1.2 becomes S1_2.
INSTANTIATE_TEST_SUITE_P(Scales, RenderSamplesTest, ::testing::Values(1.0, 1.2), [](const auto &row) {
    return row.param == 1.0 ? std::string("S1") : std::string("S1_2");
});

} // namespace
