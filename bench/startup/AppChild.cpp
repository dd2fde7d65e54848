// The application's side of the start-up comparison: the application object on a storage folder
// of its own against the given server, linked as the application is (no benchmark library, no
// stand-in server). It reports its first home frame and its peak memory as the bare app does.
// Arguments: storage folder, gateway address, web-site root.
#include "FirstFrame.h"
#include "PellitonZAVIRavuruzedProd.h"
#include "QuietPlatform.h"
#include "model/EditionSettings.h"
#include "platform/navigator/ViewNavigator.h"
#include "platform/storage/PrivateStorage.h"
#include "views/PellitonHomeView.h"

#include <QApplication>

int main(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    benchpeer::prepareHeadless();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pelliton-geography"));
    EditionSettings::load();
    platform::PrivateStorage::setRoot(QString::fromLocal8Bit(argv[1]));
    EditionSettings::setValue(QStringLiteral("gateway"), QString::fromLocal8Bit(argv[2]));
    EditionSettings::setValue(QStringLiteral("prodUrl"), QString::fromLocal8Bit(argv[3]));
    EditionSettings::setValue(QStringLiteral("stagingUrl"), QString::fromLocal8Bit(argv[3]));
    platform::ViewNavigator::setTransitionDuration(250);
    startupbench::FirstFrame watcher(
        [](QObject *o) {
            auto *home = qobject_cast<PellitonHomeView *>(o);
            return home && !home->window()->findChild<QWidget *>(QStringLiteral("splashScreen"));
        },
        1500);
    app.installEventFilter(&watcher);
    PellitonZAVIRavuruzedProd window;
    window.resize(320, 480);
    window.show();
    return app.exec();
}
