#include "controller/PellitonFatController.h"
#include "model/Constants.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/navigator/ActionBar.h"
#include "platform/navigator/Stage.h"
#include "platform/navigator/TabbedApplication.h"
#include "platform/storage/PrivateStorage.h"
#include "skins/Fonts.h"
#include "views/MCQs.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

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

void settle(platform::ViewNavigator *nav)
{
    while (nav->isTransitioning())
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One push builds the view, lays it out for the stage and makes its buttons; the pop back to the
// first view is not timed.
void buildQuestion(benchmark::State &state, const QString &question)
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
    window.resize(320, 480);
    window.show();
    platform::Stage::instance()->setSize(QSize(320, 480));
    settle(nav);
    for (auto _ : state) {
        nav->pushView<MCQs>(&controller);
        benchmark::DoNotOptimize(nav->activeView());
        state.PauseTiming();
        settle(nav);
        nav->popToFirstView();
        settle(nav);
        state.ResumeTiming();
    }
}

void BM_PlainQuestion(benchmark::State &state)
{
    buildQuestion(state, QStringLiteral("The diagram shows a river. What is the bend in it called?"));
}
BENCHMARK(BM_PlainQuestion)->Unit(benchmark::kMicrosecond);

void BM_FormulaQuestion(benchmark::State &state)
{
    buildQuestion(
        state, QStringLiteral("<math><mtext>Population density</mtext><mo>=</mo><mfrac><mn>4500</mn><mn>30</"
                              "mn></mfrac></math>"));
}
BENCHMARK(BM_FormulaQuestion)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    skins::registerFonts();
    QTemporaryDir storage;
    platform::PrivateStorage::setRoot(storage.path());
    platform::RecordingDialogBackend::install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
