/*
 * Helpers for tests that compare or save pictures of widgets, together with a test environment
 * that registers the bundled fonts before the first test runs.
 */
#include "KitTestSupport.h"

#include "platform/display/Snapshot.h"

#include "../support/TestSupport.h"

#include <QPainter>
#include <QWidget>

#include <cstdlib>

namespace kittest {

QString savePng(const QImage &image, const QString &name)
{
    return testsupport::saveShot(image, name, QStringLiteral("kit"));
}

QImage render(QWidget *widget, const QColor &background, double scale)
{
    const QImage art = platform::snapshot(widget, scale);
    QImage out(art.size(), QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is filled before the snapshot is drawn over it; the
    // background shows where the snapshot is transparent.
    out.fill(background);
    QPainter p(&out);
    p.drawImage(0, 0, art);
    return out;
}

// Compares red, green and blue one by one and leaves alpha out.
bool near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace kittest

#include "skins/Fonts.h"

#include <gtest/gtest.h>

namespace {

// Every kit test draws with the application's bundled faces, as the application does.
class BundledFonts : public ::testing::Environment
{
public:
    void SetUp() override { skins::registerFonts(); }
};

// Registered while statics are initialised, before RUN_ALL_TESTS(); GoogleTest then owns the
// object and deletes it.
const auto *const bundledFonts = ::testing::AddGlobalTestEnvironment(new BundledFonts);

} // namespace
