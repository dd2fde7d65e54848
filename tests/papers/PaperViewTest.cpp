// Papers in the real web engine, offscreen: the view over everything below the action bar, the
// close button, the load errors, turning the window, and what the view refuses.
#include "PapersFixture.h"

#include <QSignalSpy>
#include <QTabBar>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <unistd.h>

namespace {

// `size` is the window at launch and `turned` the one it is resized to while the paper is open.
struct Orientation {
    const char *name;
    QSize size;
    QSize turned;
};

struct OpenRow {
    const char *name;
    const char *runtime; // "IOS ..." for Apple; anything else is Google Play
    Orientation orientation;
};

// The fixture is already a GoogleTest fixture, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class OpenPaper : public PapersFixture, public ::testing::WithParamInterface<OpenRow>
{
};

TEST_P(OpenPaper, CoversTheStageBelowTheActionBarUntilClosed)
{
    const OpenRow &row = GetParam();
    const QString suffix = QString::fromLatin1(row.name);
    // This must be set before openPapersTab: the launch resets the constants, and the fixture then
    // copies `runtime` into them.
    runtime = QString::fromLatin1(row.runtime);
    // With options stored the home shows its sections page and the tab bar.
    files().saveData({QStringLiteral("AQA"), QString(), QString()},
                     PellitonHomeView::OPTIONS_UPDATE_FILENAME);
    BoardsMenu *m = openPapersTab(row.orientation.size);
    ASSERT_TRUE(m);
    // rowOf gives -1 for a paper that is not listed, and row 0 is a year's header, so a paper's
    // row is above 0.
    ASSERT_TRUE(testsupport::waitFor([&] { return rowOf(QStringLiteral("aqa-2014-unit1-h.pdf")) > 0; }));
    // Until a paper is tapped, the web engine has not been started.
    EXPECT_TRUE(app->findChildren<QWebEngineView *>().isEmpty());
    EXPECT_TRUE(app->findChildren<QWebEngineProfile *>().isEmpty());
    testsupport::saveShot(shot(), QStringLiteral("papers-list-") + suffix, QStringLiteral("papers"));

    tapRow(rowOf(QStringLiteral("aqa-2014-unit1-h.pdf")));
    // The view exists as soon as the row is tapped but stays hidden, with the list's bar in place
    // and the busy indicator on, until the load has ended.
    ASSERT_TRUE(m->paperView());
    EXPECT_TRUE(m->busyIndicator()->isVisible());
    EXPECT_FALSE(m->paperView()->isVisible());
    EXPECT_TRUE(m->boardBar()->isVisible());
    QSignalSpy loaded(m->paperView(), &QWebEngineView::loadFinished);
    ASSERT_TRUE(testsupport::waitFor([&] { return m->paperShown(); }, 30000));
    // One signal, with true as its argument, means that the paper loaded at the first try and that
    // showing the view did not load it again.
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_TRUE(loaded.first().first().toBool());

    const QString paper = server.rootUrl() + QStringLiteral("/papers/aqa-2014-unit1-h.pdf");
    const QString expected = QString::fromLatin1(row.runtime).startsWith(QLatin1String("IOS"))
                                 ? paper + QStringLiteral("#toolbar=0&navpanes=0")
                                 : server.rootUrl() + QStringLiteral("/viewer?url=") + paper +
                                       QStringLiteral("#toolbar=0&navpanes=0");
    EXPECT_EQ(m->paperView()->url().toString(), expected);
    const QSize size = row.orientation.size;
    // The view is a child of the application window and not of the menu, which is what lets it
    // cover the tab bar.
    EXPECT_EQ(m->paperView()->parentWidget(), app.get());
    // The action bar takes the top 48 pixels: a window of 320 x 480 leaves the view 320 x 432,
    // starting at y = 48.
    EXPECT_EQ(m->paperView()->geometry(), QRect(0, 48, size.width(), size.height() - 48));
    EXPECT_TRUE(m->paperView()->isVisible());
    EXPECT_FALSE(m->busyIndicator()->isVisible());
    EXPECT_TRUE(m->closeButton()->isVisible());
    EXPECT_FALSE(m->boardBar()->isVisible());
    // The paper lies over the list and the tab bar.
    EXPECT_EQ(app->childAt(QPoint(size.width() / 2, size.height() - 5))->window(), app.get());
    // The point lies 5 pixels above the window's bottom edge. The widget found there is one inside
    // the web view, so the check asks for an ancestor and not for the view itself.
    EXPECT_TRUE(m->paperView()->isAncestorOf(app->childAt(QPoint(size.width() / 2, size.height() - 5))));
    ASSERT_TRUE(waitForPaperDrawn());
    testsupport::saveShot(shot(), QStringLiteral("papers-open-") + suffix, QStringLiteral("papers"));

    // Turning the window gives the view the new stage below the action bar.
    const QSize turned = row.orientation.turned;
    app->resize(turned);
    // The geometry is checked straight after the stage has its new size, so the view must have
    // followed by then. A turn from 320 x 480 to 480 x 320 gives it 480 x 272.
    ASSERT_TRUE(testsupport::waitFor([&] { return platform::Stage::instance()->size() == turned; }));
    EXPECT_EQ(m->paperView()->geometry(), QRect(0, 48, turned.width(), turned.height() - 48));
    ASSERT_TRUE(waitForPaperDrawn());
    testsupport::saveShot(shot(), QStringLiteral("papers-open-turned-") + suffix, QStringLiteral("papers"));

    click(m->closeButton());
    // The menu lets go of the view at once, while the widget itself is deleted later;
    // noWebViewLeft below waits for that.
    EXPECT_EQ(m->paperView(), nullptr);
    EXPECT_FALSE(m->paperShown());
    EXPECT_FALSE(m->closeButton()->isVisible());
    EXPECT_TRUE(m->boardBar()->isVisible());
    EXPECT_TRUE(noWebViewLeft());
    // Closing a paper by hand must not count as a load that failed.
    EXPECT_EQ(dialogs->openDialog(HTTPService::CONNECTION_ERROR_DIALOG), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Papers, OpenPaper,
    ::testing::Values(OpenRow{"applePortrait", "IOS 9.3", {"p", {320, 480}, {480, 320}}},
                      OpenRow{"googlePlayLandscape", "Android", {"l", {480, 320}, {320, 480}}},
                      OpenRow{"googlePlayTablet", "Android", {"t", {768, 1024}, {1024, 768}}}),
    RowName());

struct FailRow {
    const char *name;
    std::function<void(standin::StandinServer &)> prepare;
    // The paper's address; "ROOT" stands for the stand-in's root.
    const char *address;
    bool reachesServer;
};

class FailingPaper : public PapersFixture, public ::testing::WithParamInterface<FailRow>
{
};

TEST_P(FailingPaper, ClosesAndShowsTheConnectionError)
{
    const FailRow &row = GetParam();
    runtime = QStringLiteral("IOS 9.3");
    BoardsMenu *m = openPapersTab();
    ASSERT_TRUE(m);
    // The real list must have arrived first, or its late answer could replace the single row set
    // below.
    ASSERT_TRUE(testsupport::waitFor([&] { return rowOf(QStringLiteral("aqa-2013-unit1-f.pdf")) > 0; }));
    // The list holds one paper, at the address under test.
    QString address = QString::fromLatin1(row.address);
    // The placeholder can stand anywhere in the address: the javascript row has it inside its
    // script.
    address.replace(QStringLiteral("ROOT"), server.rootUrl());
    Paper p;
    p.setTitle(QStringLiteral("Under test"));
    p.setUrl(address);
    Year y;
    y.setTheDate(QStringLiteral("2013"));
    y.addPaper(p);
    auto collection = std::make_shared<CollectionOfBoardPapers>();
    collection->setPapers({y});
    // The rows go straight into the list, past the menu's own loading: row 0 is the header "2013"
    // and row 1 the paper to tap.
    m->papersList()->setDataProvider(BoardsMenu::rowsOf(*collection));
    if (row.prepare)
        row.prepare(server);
    // Cleared last before the tap, so that the requests counted below come from the tap and not
    // from the launch.
    server.clearRequests();

    tapRow(1);
    // Refused addresses and failed loads end in the same dialog and the same state of the screen;
    // the requests alone tell them apart.
    EXPECT_TRUE(testsupport::waitFor([&] { return connectionErrorShown(); }, 30000));
    EXPECT_EQ(m->paperView(), nullptr);
    EXPECT_FALSE(m->paperShown());
    EXPECT_FALSE(m->busyIndicator()->isVisible());
    EXPECT_TRUE(m->boardBar()->isVisible());
    EXPECT_FALSE(m->closeButton()->isVisible());
    EXPECT_TRUE(noWebViewLeft());
    EXPECT_EQ(!server.requestsOfKind(QStringLiteral("file")).isEmpty(), row.reachesServer);
    // Closing the dialog does nothing further; the next tap tries again.
    ASSERT_TRUE(dialogs->close(HTTPService::CONNECTION_ERROR_DIALOG, 0));
    EXPECT_EQ(m->paperView(), nullptr);
}

// "notFound" reaches the server and still fails, so an answer alone is not a loaded paper. The
// javascript row would fetch a real paper if its script ran, so the empty request list shows that
// it did not.
INSTANTIATE_TEST_SUITE_P(
    Papers, FailingPaper,
    ::testing::Values(
        FailRow{"standinDrops",
                [](standin::StandinServer &s) { s.setFault(QStringLiteral("papers"), standin::Fault::Drop); },
                "ROOT/papers/aqa-2013-unit1-f.pdf", true},
        FailRow{"notFound", {}, "ROOT/papers/no-such-paper.pdf", true},
        FailRow{"fileScheme", {}, "file:///etc/hostname", false},
        FailRow{"javascriptScheme", {}, "javascript:location='ROOT/papers/aqa-2013-unit1-f.pdf'", false},
        FailRow{"dataScheme", {}, "data:application/pdf;base64,JVBERi0xLjQK", false}),
    RowName());

TEST_F(PapersFixture, AFurtherTapWhileLoadingReplacesTheLoadingView)
{
    runtime = QStringLiteral("IOS 9.3");
    BoardsMenu *m = openPapersTab();
    ASSERT_TRUE(m);
    ASSERT_TRUE(testsupport::waitFor([&] { return rowOf(QStringLiteral("aqa-2015-unit1-h.pdf")) > 0; }));
    // The delay keeps the first paper loading while the second is tapped. It is cleared before
    // that tap, so the second paper is answered without it.
    server.setFault(QStringLiteral("papers"), standin::Fault::Delay, 3000);
    tapRow(rowOf(QStringLiteral("aqa-2013-unit1-f.pdf")));
    // QPointer turns null when its object is destroyed, so the old view's end can be watched
    // without touching a dead pointer.
    QPointer<PaperWebView> first = m->paperView();
    ASSERT_TRUE(first);
    server.clearFaults();
    tapRow(rowOf(QStringLiteral("aqa-2015-unit1-h.pdf")));
    ASSERT_TRUE(m->paperView());
    EXPECT_NE(m->paperView(), first.data());
    ASSERT_TRUE(testsupport::waitFor([&] { return m->paperShown(); }, 30000));
    EXPECT_TRUE(m->paperView()->url().toString().contains(QLatin1String("aqa-2015-unit1-h.pdf")));
    // The old view goes by a deferred delete, which event processing inside a test can leave
    // waiting, so these events are sent by hand on each try.
    EXPECT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return first.isNull();
    }));
    EXPECT_EQ(app->findChildren<QWebEngineView *>().size(), 1);
}

