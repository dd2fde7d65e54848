// The application without its paper-view module: a start-up and the past-papers tab load no web
// engine, and a paper that cannot open for want of the module fails as a paper that cannot load.
#include "../home/HomeFixture.h"

#include "components/SectionList.h"
#include "platform/navigator/TabbedApplication.h"
#include "views/BoardsMenu.h"

#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>

namespace {

// A loaded library appears by its path in the memory map that Linux keeps for the process. If the
// map cannot be read the answer is true, so the callers' EXPECT_FALSE fails instead of passing
// unproven.
bool webEngineLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return !maps.open(QIODevice::ReadOnly) || maps.readAll().contains("libQt6WebEngine");
}

class MissingModule : public HomeFixture
{
protected:
    void SetUp() override
    {
        HomeFixture::SetUp();
        // The folder is a new temporary one with nothing in it, so the search finds no module. It
        // must be set before a test launches the application and taps a paper.
        PaperViewModule::setSearchFolders({empty.path()});
    }
    void TearDown() override
    {
        HomeFixture::TearDown();
        PaperViewModule::setSearchFolders({});
    }
    BoardsMenu *menu() const
    {
        // Null until the application runs and its second tab shows the menu, so the waits below
        // can poll it from the start.
        return app ? qobject_cast<BoardsMenu *>(app->navigator(1)->activeView()) : nullptr;
    }
    bool connectionErrorShown() const
    {
        const platform::DialogRequest *d = dialogs->openDialog(HTTPService::CONNECTION_ERROR_DIALOG);
        return d && d->title == HTTPService::CONNECTION_ERROR_TITLE &&
               d->message == HTTPService::CONNECTION_ERROR_MESSAGE;
    }
    QTemporaryDir empty;
};

TEST_F(MissingModule, StartUpAndThePapersTabLoadNoWebEngine)
{
    launch();
    app->setSelectedIndex(1);
    ASSERT_TRUE(
        testsupport::waitFor([&] { return menu() && menu()->papersList()->model()->rowCount() > 0; }));
    EXPECT_FALSE(webEngineLoaded());
}

TEST_F(MissingModule, APaperFailsWithTheConnectionErrorAndTheNextTapTriesAgain)
{
    launch();
    app->setSelectedIndex(1);
    // Row 0 is a year's header and row 1 its first paper, so more than one row is needed before
    // row 1 can be opened.
    ASSERT_TRUE(
        testsupport::waitFor([&] { return menu() && menu()->papersList()->model()->rowCount() > 1; }));
    BoardsMenu *m = menu();
    // The second round shows that a failed attempt leaves nothing behind. The dialog is closed at
    // the end of each round, or the second check would find the first round's dialog.
    for (int attempt = 0; attempt < 2; ++attempt) {
        m->openPaper(1);
        EXPECT_TRUE(connectionErrorShown());
        EXPECT_FALSE(m->paperShown());
        EXPECT_FALSE(m->busyIndicator()->isVisible());
        EXPECT_TRUE(m->boardBar()->isVisible());
        EXPECT_FALSE(m->backKeyPressed());
        ASSERT_TRUE(dialogs->close(HTTPService::CONNECTION_ERROR_DIALOG, 0));
    }
    EXPECT_FALSE(webEngineLoaded());
}

} // namespace
