// The past-papers list: which board opens, the stored lists and their freshness, the arrival of
// papers from the server, and the return-by-pop rule.
#include "PapersFixture.h"

#include "events/GotPapersEvent.h"
#include "platform/storage/PrivateStorage.h"
#include "views/Login.h"

#include <QDateTime>

namespace {

// The server's rows, newest last, come out newest first (the loader walks them from the end).
const QStringList aqaRows = {"# 2015",
                             "Unit 1 Physical Geography (Higher)",
                             "# 2014",
                             "Unit 2 Human Geography (Higher)",
                             "Unit 1 Physical Geography (Higher)",
                             "# 2013",
                             "Unit 2 Human Geography (Foundation)",
                             "Unit 1 Physical Geography (Foundation)"};
// A row that starts with "# " is a year header and the rows under it are that year's papers;
// headers count as rows when a test taps or counts them.
const QStringList edexcelRows = {"# 2014",
                                 "Unit 2 People and the Planet",
                                 "# 2013",
                                 "Unit 2 People and the Planet",
                                 "Unit 1 Dynamic Planet",
                                 "# 2012",
                                 "Unit 1 Dynamic Planet"};
const QStringList ocrRows = {"# 2015", "Key Geographical Themes", "# 2014", "Key Geographical Themes",
                             "Sustainable Decision Making"};

// A stored collection of one year and one paper, as an earlier run left it.
CollectionOfBoardPapers cachedCollection(const QString &board)
{
    // Neither this title nor the year 2010 is in the server's lists, so the rows alone tell
    // whether a test sees the stored list or a fetched one.
    Paper p;
    p.setTitle(QStringLiteral("Cached paper"));
    p.setUrl(QStringLiteral("http://127.0.0.1:1/cached.pdf"));
    Year y;
    y.setTheDate(QStringLiteral("2010"));
    y.addPaper(p);
    CollectionOfBoardPapers c;
    c.setBoard(board);
    c.setPapers({y});
    return c;
}

struct BoardRow {
    const char *name;
    const char *choice;
    // Position of the board in the bar, which is also its index in BOARDS and so leads to the
    // names of its stored files.
    int entry;
    const char *word; // the board word of the papers call
    QStringList rows;
};

class OpeningBoard : public PapersFixture, public ::testing::WithParamInterface<BoardRow>
{
};

TEST_P(OpeningBoard, ShowsTheChosenBoardFetchedAndStored)
{
    const BoardRow &row = GetParam();
    // The choice has to be on disk before the tab opens. With an empty choice no options file is
    // written, and the first board is expected.
    if (!QByteArray(row.choice).isEmpty())
        files().saveData({QString::fromLatin1(row.choice), QString(), QString()},
                         PellitonHomeView::OPTIONS_UPDATE_FILENAME);
    BoardsMenu *m = openPapersTab();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->boardBar()->selectedIndex(), row.entry);
    EXPECT_EQ(m->boardBar()->dataProvider(), BoardsMenu::BOARDS);
    // One call and no more: opening the tab must not fetch the other boards. The assertion also
    // guards the access to the first call below.
    ASSERT_EQ(paperCalls().size(), 1);
    EXPECT_EQ(paperCalls().first().args, QVariantList{QString::fromLatin1(row.word)});
    // The answer arrives through the event loop, so the rows are waited for; the checks of the
    // stored files depend on that arrival.
    ASSERT_TRUE(testsupport::waitFor([&] { return shownRows() == row.rows; }))
        << shownRows().join('|').toStdString();

