// Layout speed of the formula renderer (Qt's layout cache emptied each time, and warm) against an independent
// renderer (MathJax 3, MathML input to SVG output, run by node from bench/peers) on the same sample formulas.
// Each MathJax iteration is timed inside node, so the pipe between the two processes is not counted.
// Then a long text is cut into lines at four lengths, to show that the time grows with the length alone.
#include "math/display/mathml/MathML.h"
#include "platform/text/QtTextMetrics.h"

#include "Comparison.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

// The name is the sample's file name without its suffix; it becomes part of the benchmark names
// and the key that pairs the renderers' times.
struct Sample {
    QString name;
    QString markup;
};

// Filled once by loadSamples before the benchmarks are registered, then read by index while they
// run.
std::vector<Sample> &samples()
{
    static std::vector<Sample> list;
    return list;
}

QStringList samplePaths()
{
    // The source folder is a string literal joined to the path at compile time, so the samples are
    // found whatever the working directory.
    QDir dir(QStringLiteral(PELLITON_SOURCE_DIR "/tests/mathml/samples"));
    QStringList paths;
    // Sorted by name so that loadSamples and the peer's arguments get the same order: a MathJax
    // run names its formula by index only.
    for (const QString &name : dir.entryList({QStringLiteral("*.mml")}, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

void loadSamples()
{
    for (const QString &path : samplePaths()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            samples().push_back(
                {QFileInfo(path).completeBaseName(), QString::fromUtf8(file.readAll()).trimmed()});
    }
}

// Holds nothing when node could not be started.
std::unique_ptr<benchpeer::NodePeer> &peer()
{
    static std::unique_ptr<benchpeer::NodePeer> p;
    return p;
}

// `cold`: the text layout and font caches are emptied before every iteration, so that every field is laid out
// anew as MathJax does; warm: repeated fields come from the cache.
void layOutHere(benchmark::State &state, std::size_t index, bool cold)
{
    // Kept in a variable of its own because the cold runs call clearCache on it between
    // iterations.
    const auto metrics = std::make_shared<platform::QtTextMetrics>();
    platform::ScopedTextMetrics scoped(metrics);
    const platform::TextFormat format = mathml::MathML::formulaFormat(16);
    for (auto _ : state) {
        // Emptying the cache is preparation, so the clock is stopped around it.
        if (cold) {
            state.PauseTiming();
            metrics->clearCache();
            state.ResumeTiming();
        }
        // A static limit, set before each parse so that whatever value was left in it does not
        // affect the line breaks.
        mathml::MathML::theMaxWidth = 300;
        auto outcome = mathml::MathML::tryParse(samples()[index].markup, format);
        // A failed parse would be timed as a very fast layout, so the run is marked as an error
        // and left.
        if (!outcome.drawing) {
            state.SkipWithError(outcome.error.toStdString().c_str());
            break;
        }
        benchmark::DoNotOptimize(outcome.drawing.get());
    }
}

// A long top-level text cut into lines of 300 pixels: the time must grow with the text's length
// alone (every cache emptied before each run).
QString longText(int words)
{
    static const QStringList vocabulary =
        QStringLiteral(
            "rivers erode their valleys over many thousands of years while glaciers carve deep troughs "
            "and the sea attacks headlands")
            .split(QLatin1Char(' '));
    // Cycles through the 19 words: 250 words make 13 full rounds and end with "rivers erode
    // their".
    QString text;
    for (int i = 0; i < words; ++i) {
        if (i > 0)
            text += QLatin1Char(' ');
        text += vocabulary[i % vocabulary.size()];
    }
    return QStringLiteral("<math><mtext>") + text + QStringLiteral("</mtext></math>");
}

void wrapLongText(benchmark::State &state)
{
    const auto metrics = std::make_shared<platform::QtTextMetrics>();
    platform::ScopedTextMetrics scoped(metrics);
    const platform::TextFormat format = mathml::MathML::formulaFormat(16);
    // Built once outside the loop, so that only parsing and layout are timed.
    const QString markup = longText(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        metrics->clearCache();
        state.ResumeTiming();
        mathml::MathML::theMaxWidth = 300;
        auto outcome = mathml::MathML::tryParse(markup, format);
        if (!outcome.drawing) {
            state.SkipWithError(outcome.error.toStdString().c_str());
            break;
        }
        benchmark::DoNotOptimize(outcome.drawing.get());
    }
    // Gives the library the word count as n for the linear fit requested at registration.
    state.SetComplexityN(state.range(0));
}

// The message to the peer is the sample's index in decimal digits, such as "3".
void layOutInMathJax(benchmark::State &state, std::size_t index)
{
    benchpeer::timeInPeer(state, peer().get(), QByteArray::number(qulonglong(index)), "MathJax peer");
}

// Prints as usual, then a table of both renderers' time per formula and their ratio.
class RatioReporter : public benchpeer::TimesReporter
{
public:
    // First sorts the collected times by the part of the name before the slash, then prints the
    // library's closing output and the tables built from them.
    void Finalize() override
    {
        for (const auto &[name, ns] : _ns) {
            const auto slash = name.find('/');
            const std::string side = name.substr(0, slash);
            if (side == "Wrap") {
                // "Wrap/250" is stored under the number 250. As text, "1000" would sort before
                // "250" and the shortest and longest runs below would be wrong.
                _wrap[std::stoi(name.substr(slash + 1))] = ns;
                continue;
            }
            // Needed because the choice below treats whatever is neither Pelliton nor PellitonWarm
            // as MathJax.
            if (side != "Pelliton" && side != "PellitonWarm" && side != "MathJax")
                continue;
            (side == "Pelliton"       ? _here
             : side == "PellitonWarm" ? _warm
                                      : _mathjax)[name.substr(slash + 1)] = ns;
        }
        ConsoleReporter::Finalize();
        std::printf("\n%-24s %14s %14s %8s %16s\n", "formula", "ours (us)", "MathJax (us)", "ratio",
                    "ours warm (us)");
        // The first two sums take in only formulas timed on both sides, so that their ratio
        // compares the same set.
        double sumHere = 0, sumMathJax = 0, sumWarm = 0;
        for (const auto &[sample, ns] : _here) {
            const auto other = _mathjax.find(sample);
            const double warm = _warm.count(sample) ? _warm.at(sample) : 0;
            sumWarm += warm;
            if (other == _mathjax.end()) {
                std::printf("%-24s %14.1f %14s %8s %16.1f\n", sample.c_str(), ns / 1e3, "-", "-", warm / 1e3);
                continue;
            }
            sumHere += ns;
            sumMathJax += other->second;
            // MathJax's time is divided by ours, so above 1 means ours is faster: 500 us against
            // 200 us prints 2.50.
            std::printf("%-24s %14.1f %14.1f %8.2f %16.1f\n", sample.c_str(), ns / 1e3, other->second / 1e3,
                        other->second / ns, warm / 1e3);
        }
        // Also guards the division when no formula has both times. The ratio is that of the
        // totals, so slow formulas weigh more: 100 against 400 and 900 against 900 give 1.30, not
        // the mean of 2.50.
        if (sumHere > 0)
            std::printf(
                "%-24s %14.1f %14.1f %8.2f %16.1f\n(ratio = MathJax time / our time, both laying every "
                "field out anew)\n",
                "all", sumHere / 1e3, sumMathJax / 1e3, sumMathJax / sumHere, sumWarm / 1e3);
        // Comparing growth takes at least two lengths. The map is ordered by word count, so its
        // ends are the shortest and the longest text.
        if (_wrap.size() >= 2) {
            const auto &[fewest, fewestNs] = *_wrap.begin();
            const auto &[most, mostNs] = *_wrap.rbegin();
            std::printf("\n%-10s %12s %14s\n", "words", "time (us)", "us per word");
            for (const auto &[words, ns] : _wrap)
                std::printf("%-10d %12.1f %14.3f\n", words, ns / 1e3, ns / 1e3 / words);
            // If 250 words took 1000 us and 16000 took 70400 us, this would print 70.40 times as
            // long for 64 times the text, and 4.4 over 4.0 us per word, 1.10.
            std::printf("line breaking: %d words take %.2f times as long as %d (%.0f times the text); time "
                        "per word at %d over at %d: %.2f (1 = linear)\n",
                        most, mostNs / fewestNs, fewest, double(most) / fewest, most, fewest,
                        (mostNs / most) / (fewestNs / fewest));
        }
    }

private:
    // Times in nanoseconds, the first three maps by sample name and the last by word count.
    std::map<std::string, double> _here;
    std::map<std::string, double> _mathjax;
    std::map<std::string, double> _warm;
    std::map<int, double> _wrap;
};

} // namespace

int main(int argc, char **argv)
{
    benchpeer::prepareHeadless();
    QGuiApplication app(argc, argv);
    loadSamples();
    peer() = std::make_unique<benchpeer::NodePeer>();
    // Without a running peer the benchmarks of our own renderer still run, and the table shows
    // dashes for MathJax.
    if (!peer()->start(QStringLiteral("mathjax-peer.js"), samplePaths(), QStringLiteral("mathjax-full")))
        peer().reset();
    for (std::size_t i = 0; i < samples().size(); ++i) {
        const std::string name = samples()[i].name.toStdString();
        // The index is captured by value because the benchmark runs long after this loop has
        // ended.
        benchmark::RegisterBenchmark(("Pelliton/" + name).c_str(), [i](benchmark::State &s) {
            layOutHere(s, i, true);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("PellitonWarm/" + name).c_str(), [i](benchmark::State &s) {
            layOutHere(s, i, false);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("MathJax/" + name).c_str(),
                                     [i](benchmark::State &s) { layOutInMathJax(s, i); })
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("Wrap", wrapLongText)
        ->Arg(250)
        ->Arg(1000)
        ->Arg(4000)
        ->Arg(16000)
        ->Complexity(benchmark::oN)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Released here because the holder is static and would otherwise outlive the application
    // object.
    peer().reset();
    return 0;
}
