// Start-up: from starting a process to its first frame of the home screen, beside a bare Qt Widgets
// app (a window with a label and a button, a program that links Qt Widgets alone) started the same
// way in the same run, the two in turn; and the application's peak memory (VmHWM) at that frame
// and once the start-up has settled (before any paper opens). Each run is a fresh process on a
// fresh storage folder, against the stand-in server running in this process; the application's
// side is a program of its own that links the application as it ships (AppChild.cpp).
#include "StandinServer.h"

#include "Comparison.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <vector>

#include <unistd.h>

namespace {

struct ChildRun {
    double frameNs = -1;
    long frameKb = -1;
    long settledKb = -1;
};

// Starts a child and waits, with this process's event loop running (the stand-in answers it), for
// its reports.
ChildRun startChild(const QString &program, const QStringList &arguments)
{
    ChildRun run;
    QProcess child;
    QEventLoop loop;
    QElapsedTimer timer;
    QByteArray out;
    QObject::connect(&child, &QProcess::readyReadStandardOutput, &loop, [&] {
        out += child.readAllStandardOutput();
        while (out.contains('\n')) {
            const qsizetype end = out.indexOf('\n');
            const QList<QByteArray> words = out.left(end).split(' ');
            out.remove(0, end + 1);
            if (words.value(0) == "frame") {
                run.frameNs = double(timer.nsecsElapsed());
                run.frameKb = words.value(1).toLong();
            } else if (words.value(0) == "settled") {
                run.settledKb = words.value(1).toLong();
            }
        }
    });
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    timer.start();
    child.start(program, arguments);
    loop.exec();
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished();
    }
    return run;
}

std::map<std::string, std::vector<ChildRun>> &runs()
{
    static std::map<std::string, std::vector<ChildRun>> all;
    return all;
}

standin::StandinServer *&server()
{
    static standin::StandinServer *s = nullptr;
    return s;
}

// The two children, built beside this program: the bare app links Qt Widgets alone.
QString childPath(const char *name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name);
}

// Each turn starts the bare app and then the application, so that both meet the same load on a
// machine that others share; the iteration's time is the application's.
void startUpInTurn(benchmark::State &state)
{
    for (auto _ : state) {
        const ChildRun bare = startChild(childPath("bench_startup_bare"), {});
        QTemporaryDir storage;
        const ChildRun app =
            startChild(childPath("bench_startup_app"),
                       {storage.path(), server()->gatewayUrl(), server()->rootUrl() + QStringLiteral("/")});
        if (bare.frameNs < 0 || app.frameNs < 0) {
            state.SkipWithError("a child showed no first frame");
            break;
        }
        state.SetIterationTime(app.frameNs / 1e9);
        runs()["bare"].push_back(bare);
        runs()["app"].push_back(app);
    }
}

class StartupReporter : public benchmark::ConsoleReporter
{
public:
    // In colour only on a terminal, as the other comparisons print.
    StartupReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        auto frames = [](const std::vector<ChildRun> &list) {
            std::vector<double> ns;
            for (const ChildRun &r : list)
                ns.push_back(r.frameNs);
            return ns;
        };
        const auto &app = runs()["app"];
        const auto &bare = runs()["bare"];
        if (app.empty() || bare.empty())
            return;
        const double appMedian = benchpeer::percentile(frames(app), 0.5);
        const double bareMedian = benchpeer::percentile(frames(bare), 0.5);
        long peak = 0, peakAtFrame = 0;
        for (const ChildRun &r : app) {
            peak = std::max(peak, std::max(r.settledKb, r.frameKb));
            peakAtFrame = std::max(peakAtFrame, r.frameKb);
        }
        std::printf("\n%-34s %12s\n", "", "median (ms)");
        std::printf("%-34s %12.1f\n", "application, start to home frame", appMedian / 1e6);
        std::printf("%-34s %12.1f\n", "bare Qt Widgets app, first frame", bareMedian / 1e6);
        std::printf("start-up: %.2f times the bare app (goal: at most 1.5)\n", appMedian / bareMedian);
        std::printf("peak memory: %.1f MB at the home frame, %.1f MB once settled (goal: under 45 MB)\n",
                    double(peakAtFrame) / 1024, double(peak) / 1024);
    }
};

} // namespace

int main(int argc, char **argv)
{
    benchpeer::prepareHeadless();
    QCoreApplication app(argc, argv);
    standin::StandinServer standin;
    if (!standin.listen(0)) {
        std::fprintf(stderr, "stand-in server did not start\n");
        return 1;
    }
    server() = &standin;
    benchmark::RegisterBenchmark("StartUp/application_in_turn_with_bare", startUpInTurn)
        ->Iterations(21)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    StartupReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