    // What arrived is stored as one typed collection and a download date.
    const QString board = BoardsMenu::BOARDS.at(row.entry);
    const QVariantList stored = files().readData(board + QStringLiteral("Papers"));
    ASSERT_EQ(stored.size(), 1);
    // The exact type is checked before the value is taken, since value() gives a
    // default-constructed collection for a type it cannot convert.
    ASSERT_EQ(stored.first().metaType(), QMetaType::fromType<CollectionOfBoardPapers>());
    EXPECT_EQ(BoardsMenu::rowsOf(stored.first().value<CollectionOfBoardPapers>()).size(), row.rows.size());
    const QVariantList date = files().readData(board + QStringLiteral("PapersDate"));
    ASSERT_EQ(date.size(), 1);
    // The stored date is the moment of the download, so it can only be compared with the present
    // within a margin, here 60 seconds either way.
    EXPECT_LE(std::abs(date.first().toDateTime().secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_TRUE(dialogs->openDialog(HTTPService::CONNECTION_ERROR_DIALOG) == nullptr);
    EXPECT_FALSE(m->busyIndicator()->isVisible());
    EXPECT_FALSE(m->closeButton()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Papers, OpeningBoard,
                         ::testing::Values(BoardRow{"noChoice", "", 0, "aqa", aqaRows},
                                           BoardRow{"edexcel", "Edexcel", 1, "edexcel", edexcelRows},
                                           BoardRow{"ocr", "OCR", 2, "ocr", ocrRows}),
                         RowName());

// The position of the download date relative to the server's last update; None means that no date
// file is written.
enum class Stored { None, Earlier, Equal, Later };

struct FreshnessRow {
    const char *name;
    Stored dateFile;     // the download date against the server's last update
    bool lastUpdateFile; // whether the last-update file exists
    bool fetched;
};

class Freshness : public PapersFixture, public ::testing::WithParamInterface<FreshnessRow>
{
};

TEST_P(Freshness, CachedListShownUnlessStale)
{
    const FreshnessRow &row = GetParam();
    const QDateTime lastUpdate(QDate(2024, 9, 2), QTime(8, 30));
    // The callback writes the files that the tab is to find when it opens; writing them after the
    // call would be too late for the decision under test.
    BoardsMenu *m = openPapersTab(QSize(320, 480), [&] {
        files().saveData({QVariant::fromValue(cachedCollection(QStringLiteral("AQA")))},
                         QStringLiteral("AQAPapers"));
        if (row.dateFile != Stored::None) {
            // One millisecond is the smallest step QDateTime holds, so these rows pin the
            // comparison to strictly earlier: −1 fetches, 0 and 1 do not.
            const qint64 shift = row.dateFile == Stored::Earlier ? -1 : row.dateFile == Stored::Later ? 1 : 0;
            files().saveData({lastUpdate.addMSecs(shift)}, QStringLiteral("AQAPapersDate"));
        }
        if (row.lastUpdateFile)
            files().saveData({lastUpdate}, PellitonHomeView::DATABASE_LASTUPDATE_FILENAME);
    });
    ASSERT_TRUE(m);
    EXPECT_EQ(paperCalls().size(), row.fetched ? 1 : 0);
    // A stale list is replaced after a wait, whereas a fresh one has to be there at once, without
    // one.
    if (row.fetched)
        EXPECT_TRUE(testsupport::waitFor([&] { return shownRows() == aqaRows; }));
    else
        EXPECT_EQ(shownRows(), (QStringList{"# 2010", "Cached paper"}));
}

// A stored list is fetched again only when both dates exist and the download is the earlier one.
// If either file is absent there is nothing to compare, and the stored list is shown.
INSTANTIATE_TEST_SUITE_P(Papers, Freshness,
                         ::testing::Values(FreshnessRow{"noDateFile", Stored::None, true, false},
                                           FreshnessRow{"earlierThanLastUpdate", Stored::Earlier, true, true},
                                           FreshnessRow{"equalDates", Stored::Equal, true, false},
                                           FreshnessRow{"laterThanLastUpdate", Stored::Later, true, false},
                                           FreshnessRow{"noLastUpdateFile", Stored::Earlier, false, false}),
                         RowName());

struct DamagedRow {
    const char *name;
    std::function<void(PapersFixture *, DataPersistence &)> store;
};

class DamagedCache : public PapersFixture, public ::testing::WithParamInterface<DamagedRow>
{
};

TEST_P(DamagedCache, ReadsAsNoCollectionAndIsFetchedAgain)
{
    BoardsMenu *m = openPapersTab(QSize(320, 480), [&] { GetParam().store(this, files()); });
    ASSERT_TRUE(m);
    // No date file is written in these cases, and a readable list without a date is not fetched,
    // so the call can only come from the collection itself being unusable.
    EXPECT_EQ(paperCalls().size(), 1);
    EXPECT_TRUE(testsupport::waitFor([&] { return shownRows() == aqaRows; }));
}

INSTANTIATE_TEST_SUITE_P(
    Papers, DamagedCache,
    ::testing::Values(DamagedRow{"notAmf",
                                 [](PapersFixture *, DataPersistence &) {
                                     // Written past the persistence class on purpose, since
                                     // saveData would produce a well-formed file. The other two
                                     // cases are well formed but hold a wrong type or nothing.
                                     QFile f(
                                         platform::PrivateStorage::pathForKey(QStringLiteral("AQAPapers")));
                                     ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                                     f.write("\x0a\x0b\x01garbage that is not a stored object");
                                 }},
                      DamagedRow{"foreignElement",
                                 [](PapersFixture *, DataPersistence &files) {
                                     files.saveData({QStringLiteral("a text, not a collection")},
                                                    QStringLiteral("AQAPapers"));
                                 }},
                      DamagedRow{"emptyList",
                                 [](PapersFixture *, DataPersistence &files) {
                                     files.saveData({}, QStringLiteral("AQAPapers"));
                                 }}),
    RowName());

TEST_F(PapersFixture, APickedBoardShowsItsListAndTheSameEntryAgainChangesNothing)
{
    BoardsMenu *m = openPapersTab();
    ASSERT_TRUE(m);
    // The first list must have arrived before another board is picked, so that it is stored and
    // its call is counted.
    ASSERT_TRUE(testsupport::waitFor([&] { return shownRows() == aqaRows; }));
    click(m->boardBar()->buttons().at(2));
    EXPECT_EQ(m->boardBar()->selectedIndex(), 2);
    settle();
    EXPECT_TRUE(testsupport::waitFor([&] { return shownRows() == ocrRows; }));
    // Now stored and fresh: a second visit reads the file.
    click(m->boardBar()->buttons().at(0));
    click(m->boardBar()->buttons().at(2));
    click(m->boardBar()->buttons().at(2));
    settle();
    // One call on opening and one for the first visit to the third board; the return to the first
    // board, the second visit and the repeated click add none.
    EXPECT_EQ(paperCalls().size(), 2);
    EXPECT_EQ(shownRows(), ocrRows);
    // Picking a board changes only this screen: the chosen options stay.
    EXPECT_EQ(Constants::BOARD_CHOICE, QString());
}

TEST_F(PapersFixture, EachArrivingListReplacesTheRowsWhicheverBoardIsSelected)
{
    BoardsMenu *m = openPapersTab(QSize(320, 480), [&] {
        files().saveData({QVariant::fromValue(cachedCollection(QStringLiteral("AQA")))},
                         QStringLiteral("AQAPapers"));
    });
    ASSERT_TRUE(m);
    // What the list shows at each arrival, seen by a listener registered after the screen's.
    QStringList seen;
    // Listening on the same service as the screen records each intermediate state, which a check
    // after the last arrival would miss.
    controller()->httpService()->addEventListener(
        GotPapersEvent::GOT_PAPERS, m, [&](const platform::Event &e) {
            // Index 1 is the first paper under the first year header; value() gives an empty
            // string when the list is shorter.
            seen << static_cast<const GotPapersEvent &>(e).theBoard + QLatin1Char(':') + shownRows().value(1);
        });
    // Both boards are picked without waiting in between, so the first answer arrives when the bar
    // already stands on the other board, and its rows are still shown.
    click(m->boardBar()->buttons().at(1));
    click(m->boardBar()->buttons().at(2));
    ASSERT_TRUE(testsupport::waitFor([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (QStringList{"Edexcel:Unit 2 People and the Planet", "OCR:Key Geographical Themes"}));
    EXPECT_EQ(shownRows(), ocrRows);

    // A list that arrives after the user has gone on to a stored board still replaces the rows;
    // the bar keeps the user's pick.
    files().saveData({}, QStringLiteral("EdexcelPapers"));
    // The emptied file reads as no collection, so this click calls the server again. The next
    // click shows the stored list at once, which is checked before the answer is waited for.
    click(m->boardBar()->buttons().at(1));
    click(m->boardBar()->buttons().at(0));
    EXPECT_EQ(shownRows(), (QStringList{"# 2010", "Cached paper"}));
    ASSERT_TRUE(testsupport::waitFor([&] { return seen.size() == 3; }));
    EXPECT_EQ(shownRows(), edexcelRows);
    EXPECT_EQ(m->boardBar()->selectedIndex(), 0);
}

TEST_F(PapersFixture, AFailedPapersCallLeavesTheListAsItWas)
{
    BoardsMenu *m = openPapersTab();
    ASSERT_TRUE(m);
    ASSERT_TRUE(testsupport::waitFor([&] { return shownRows() == aqaRows; }));
    // The fault is set only after the first list has arrived, so that there are rows for the
    // failed call to leave alone.
    server.setFault(QStringLiteral("getPapers"), standin::Fault::Http500);
    click(m->boardBar()->buttons().at(1));
    settle();
    EXPECT_TRUE(testsupport::waitFor([&] { return connectionErrorShown(); }));
    EXPECT_EQ(shownRows(), aqaRows);
    // Nothing is stored for a failed call, so a later pick of this board finds no collection and
    // will fetch it.
    EXPECT_TRUE(files().readData(QStringLiteral("EdexcelPapers")).isEmpty());
}

TEST_F(PapersFixture, ATapOnAYearHeaderOrEmptySpaceOpensNothing)
{
    BoardsMenu *m = openPapersTab();
    ASSERT_TRUE(m);
    ASSERT_TRUE(testsupport::waitFor([&] { return shownRows() == aqaRows; }));
    // Row 0 is a year header, as each list starts with its newest year.
    tapRow(0);
    SectionList *list = m->papersList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(list->width() / 2, list->viewport()->height() - 3));
    // Calls the method directly with indexes that taps may not produce: −1, which Qt uses for no
    // row, and 99, which lies beyond the 8 rows.
    m->openPaper(-1);
    m->openPaper(99);
    // Lets queued events run, so that a view opened with a delay would be there for the checks
    // that follow.
    QCoreApplication::processEvents();
    EXPECT_EQ(m->paperView(), nullptr);
    EXPECT_FALSE(m->busyIndicator()->isVisible());
    EXPECT_TRUE(app->findChildren<QWebEngineView *>().isEmpty());
}

TEST_F(PapersFixture, ARecreationByAReturnGoesBackToTheFirstTab)
{
    BoardsMenu *m = openPapersTab();
    ASSERT_TRUE(m);
    settle();
    // Counted after settling, so that a call from the first opening is not mistaken for one made
    // by the return.
    const qsizetype callsBefore = paperCalls().size();
    platform::ViewNavigator *papers = app->navigator(1);
    papers->pushView<Login>(controller());
    // The menu is destroyed once the pushed view covers it, so the pointer m must not be used from
    // here on; the later lines ask menu() for the new one.
    ASSERT_TRUE(testsupport::waitFor([&] { return !menu() && !papers->isTransitioning(); }));
    papers->popView();
    // The pop builds a new menu, and that creation by a return, not a tap on the tab, is what
    // sends the app to the first tab.
    ASSERT_TRUE(testsupport::waitFor([&] { return menu() && !papers->isTransitioning(); }));
    EXPECT_TRUE(testsupport::waitFor([&] { return app->selectedIndex() == 0; }));
    // Such a view does not list or fetch anything.
    EXPECT_EQ(paperCalls().size(), callsBefore);
    EXPECT_EQ(menu()->papersList()->model()->rowCount(), 0);
}

} // namespace