TEST_F(PapersFixture, ThePaperViewGoesNowhereButTheWebAndOpensNoWindows)
{
    runtime = QStringLiteral("IOS 9.3");
    BoardsMenu *m = openPapersTab();
    ASSERT_TRUE(m);
    ASSERT_TRUE(testsupport::waitFor([&] { return rowOf(QStringLiteral("aqa-2013-unit1-f.pdf")) > 0; }));
    tapRow(rowOf(QStringLiteral("aqa-2013-unit1-f.pdf")));
    ASSERT_TRUE(testsupport::waitFor([&] { return m->paperShown(); }, 30000));
    const QUrl shown = m->paperView()->url();
    QWebEnginePage *page = m->paperView()->page();
    EXPECT_FALSE(page->settings()->testAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls));
    EXPECT_FALSE(page->settings()->testAttribute(QWebEngineSettings::JavascriptCanOpenWindows));
    // An off-the-record profile keeps its cookies and cache in memory and writes none to disk.
    EXPECT_TRUE(page->profile()->isOffTheRecord());

    for (const char *away : {"file:///etc/hostname", "data:text/html,<p>x</p>"}) {
        // Setting the address on the page goes round the check made when a row is tapped, so this
        // tries the page's own refusal.
        page->setUrl(QUrl(QString::fromLatin1(away)));
        // A refusal shows as nothing having changed, which gives no condition to wait for; the
        // fixed wait gives a wrong navigation time to happen.
        QTest::qWait(300);
        EXPECT_EQ(page->url(), shown) << away;
    }
    EXPECT_TRUE(m->paperShown());
    EXPECT_EQ(app->findChildren<QWebEngineView *>().size(), 1);

    // A download is cancelled at once.
    QSignalSpy downloads(page->profile(), &QWebEngineProfile::downloadRequested);
    page->download(QUrl(server.rootUrl() + QStringLiteral("/papers/aqa-2013-unit1-f.pdf")));
    ASSERT_TRUE(testsupport::waitFor([&] { return downloads.size() == 1; }));
    auto *download = downloads.first().first().value<QWebEngineDownloadRequest *>();
    ASSERT_TRUE(download);
    EXPECT_EQ(download->state(), QWebEngineDownloadRequest::DownloadCancelled);
}

