// What the paper view costs in memory: the application's resident set (its own process, and the
// web engine's helper processes) after start-up on the past-papers tab, and after the first paper
// has been shown. The web engine starts only at the first paper tap, so the first figure holds no
// web engine at all.
#include "PellitonZAVIRavuruzedProd.h"
#include "StandinServer.h"
#include "components/SectionList.h"
#include "controller/PellitonFatController.h"
#include "model/Constants.h"
#include "model/EditionSettings.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/navigator/Stage.h"
#include "platform/navigator/ViewNavigator.h"
#include "platform/storage/PrivateStorage.h"
#include "views/BoardsMenu.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include <unistd.h>

namespace {

// Kilobytes of one process from a /proc file's line that starts with `key`; 0 when unreadable.
double procKiB(const QString &pid, const char *file, const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/%1/%2").arg(pid, QLatin1String(file)));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble();
    return 0;
}

// Resident kilobytes; the proportional figure shares each page among the processes that map it,
// so that the helpers' libraries are not counted once per helper.
double residentKiB(const QString &pid)
{
    return procKiB(pid, "status", "VmRSS:");
}
double proportionalKiB(const QString &pid)
{
    return procKiB(pid, "smaps_rollup", "Pss:");
}

// The processes whose parent is `pid` (the web engine's helpers), and theirs.
QStringList descendants(const QString &pid)
{
    QStringList out;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (!entry.front().isDigit())
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // The parent's id is the second field after the command's closing parenthesis.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1) == pid.toLatin1())
            out << entry << descendants(entry);
    }
    return out;
}

struct Resident {
    double ownMiB = 0;
    double helpersMiB = 0;
    double proportionalMiB = 0; // the process and its helpers
    int helpers = 0;
};

Resident measure()
{
    const QString self = QString::number(::getpid());
    Resident r;
    r.ownMiB = residentKiB(self) / 1024;
    r.proportionalMiB = proportionalKiB(self) / 1024;
    for (const QString &child : descendants(self)) {
        r.helpersMiB += residentKiB(child) / 1024;
        r.proportionalMiB += proportionalKiB(child) / 1024;
        ++r.helpers;
    }
    return r;
}

// Runs the event loop for `ms` milliseconds.
void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        pause(10);
    }
    return true;
}

void report(benchmark::State &state, const char *stage, const Resident &r)
{
    state.counters[std::string(stage) + "_own_MiB"] = r.ownMiB;
    state.counters[std::string(stage) + "_helpers_MiB"] = r.helpersMiB;
    state.counters[std::string(stage) + "_total_MiB"] = r.ownMiB + r.helpersMiB;
    state.counters[std::string(stage) + "_pss_total_MiB"] = r.proportionalMiB;
    state.counters[std::string(stage) + "_helpers"] = r.helpers;
}

// One run of the application on its past-papers tab: start-up, the list, then the first paper.
// The time measured is the first paper's, from the tap until it is shown.
void BM_ResidentMemoryBeforeAndAfterTheFirstPaper(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir storage;
        platform::PrivateStorage::setRoot(storage.path());
        standin::StandinServer server;
        if (!server.listen(0)) {
            state.SkipWithError("the stand-in cannot listen");
            return;
        }
        EditionSettings::load();
        EditionSettings::setValue(QStringLiteral("gateway"), server.gatewayUrl());
        EditionSettings::setValue(QStringLiteral("documentViewerRoot"),
                                  server.rootUrl() + QStringLiteral("/"));
        Constants::resetToStartValues();
        platform::Stage::instance()->setSize(QSize());
        auto app = std::make_unique<PellitonZAVIRavuruzedProd>();
        app->resize(320, 480);
        app->show();
        app->setSelectedIndex(1);
        auto *menu = qobject_cast<BoardsMenu *>(app->navigator(1)->activeView());
        if (!menu || !waitFor([&] { return menu->papersList()->model()->rowCount() > 1; }, 10000)) {
            state.SkipWithError("the papers list did not arrive");
            return;
        }
        pause(500);
        report(state, "startup", measure());

        SectionList *list = menu->papersList();
        state.ResumeTiming();
        menu->openPaper(1);
        const bool shown = waitFor([&] { return menu->paperShown(); }, 30000);
        state.PauseTiming();
        if (!shown || list->rowData(1).value(QStringLiteral("url")).toString().isEmpty()) {
            state.SkipWithError("the paper was not shown");
            return;
        }
        pause(1500);
        report(state, "paper", measure());
        menu->closePaperView();
        pause(500);
        report(state, "closed", measure());
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ResidentMemoryBeforeAndAfterTheFirstPaper)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the tests do: the engine's sandbox cannot start as root, so this program alone runs without
    // it, and keeps the engine's files out of the real home folder.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    platform::RecordingDialogBackend::install();
    platform::ViewNavigator::setTransitionDuration(0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
