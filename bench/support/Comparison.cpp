#include "Comparison.h"
#include "QuietPlatform.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace benchpeer {

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank, not interpolated: for 21 values the median is index 10, and for 200 values p =
    // 0.9 gives 179.6, so index 179. The clamp keeps p = 1 from passing the last value.
    const double at = std::clamp(p * double(values.size() - 1) + 0.5, 0.0, double(values.size() - 1));
    return values[std::size_t(at)];
}

bool NodePeer::start(const QString &script, const QStringList &arguments, const QString &module)
{
    const QString peers = QStringLiteral(PELLITON_SOURCE_DIR "/bench/peers");
    if (!QFileInfo::exists(peers + QStringLiteral("/node_modules/") + module))
        return false;
    _node.setWorkingDirectory(peers);
    return startProgram(QStringLiteral("node"), QStringList{script} + arguments);
}

bool NodePeer::startProgram(const QString &program, const QStringList &arguments)
{
    _node.start(program, arguments);
    return _node.waitForStarted(10000) && readLine() == "ready";
}

double NodePeer::run(const QByteArray &request)
{
    _node.write(request + '\n');
    const QByteArray line = readLine();
    return line.isEmpty() ? -1 : line.toDouble();
}

NodePeer::~NodePeer()
{
    // A peer that ignores "quit" holds this up for at most five seconds.
    if (_node.state() != QProcess::NotRunning) {
        _node.write("quit\n");
        _node.waitForFinished(5000);
    }
}

QByteArray NodePeer::readLine()
{
    // The 30 seconds restart with each chunk received; a timeout or an exited child gives an empty
    // line, which run reports as -1.
    while (!_node.canReadLine())
        if (!_node.waitForReadyRead(30000))
            return {};
    return _node.readLine().trimmed();
}

void timeInPeer(benchmark::State &state, NodePeer *peer, const QByteArray &request, const char *peerName)
{
    if (!peer) {
        state.SkipWithError((std::string(peerName) + " not installed (scripts/install-deps)").c_str());
        return;
    }
    for (auto _ : state) {
        const double ns = peer->run(request);
        if (ns < 0) {
            state.SkipWithError((std::string(peerName) + " failed").c_str());
            break;
        }
        // Takes effect only for benchmarks registered with UseManualTime.
        state.SetIterationTime(ns / 1e9);
    }
}

namespace {

double nanoseconds(benchmark::TimeUnit unit)
{
    switch (unit) {
    case benchmark::kSecond:
        return 1e9;
    case benchmark::kMillisecond:
        return 1e6;
    case benchmark::kMicrosecond:
        return 1e3;
    default:
        return 1;
    }
}

} // namespace

TimesReporter::TimesReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular)
{}

void TimesReporter::ReportRuns(const std::vector<Run> &runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median))
            continue;
        // The name as registered, without what repetitions and manual timing add to it.
        std::string name = run.run_name.function_name;
        if (!run.run_name.args.empty())
            name += "/" + run.run_name.args;
        // Once a median is stored, single repetitions no longer overwrite it.
        if (!median && _medians.count(name))
            continue;
        if (median)
            _medians.insert(name);
        // The adjusted time is per iteration in the run's own unit, so 2.5 ms is stored as 2.5e6.
        _ns[name] = run.GetAdjustedRealTime() * nanoseconds(run.time_unit);
    }
}

} // namespace benchpeer