TEST_F(PapersFixture, AsRootWithTheSandboxOnTheScreenSaysWhyInsteadOfStartingTheEngine)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the root user meets this";
    BoardsMenu *m = openPapersTab();
    ASSERT_TRUE(m);
    ASSERT_TRUE(testsupport::waitFor([&] { return rowOf(QStringLiteral("aqa-2013-unit1-f.pdf")) > 0; }));
    const QByteArray kept = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    // Without this variable the engine's sandbox is on, and Chromium does not start as root with
    // it.
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    EXPECT_TRUE(BoardsMenu::paperViewBlockedAsRoot());
    tapRow(rowOf(QStringLiteral("aqa-2013-unit1-f.pdf")));
    // Put back before the ASSERT below, which would leave the test early and pass the changed
    // environment on to later tests.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", kept);
    const platform::DialogRequest *notice = dialogs->openDialog(BoardsMenu::ROOT_NOTICE_DIALOG);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title, QStringLiteral("Papers cannot be shown"));
    EXPECT_TRUE(notice->message.contains(QLatin1String("QTWEBENGINE_DISABLE_SANDBOX=1")));
    EXPECT_EQ(m->paperView(), nullptr);
    EXPECT_FALSE(m->busyIndicator()->isVisible());
    // The answer was true before the variable came back and is false now, so it is worked out from
    // the environment at each call and not remembered.
    EXPECT_FALSE(BoardsMenu::paperViewBlockedAsRoot());
}

