#include "PellitonZAVIRavuruzedProd.h"
#include "model/EditionSettings.h"
#include "platform/navigator/ViewNavigator.h"
#include "platform/storage/PrivateStorage.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// SIGINT and SIGTERM end the event loop, so the application closes its files and exits cleanly.
// The loop ends whatever the windows say: an open dialog may refuse to close, and the signal's
// byte is read, so that the notifier does not fire again and again.
void quitOnSignals(QApplication &app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char bytes[16];
        [[maybe_unused]] const ssize_t got = ::read(signalPipe[0], bytes, sizeof bytes);
        QApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("pelliton-geography"));
    QCoreApplication::setOrganizationName(QStringLiteral("Pelliton"));
}

// Whether the command line can ask for help at all: only an option that names an 'h' or a '?'
// can. Most start-ups have none and skip the probe below.
bool mayAskForHelp(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] == '-' && (std::strchr(argv[i], 'h') || std::strchr(argv[i], '?')))
            return true;
    return false;
}

// --help is answered before the GUI starts, so it needs no display. Only help is looked at here:
// the display's own options (-platform ...) are the GUI application's to take off.
void answerHelpWithoutDisplay(int argc, char **argv,
                              const std::function<void(QCommandLineParser &)> &describe)
{
    if (!mayAskForHelp(argc, argv))
        return;
    QCoreApplication probe(argc, argv);
    nameApplication();
    QCommandLineParser parser;
    describe(parser);
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        parser.showHelp(0);
}

} // namespace

int main(int argc, char **argv)
{
    const QCommandLineOption storage(QStringLiteral("storage"), QStringLiteral("Private storage folder."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption gateway(QStringLiteral("gateway"),
                                     QStringLiteral("Content server's AMF gateway."), QStringLiteral("URL"));
    const QCommandLineOption webRoot(
        QStringLiteral("web-root"),
        QStringLiteral("Web site's root for log-in and registration (ends with /)."), QStringLiteral("URL"));
    const QCommandLineOption zzishRoot(QStringLiteral("zzish-root"),
                                       QStringLiteral("Class-dashboard REST interface's root."),
                                       QStringLiteral("URL"));
    const QCommandLineOption settings(
        QStringLiteral("settings"),
        QStringLiteral("Edition settings file (JSON) to use over the bundled one."), QStringLiteral("FILE"));
    const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("Window size, e.g. 320x480."),
                                  QStringLiteral("WxH"), QStringLiteral("320x480"));
    const QCommandLineOption quitAfter(QStringLiteral("quit-after"),
                                       QStringLiteral("Quit after this many milliseconds."),
                                       QStringLiteral("MS"));
    const auto describe = [&](QCommandLineParser &parser) {
        parser.setApplicationDescription(QStringLiteral("GCSE geography revision quizzes."));
        parser.addHelpOption();
        parser.addOptions({storage, gateway, webRoot, zzishRoot, settings, size, quitAfter});
    };
    answerHelpWithoutDisplay(argc, argv, describe);

    // The paper view's web engine shares its GL contexts with the widgets; this must be set first.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    nameApplication();
    QCommandLineParser parser;
    describe(parser);
    parser.process(app);

    if (!EditionSettings::load(parser.value(settings))) {
        qCritical("settings file %s cannot be read", qPrintable(parser.value(settings)));
        return 2;
    }
    if (parser.isSet(storage))
        platform::PrivateStorage::setRoot(parser.value(storage));
    if (parser.isSet(gateway))
        EditionSettings::setValue(QStringLiteral("gateway"), parser.value(gateway));
    if (parser.isSet(webRoot)) {
        QString root = parser.value(webRoot);
        if (!root.endsWith(QLatin1Char('/')))
            root += QLatin1Char('/');
        EditionSettings::setValue(QStringLiteral("prodUrl"), root);
        EditionSettings::setValue(QStringLiteral("stagingUrl"), root);
        EditionSettings::setValue(QStringLiteral("imageUrl"), root);
    }
    if (parser.isSet(zzishRoot)) {
        EditionSettings::setValue(QStringLiteral("zzishProdRoot"), parser.value(zzishRoot));
        EditionSettings::setValue(QStringLiteral("zzishTestRoot"), parser.value(zzishRoot));
    }

    quitOnSignals(app);
    // Screens slide in and out as on a phone.
    platform::ViewNavigator::setTransitionDuration(250);

    PellitonZAVIRavuruzedProd window;
    const QStringList wh = parser.value(size).split(QLatin1Char('x'));
    if (wh.size() == 2 && wh[0].toInt() > 0 && wh[1].toInt() > 0)
        window.resize(wh[0].toInt(), wh[1].toInt());
    window.show();
    if (parser.isSet(quitAfter))
        QTimer::singleShot(parser.value(quitAfter).toInt(), &app, &QApplication::quit);
    return app.exec();
}
