// The application without its chart module: a start-up and the chart menu load no Qt Charts, and
// a chart opened without the module shows its title and share button over an empty page.
#include "../home/HomeFixture.h"

#include "views/Chart.h"
#include "views/ChartModule.h"
#include "views/Results.h"
#include "views/SettingsPage.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Searches the process's own memory map for the library's file name, so a copy brought in
// indirectly through another library counts too.
bool qtChartsLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    // A map that can't be opened counts as loaded. The EXPECT_FALSE checks then fail instead of
    // passing without having looked.
    return !maps.open(QIODevice::ReadOnly) || maps.readAll().contains("libQt6Charts");
}

class MissingChartModule : public HomeFixture
{
protected:
    void SetUp() override
    {
        HomeFixture::SetUp();
        // The folder is set before launch(), so every step of the test runs with a search folder
        // that exists but holds no module.
        ChartModule::setSearchFolders({empty.path()});
    }
    void TearDown() override
    {
        HomeFixture::TearDown();
        // The setting is made through the class, not an object, so it would outlast this fixture.
        // The temporary folder is deleted along with the fixture.
        ChartModule::setSearchFolders({});
    }
    QTemporaryDir empty;
};

TEST_F(MissingChartModule, TheChartShowsItsTitleAloneAndNothingLoadsQtCharts)
{
    storeChoiceAndSections(QStringLiteral("AQA"), {QStringLiteral("Rivers"), QStringLiteral("Coasts")});
    // One attempt is stored, so the empty points further down come from the missing module and not
    // from an empty history.
    files().saveData(
        {QVariant(QVariantList{QVariantMap{{QStringLiteral("Attempt"), 1}, {QStringLiteral("Score"), 70}}})},
        Results::historyKey(QStringLiteral("Rivers")));
    launch();
    settle();
    EXPECT_FALSE(qtChartsLoaded()) << "at start-up";

    click(home()->chartButton());
    SettingsPage *menu = waitForView<SettingsPage>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(qtChartsLoaded()) << "in the chart menu";
    const int row = int(menu->rowTitles().indexOf(QStringLiteral("Rivers")));
    // indexOf gives -1 for an absent section; stopping here keeps that from being used as a
    // button's row.
    ASSERT_GE(row, 0);
    click(menu->viewButton(row));
    Chart *chart = waitForView<Chart>();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->chartView(), nullptr);
    EXPECT_TRUE(chart->points().isEmpty());
    EXPECT_TRUE(chart->categories().isEmpty());
    EXPECT_EQ(chart->titleText(), QStringLiteral("Rivers (AQA)."));
    auto *share = chart->findChild<QAbstractButton *>(QStringLiteral("shareButton"));
    ASSERT_NE(share, nullptr);
    EXPECT_TRUE(share->isVisible());
    EXPECT_FALSE(qtChartsLoaded());
    testsupport::saveShot(app->grab().toImage(), QStringLiteral("chart-without-module-portrait"));

    // The screen still goes back.
    chart->backClicked();
    EXPECT_NE(waitForView<SettingsPage>(), nullptr);
}

} // namespace