TEST_F(PapersFixture, ThePaperShowsOnlyWithItsTabAndTheBackKeyClosesIt)
{
    runtime = QStringLiteral("IOS 9.3");
    BoardsMenu *m = openPapersTab();
    ASSERT_TRUE(m);
    ASSERT_TRUE(testsupport::waitFor([&] { return rowOf(QStringLiteral("aqa-2013-unit1-f.pdf")) > 0; }));
    tapRow(rowOf(QStringLiteral("aqa-2013-unit1-f.pdf")));
    ASSERT_TRUE(testsupport::waitFor([&] { return m->paperShown(); }, 30000));
    app->setSelectedIndex(0);
    // The view's parent is the application window, so hiding the tab's page would not hide it; the
    // change of tab has to do so. The paper stays open and returns with its tab.
    EXPECT_FALSE(m->paperView()->isVisible());
    app->setSelectedIndex(1);
    EXPECT_TRUE(m->paperView()->isVisible());
    // True means that the key was used up, here by closing the paper.
    EXPECT_TRUE(app->backKey());
    EXPECT_EQ(m->paperView(), nullptr);
    EXPECT_TRUE(m->boardBar()->isVisible());
    EXPECT_FALSE(m->closeButton()->isVisible());
    // With no paper the key is the navigator's again, and a single view does nothing with it.
    EXPECT_FALSE(app->backKey());
    EXPECT_EQ(menu(), m);
}

