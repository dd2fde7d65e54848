#pragma once

// What the benchmarks that compare with an independent peer share: the peer in node (a script in
// bench/peers) that times its own side, and a reporter that keeps every time for a table of ratios.

#include "QuietPlatform.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace benchpeer {

// The value at fraction `p` of `values` (0.5: the median, 0.9: the 90th percentile); 0 when empty.
double percentile(std::vector<double> values, double p);

// One node process for a whole benchmark run. The script prints "ready" once it is set up, then
// answers each request line with the nanoseconds it measured, so the pipe is not counted.
class NodePeer
{
public:
    // Starts `script` with `arguments`; false when the npm package `module` is not installed in
    // bench/peers (scripts/install-deps) or the script does not get ready.
    bool start(const QString &script, const QStringList &arguments, const QString &module);
    // Starts another program that answers the same way (a benchmark's own side in a process of
    // its own); false when it does not get ready.
    bool startProgram(const QString &program, const QStringList &arguments);
    // Sends `request`; the nanoseconds the peer measured, or -1.
    double run(const QByteArray &request);
    ~NodePeer();

private:
    QByteArray readLine();
    QProcess _node;
};

// The iterations of a manual-time benchmark timed by `peer` answering `request`; a missing `peer`
// (not installed) or a failed answer skips the benchmark with a message naming `peerName`.
void timeInPeer(benchmark::State &state, NodePeer *peer, const QByteArray &request, const char *peerName);

// Prints as the console does (in colour only on a terminal) and keeps each benchmark's real time
// per iteration, in nanoseconds, under the name it was registered with, for a table printed at
// the end: the median of its repetitions where it has them, else its mean.
class TimesReporter : public benchmark::ConsoleReporter
{
public:
    TimesReporter();
    void ReportRuns(const std::vector<Run> &runs) override;

protected:
    std::map<std::string, double> _ns;

private:
    std::set<std::string> _medians;
};

} // namespace benchpeer
