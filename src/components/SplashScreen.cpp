/*
 * Fills the widget with a vertical blue gradient and draws the logo centred on it. The logo's
 * place is worked out from the current size at each paint, so nothing has to be updated on a
 * resize.
 */
#include "components/SplashScreen.h"

#include "skins/VectorArt.h"

#include <QPainter>

namespace {
constexpr double logoWidth = assets::icon_categories::VIEW_WIDTH;
constexpr double logoHeight = assets::icon_categories::VIEW_HEIGHT;
} // namespace

SplashScreen::SplashScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("splashScreen"));
    // Clicks pass through to whatever lies beneath while the picture is up.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(tr("Loading"));
}

QRectF SplashScreen::logoRect(const QSizeF &size)
{
    // The smaller ratio wins, so neither side passes half the window: a 100 by 50 logo in a 400 by
    // 400 window gets min(2, 4) = 2 and is drawn 200 by 100.
    const double scale = std::min(size.width() / 2 / logoWidth, size.height() / 2 / logoHeight);
    const QSizeF shown(logoWidth * scale, logoHeight * scale);
    return QRectF(QPointF((size.width() - shown.width()) / 2, (size.height() - shown.height()) / 2), shown);
}

void SplashScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, height());
    ground.setColorAt(0, QColor(0x3A, 0x6E, 0xB5));
    ground.setColorAt(1, QColor(0x1F, 0x3F, 0x73));
    painter.fillRect(rect(), ground);
    platform::paintSvg(painter, assets::artFile(QStringLiteral("icon_categories")), logoRect(size()));
}
