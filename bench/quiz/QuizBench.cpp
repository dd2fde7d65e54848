// A question screen pushed, settled and painted for the first time, beside a bare Qt screen of the
// same size (a word-wrapped label and four push buttons in a stacked widget) in the same run, at a
// phone and a desktop size. Each side reports the median and the 90th percentile of its
// iterations; the table at the end gives the ratio of the medians.
#include "controller/PellitonFatController.h"
#include "model/Constants.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/navigator/ActionBar.h"
#include "platform/navigator/Stage.h"
#include "platform/navigator/TabbedApplication.h"
#include "platform/storage/PrivateStorage.h"
#include "skins/Fonts.h"
#include "views/MCQs.h"

#include "Comparison.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

constexpr int ITERATIONS = 200;

const QString plainQuestion = QStringLiteral("The diagram shows a river. What is the bend in it called?");
const QString formulaQuestion = QStringLiteral(
    "<math><mtext>Population density</mtext><mo>=</mo><mfrac><mn>4500</mn><mn>30</mn></mfrac></math>");

QVariantMap record(const QString &question)
{
    return {{QStringLiteral("QUESTION"), question},
            {QStringLiteral("ANSWER"), QStringLiteral("A meander")},
            {QStringLiteral("WRONG_ANS_1"), QStringLiteral("An ox-bow lake")},
            {QStringLiteral("WRONG_ANS_2"), QStringLiteral("A levée")},
            {QStringLiteral("WRONG_ANS_3"), QStringLiteral("A delta")},
            {QStringLiteral("EXPLANATION"), QStringLiteral("A bend in a river.")},
            {QStringLiteral("IMAGE"), QString()},
            {QStringLiteral("INDEX"), QStringLiteral("1")}};
}

// Per iteration times, in nanoseconds, by benchmark name.
std::map<std::string, std::vector<double>> &samples()
{
    static std::map<std::string, std::vector<double>> all;
    return all;
}

void record(benchmark::State &state, std::vector<double> &times, qint64 ns)
{
    state.SetIterationTime(double(ns) / 1e9);
    times.push_back(double(ns));
}

void report(benchmark::State &state, const std::vector<double> &times)
{
    state.counters["median_us"] = benchpeer::percentile(times, 0.5) / 1e3;
    state.counters["p90_us"] = benchpeer::percentile(times, 0.9) / 1e3;
}

// Paint events each side's page took in one more, untimed, push, by benchmark name: both sides
// must paint their screen once per push, or the ratio compares unlike work.
std::map<std::string, int> &pagePaints()
{
    static std::map<std::string, int> all;
    return all;
}

class PaintCounter : public QObject
{
public:
    PaintCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int paintsOf(const QObject *page) const { return _paints.value(page); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++_paints[watched];
        return false;
    }

private:
    QHash<const QObject *, int> _paints;
};

void settle(platform::ViewNavigator *nav)
{
    while (nav->isTransitioning())
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Push, settle (every event the push posted handled, the transition ended) and first paint; the
// pop back to the first view is not timed.
void questionScreen(benchmark::State &state, const std::string &key, const QString &question, QSize size)
{
    Constants::resetToStartValues();
    Constants::applyEditionSettings();
    Constants::TEST = true;
    Constants::ACTION_BAR_HEIGHT = platform::ActionBar::preferredHeight;
    PellitonFatController controller;
    controller.setQuestionData({record(question)});
    platform::TabbedApplication window;
    platform::ViewNavigator *nav = window.addTab(QStringLiteral("Revise"));
    nav->setFirstView([] { return new platform::View; }, &controller);
    window.resize(size);
    window.show();
    platform::Stage::instance()->setSize(size);
    settle(nav);
    window.repaint();
    std::vector<double> &times = samples()[key];
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        nav->pushView<MCQs>(&controller);
        settle(nav);
        QCoreApplication::processEvents();
        record(state, times, timer.nsecsElapsed());
        nav->popToFirstView();
        settle(nav);
        window.repaint();
    }
    {
        PaintCounter counter;
        nav->pushView<MCQs>(&controller);
        settle(nav);
        QCoreApplication::processEvents();
        pagePaints()[key] = counter.paintsOf(nav->activeView());
    }
    nav->popToFirstView();
    settle(nav);
    report(state, times);
}

