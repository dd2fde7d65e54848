/*
 * Steps the screens have in common: an identity string, a plain background, and the pair that
 * takes in stage resizes and later stops listening for them.
 */
#include "views/ScreenSupport.h"

#include "platform/navigator/Stage.h"
#include "platform/navigator/View.h"
#include "platform/navigator/ViewNavigator.h"

#include <QPalette>

namespace views {

QString identityOf(const QObject *screen)
{
    // The address, in hexadecimal, keeps two live instances of one class apart.
    return QStringLiteral("%1@%2")
        .arg(QString::fromLatin1(screen->metaObject()->className()))
        .arg(quintptr(screen), 0, 16);
}

void fillBackground(QWidget *screen, const QColor &colour)
{
    screen->setAutoFillBackground(true);
    QPalette p = screen->palette();
    p.setColor(QPalette::Window, colour);
    screen->setPalette(p);
}

bool followStage(HomeScreenOrientationValues *values, double averageScale, QString &laidOutFor,
                 ScaleFactors *factors)
{
    const QSize stage = platform::Stage::instance()->size();
    const ScaleFactors f = HomeScreenOrientationValues::stageResized(stage.width(), stage.height(), values);
    if (values) {
        // Written after stageResized, so the caller's average stands whatever that call put there.
        values->scaleFactorAverage = averageScale;
        values->theStage = {double(stage.width()), double(stage.height())};
    }
    if (factors)
        *factors = f;
    return HomeScreenOrientationValues::needsLayout(laidOutFor);
}

void stopFollowing(platform::View *screen)
{
    // Null signal and slot match every connection from the stage to this screen, including lambdas
    // that have the screen as context.
    QObject::disconnect(platform::Stage::instance(), nullptr, screen, nullptr);
    if (screen->navigator())
        QObject::disconnect(screen->navigator(), nullptr, screen, nullptr);
}

} // namespace views
