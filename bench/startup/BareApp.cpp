// The bare Qt Widgets app of the start-up comparison: a window with a label and a button, linked
// against Qt Widgets alone. It reports its first frame as the application's child does.
#include "FirstFrame.h"
#include "QuietPlatform.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchpeer::usePrivateRuntimeDir();
    benchpeer::quietPlatformMessages();
    QApplication app(argc, argv);
    QWidget window;
    startupbench::FirstFrame watcher([&window](QObject *o) { return o == &window; }, 0);
    app.installEventFilter(&watcher);
    auto *column = new QVBoxLayout(&window);
    column->addWidget(
        new QLabel(QStringLiteral("Please select which examination board you are studying for")));
    column->addWidget(new QPushButton(QStringLiteral("AQA")));
    window.resize(320, 480);
    window.show();
    return app.exec();
}
