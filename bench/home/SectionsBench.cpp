// The sections page with many sections: the time from the sections' arrival (the gateway's
// "POPULATE_SECTIONS") until the page is built, laid out and painted once, for 1000, 5000 and
// 100 000 sections; the page shows at most ServerText::MAX_ROWS of them. The goal is 1000
// sections in under 200 ms.
#include "PellitonZAVIRavuruzedProd.h"
#include "StandinServer.h"
#include "components/PLButton.h"
#include "controller/PellitonFatController.h"
#include "model/Constants.h"
#include "model/DataPersistence.h"
#include "model/EditionSettings.h"
#include "model/HTTPService.h"
#include "model/OneTimeOperations.h"
#include "model/ServerText.h"
#include "platform/credentials/CredentialStore.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/navigator/Stage.h"
#include "platform/navigator/ViewNavigator.h"
#include "platform/storage/PrivateStorage.h"
#include "skins/Fonts.h"
#include "views/PellitonHomeView.h"

#include "Comparison.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

// Median times in nanoseconds by section count. sectionsPage fills the map and the reporter reads
// it after the last run; a count whose run failed before its first timing has no entry.
std::map<int, double> &medians()
{
    static std::map<int, double> all;
    return all;
}

QVariantList sectionRows(int count)
{
    QVariantList rows;
    for (int i = 0; i < count; ++i)
        rows << QVariantMap{
            {QStringLiteral("SECTION"), QStringLiteral("Section_%1_rivers_and_coasts").arg(i)}};
    return rows;
}

// Runs pending events between checks, since the condition can only come true through work done on
// this same thread. Gives up after 20 seconds and returns false; a condition that already holds
// returns at once.
bool waitFor(const std::function<bool()> &ready)
{
    QElapsedTimer timer;
    timer.start();
    while (!ready()) {
        if (timer.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The server and the temporary folder are declared before the window and so outlive it. The
// addresses, storage root and saved files are all set before the window is built, so that it
// starts from them.
void sectionsPage(benchmark::State &state)
{
    const int count = int(state.range(0));
    standin::StandinServer server;
    if (!server.listen(0)) {
        state.SkipWithError("stand-in server did not start");
        return;
    }
    EditionSettings::load();
    EditionSettings::setValue(QStringLiteral("gateway"), server.gatewayUrl());
    EditionSettings::setValue(QStringLiteral("prodUrl"), server.rootUrl() + QStringLiteral("/"));
    EditionSettings::setValue(QStringLiteral("stagingUrl"), server.rootUrl() + QStringLiteral("/"));
    Constants::resetToStartValues();
    OneTimeOperations::resetForTests();
    platform::RecordingDialogBackend::install();
    platform::credentials::RecordingCredentialBackend::install();
    platform::ViewNavigator::setTransitionDuration(0);
    QTemporaryDir storage;
    platform::PrivateStorage::setRoot(storage.path());
    DataPersistence files;
    files.saveData({QStringLiteral("AQA"), QString(), QString()}, PellitonHomeView::OPTIONS_UPDATE_FILENAME);
    files.saveData(sectionRows(3), PellitonHomeView::CATEGORIES_FILENAME);
    platform::Stage::instance()->setSize(QSize());
    {
        // The inner block destroys the window before the resets that follow it.
        PellitonZAVIRavuruzedProd app;
        app.resize(320, 480);
        app.show();
        // Looks the view up afresh on each call, because the active view can change. The result is
        // null while another kind of view is active, hence the test that comes first in the wait
        // below.
        auto home = [&] { return qobject_cast<PellitonHomeView *>(app.navigator(0)->activeView()); };
        if (!waitFor(
                [&] { return home() && home()->viewCreationComplete() && home()->sectionsPageShown(); })) {
            state.SkipWithError("the home screen did not show its sections page");
            return;
        }
        const QVariantList rows = sectionRows(count);
        std::vector<double> times;
        for (auto _ : state) {
            // The rows are handed over before the clock starts, so the timing covers only the
            // event, the work it queues and the painting.
            app.fatCon()->setSectionsData(rows);
            QElapsedTimer timer;
            timer.start();
            app.fatCon()->httpService()->dispatchEvent(HTTPService::POPULATE_SECTIONS);
            QCoreApplication::processEvents();
            // repaint paints at once, where update would merely queue a paint that might fall
            // outside the timing.
            app.repaint();
            const qint64 ns = timer.nsecsElapsed();
            // The library expects seconds here: 150000000 ns is passed as 0.15.
            state.SetIterationTime(double(ns) / 1e9);
            times.push_back(double(ns));
            // Checked after the clock is read, so it costs nothing in the result. The expected
            // number is capped because the page shows no more than MAX_ROWS buttons.
            if (home()->sectionButtons().size() != std::min<qsizetype>(count, ServerText::MAX_ROWS)) {
                state.SkipWithError("the page does not hold every section");
                break;
            }
        }
        if (!times.empty())
            medians()[count] = benchpeer::percentile(times, 0.5);
    }
    OneTimeOperations::resetForTests();
    Constants::resetToStartValues();
}

class SectionsReporter : public benchmark::ConsoleReporter
{
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-10s %14s\n", "sections", "median (ms)");
        for (const auto &[count, ns] : medians())
            std::printf("%-10d %14.1f\n", count, ns / 1e6);
        // The count test keeps operator[] from inserting a zero entry for a size that did not run.
        // A median of 150 ms prints as 0.75 of the goal, and anything above 1 misses it.
        if (medians().count(1000))
            std::printf("1000 sections: %.1f ms, %.2f of the 200 ms goal\n", medians()[1000] / 1e6,
                        medians()[1000] / 1e6 / 200);
    }
};

} // namespace

int main(int argc, char **argv)
{
    benchpeer::prepareHeadless();
    QApplication app(argc, argv);
    skins::registerFonts();
    // Each Arg reaches sectionsPage as state.range(0). With the iteration count fixed at five, the
    // library does not search for one, and UseManualTime makes it report the times passed to
    // SetIterationTime.
    benchmark::RegisterBenchmark("Sections", sectionsPage)
        ->Arg(1000)
        ->Arg(5000)
        ->Arg(100000)
        ->Iterations(5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    SectionsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