// A paper that finishes loading while the first tab is shown waits hidden for its own tab: the
// first tab keeps its screen and its tab bar, through which the user goes back to the paper, whose
// close button then closes it.
TEST_F(PapersFixture, APaperThatLoadsWhileTheFirstTabIsShownWaitsForItsOwnTab)
{
    runtime = QStringLiteral("IOS 9.3");
    storeChoiceAndSections(QStringLiteral("AQA"), {QStringLiteral("Rivers"), QStringLiteral("Coasts")});
    BoardsMenu *m = openPapersTab();
    ASSERT_TRUE(m);
    ASSERT_TRUE(testsupport::waitFor([&] { return rowOf(QStringLiteral("aqa-2013-unit1-f.pdf")) > 0; }));
    // A tap on the tab's place in the window, delivered to whatever lies there.
    const auto tapTab = [&](int index) {
        const QPoint at = app->tabBar()->mapTo(app.get(), app->tabBar()->tabRect(index).center());
        QWidget *target = app->childAt(at);
        ASSERT_TRUE(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(app.get(), at));
    };
    tapTab(0);
    ASSERT_EQ(app->selectedIndex(), 0);
    ASSERT_TRUE(testsupport::waitFor([&] { return home() && home()->sectionsPageShown(); }));
    // The home screen under the middle of the window, its tab bar along the bottom.
    const auto firstTabShown = [&] {
        const QSize size = app->size();
        QWidget *middle = app->childAt(QPoint(size.width() / 2, size.height() / 2));
        return middle && home()->isAncestorOf(middle) &&
               app->childAt(QPoint(size.width() / 2, size.height() - 5)) == app->tabBar();
    };
    EXPECT_TRUE(firstTabShown());
    tapTab(1);
    ASSERT_EQ(app->selectedIndex(), 1);

    server.setFault(QStringLiteral("papers"), standin::Fault::Delay, 1500);
    tapRow(rowOf(QStringLiteral("aqa-2013-unit1-f.pdf")));
    ASSERT_TRUE(m->paperView());
    tapTab(0);
    ASSERT_EQ(app->selectedIndex(), 0);
    ASSERT_TRUE(testsupport::waitFor([&] { return m->paperShown(); }, 30000));
    server.clearFaults();
    EXPECT_FALSE(m->paperView()->isVisible());
    EXPECT_TRUE(firstTabShown());
    // The back key stays the first tab's, whose home screen does nothing with it.
    app->backKey();
    EXPECT_EQ(activeView(), home());
    ASSERT_TRUE(m->paperView());
    EXPECT_FALSE(m->paperView()->isVisible());

    tapTab(1);
    ASSERT_EQ(app->selectedIndex(), 1);
    EXPECT_TRUE(m->paperView()->isVisible());
    EXPECT_EQ(m->paperView()->geometry(), BoardsMenu::paperRect());
    EXPECT_TRUE(m->closeButton()->isVisible());
    EXPECT_FALSE(m->boardBar()->isVisible());
    ASSERT_TRUE(waitForPaperDrawn());
    click(m->closeButton());
    EXPECT_EQ(m->paperView(), nullptr);
    EXPECT_FALSE(m->closeButton()->isVisible());
    EXPECT_TRUE(m->boardBar()->isVisible());
    EXPECT_TRUE(noWebViewLeft());

    tapTab(0);
    ASSERT_EQ(app->selectedIndex(), 0);
    EXPECT_TRUE(firstTabShown());
    EXPECT_EQ(app->navigator(0)->length(), 1);
}

} // namespace