// The same steps for a screen of plain Qt widgets: a word-wrapped question and four buttons.
void bareScreen(benchmark::State &state, const std::string &key, QSize size)
{
    QStackedWidget window;
    auto *first = new QWidget;
    window.addWidget(first);
    window.resize(size);
    window.show();
    QCoreApplication::processEvents();
    window.repaint();
    // Built, shown and painted: the timed steps.
    auto push = [&window] {
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        auto *text = new QLabel(plainQuestion);
        text->setWordWrap(true);
        column->addWidget(text, 1);
        for (const QString &answer : {QStringLiteral("A meander"), QStringLiteral("An ox-bow lake"),
                                      QStringLiteral("A levée"), QStringLiteral("A delta")})
            column->addWidget(new QPushButton(answer));
        window.addWidget(page);
        window.setCurrentWidget(page);
        QCoreApplication::processEvents();
        return page;
    };
    auto pop = [&window, first](QWidget *page) {
        window.setCurrentWidget(first);
        window.removeWidget(page);
        delete page;
        QCoreApplication::processEvents();
    };
    std::vector<double> &times = samples()[key];
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QWidget *page = push();
        record(state, times, timer.nsecsElapsed());
        pop(page);
    }
    {
        PaintCounter counter;
        QWidget *page = push();
        pagePaints()[key] = counter.paintsOf(page);
        pop(page);
    }
    report(state, times);
}

const std::vector<QSize> sizes = {QSize(320, 480), QSize(800, 600)};

std::string sizeName(QSize s)
{
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

// Prints as usual, then per size: each side's median and 90th percentile and the ratio of medians.
class ScreenReporter : public benchmark::ConsoleReporter
{
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-10s %-9s %12s %12s %12s %16s %14s\n", "size", "screen", "median (ms)", "p90 (ms)",
                    "bare (ms)", "median / bare", "page paints");
        for (QSize s : sizes) {
            const std::string n = sizeName(s);
            const auto &bare = samples()["Bare/" + n];
            const double bareMedian = benchpeer::percentile(bare, 0.5);
            for (const char *kind : {"Plain", "Formula"}) {
                const auto &ours = samples()[std::string(kind) + "/" + n];
                if (ours.empty() || bare.empty())
                    continue;
                std::printf("%-10s %-9s %12.3f %12.3f %12.3f %16.2f %9d / %d\n", n.c_str(), kind,
                            benchpeer::percentile(ours, 0.5) / 1e6, benchpeer::percentile(ours, 0.9) / 1e6,
                            bareMedian / 1e6, benchpeer::percentile(ours, 0.5) / bareMedian,
                            pagePaints()[std::string(kind) + "/" + n], pagePaints()["Bare/" + n]);
            }
        }
        std::printf(
            "(page paints: paint events our page / the bare page took in one push; each must be 1)\n");
        std::printf("(push + settle + first paint; goals: median at most 1.5 times the bare screen, 90th "
                    "percentile under 8.3 ms)\n");
    }
};

} // namespace

int main(int argc, char **argv)
{
    benchpeer::prepareHeadless();
    QApplication app(argc, argv);
    skins::registerFonts();
    QTemporaryDir storage;
    platform::PrivateStorage::setRoot(storage.path());
    platform::RecordingDialogBackend::install();
    auto add = [](const std::string &name, std::function<void(benchmark::State &)> run) {
        benchmark::RegisterBenchmark(name.c_str(), std::move(run))
            ->Iterations(ITERATIONS)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    };
    for (QSize s : sizes) {
        const std::string n = sizeName(s);
        add("Plain/" + n,
            [s, n](benchmark::State &st) { questionScreen(st, "Plain/" + n, plainQuestion, s); });
        add("Formula/" + n,
            [s, n](benchmark::State &st) { questionScreen(st, "Formula/" + n, formulaQuestion, s); });
        add("Bare/" + n, [s, n](benchmark::State &st) { bareScreen(st, "Bare/" + n, s); });
    }
    benchmark::Initialize(&argc, argv);
    ScreenReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
