// What the gateway does with replies, fault replies and transport failures.
#include "GatewayFixture.h"

#include "events/GotPapersEvent.h"
#include "model/DataPersistence.h"
#include "views/PellitonHomeView.h"

#include <QDateTime>

namespace {

using standin::Fault;

// The reference belongs to the controller, so it must not be kept beyond the controller's life.
DataPersistence &files(PellitonFatController &c)
{
    return *c.dataPersistence();
}

// One reply has three effects: the controller's data, the categories file with its time stamp
// file, and the event. The listener reads the file during the event, because a check after the
// wait could not tell which came first.
TEST_F(GatewayFixture, SectionsReplyGoesToTheControllerBothFilesAndAnEvent)
{
    Constants::BOARD_CHOICE = QStringLiteral("AQA");
    int populated = 0;
    QVariantList seenAtEvent;
    service->addEventListener(HTTPService::POPULATE_SECTIONS, &screen, [&](const platform::Event &) {
        ++populated;
        seenAtEvent = files(*controller).readData(PellitonHomeView::CATEGORIES_FILENAME);
    });
    // A second of slack on either side keeps the comparison from failing on a stamp that is stored
    // more coarsely than the clock runs.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    service->actuallyMakeSectionsCall();
    ASSERT_TRUE(waitForCalls(1));

    const QVariantList expected = server.sectionRows(QStringLiteral("AQA"));
    // Makes sure there is something to compare; two empty lists would be equal as well.
    ASSERT_EQ(expected.size(), 4);
    EXPECT_EQ(controller->sectionsData(), expected);
    EXPECT_EQ(populated, 1);
    EXPECT_EQ(seenAtEvent, expected); // stored before the announcement
    const QVariantList stamp = files(*controller).readData(PellitonHomeView::CATEGORIES_UPDATE_FILENAME);
    ASSERT_EQ(stamp.size(), 1);
    EXPECT_GE(stamp[0].toDateTime(), before);
    EXPECT_LE(stamp[0].toDateTime(), QDateTime::currentDateTime().addSecs(1));
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

TEST_F(GatewayFixture, EdexcelPapersReplySetsOnlyEdexcelAndAnnouncesIt)
{
    // A marker put in place beforehand. Comparing the pointer afterwards shows that the AQA
    // collection was not even replaced by an equal one.
    auto aqa = std::make_shared<CollectionOfBoardPapers>();
    aqa->setBoard(QStringLiteral("AQA"));
    controller->setAQAPapers(aqa);
    QStringList boards;
    service->addEventListener(GotPapersEvent::GOT_PAPERS, &screen, [&](const platform::Event &e) {
        // Listeners receive the base event type, so the cast checks that the papers event really
        // arrives as its own class. If it does not, the text added instead makes the comparison
        // below fail.
        const auto *papers = dynamic_cast<const GotPapersEvent *>(&e);
        boards << (papers ? papers->theBoard : QStringLiteral("not a GotPapersEvent"));
    });
    service->makeEdexcelPapersCall();
    ASSERT_TRUE(waitForCalls(1));

    EXPECT_EQ(boards, QStringList{QStringLiteral("Edexcel")});
    EXPECT_EQ(controller->AQAPapers(), aqa);
    EXPECT_EQ(controller->OCRPapers(), nullptr);
    ASSERT_NE(controller->EdexcelPapers(), nullptr);
    const CollectionOfBoardPapers &got = *controller->EdexcelPapers();
    EXPECT_EQ(got.board(), QStringLiteral("Edexcel"));
    // Rows 2012, 2013 (unit 1), 2013 (unit 2), 2014: walked from the last row.
    ASSERT_EQ(got.papers().size(), 3);
    EXPECT_EQ(got.papers()[0].theDate(), QStringLiteral("2014"));
    EXPECT_EQ(got.papers()[1].theDate(), QStringLiteral("2013"));
    EXPECT_EQ(got.papers()[2].theDate(), QStringLiteral("2012"));
    // Four rows become three years, as the two 2013 rows share one. The backward walk also holds
    // within a year, so unit 2 comes before unit 1.
    ASSERT_EQ(got.papers()[1].papers().size(), 2);
    EXPECT_EQ(got.papers()[1].papers()[0].title(), QStringLiteral("Unit 2 People and the Planet"));
    EXPECT_EQ(got.papers()[1].papers()[1].title(), QStringLiteral("Unit 1 Dynamic Planet"));
    EXPECT_EQ(got.papers()[1].papers()[1].url(),
              server.rootUrl() + QStringLiteral("/papers/edexcel-2013-unit1.pdf"));
    EXPECT_EQ(got.papers()[1].papers()[1].section(), QStringLiteral("Physical"));
}

// A row is a map from the board code to one text, split at "_*_" into board, year, section, title
// and address. Of the five entries just the first qualifies: the others have too few fields, the
// key of another board, a number for the text, or no map at all.
TEST_F(GatewayFixture, PaperRowsWithoutFiveFieldsAreLeftOut)
{
    server.setReplyOverride(
        QStringLiteral("getPapers"),
        QVariantList{
            QVariantMap{
                {QStringLiteral("ocr"), QStringLiteral("OCR_*_2014_*_Physical_*_Paper A_*_http://x/a.pdf")}},
            QVariantMap{{QStringLiteral("ocr"), QStringLiteral("OCR_*_2015_*_only four")}},
            QVariantMap{{QStringLiteral("aqa"), QStringLiteral("AQA_*_2015_*_S_*_T_*_http://x/b.pdf")}},
            QVariantMap{{QStringLiteral("ocr"), 42}}, QStringLiteral("not a row")});
    service->makeOcrPapersCall();
    ASSERT_TRUE(waitForCalls(1));
    ASSERT_NE(controller->OCRPapers(), nullptr);
    ASSERT_EQ(controller->OCRPapers()->papers().size(), 1);
    EXPECT_EQ(controller->OCRPapers()->papers()[0].theDate(), QStringLiteral("2014"));
}

// An empty list is a valid answer: it gives a collection that has its board but no years. That
// differs from the null pointer a board has before its papers arrive.
TEST_F(GatewayFixture, EmptyPapersReplyGivesACollectionWithoutYears)
{
    server.setReplyOverride(QStringLiteral("getPapers"), QVariantList{});
    service->makeAqaPapersCall();
    ASSERT_TRUE(waitForCalls(1));
    ASSERT_NE(controller->AQAPapers(), nullptr);
    EXPECT_TRUE(controller->AQAPapers()->papers().isEmpty());
    EXPECT_EQ(controller->AQAPapers()->board(), QStringLiteral("AQA"));
}

TEST_F(GatewayFixture, LastUpdateTextIsStoredAsLocalTime)
{
    server.setLastUpdate(QStringLiteral("2015-03-07 14:05:09"));
    service->makeLastUpdateCall();
    ASSERT_TRUE(waitForCalls(1));
    const QVariantList stored = files(*controller).readData(PellitonHomeView::DATABASE_LASTUPDATE_FILENAME);
    ASSERT_EQ(stored.size(), 1);
    // The text carries no time zone and is taken as local time. Comparing milliseconds since the
    // epoch checks the instant, and the two checks after it make sure that the date and the clock
    // time read back as sent.
    const QDateTime expected(QDate(2015, 3, 7), QTime(14, 5, 9), Qt::LocalTime);
    EXPECT_EQ(stored[0].toDateTime().toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
    EXPECT_EQ(stored[0].toDateTime().toLocalTime().date(), QDate(2015, 3, 7));
    EXPECT_EQ(stored[0].toDateTime().toLocalTime().time(), QTime(14, 5, 9));
}

class OddLastUpdate : public GatewayFixture, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(OddLastUpdate, StoresNothingAndShowsNothing)
{
    const QDateTime kept(QDate(2014, 1, 2), QTime(3, 4, 5));
    // An older value is stored first, so that "stores nothing" can be seen: it has to survive the
    // odd reply unchanged.
    files(*controller).saveData({kept}, PellitonHomeView::DATABASE_LASTUPDATE_FILENAME);
    server.setLastUpdate(QString::fromUtf8(GetParam()));
    service->makeLastUpdateCall();
    ASSERT_TRUE(waitForCalls(1));
    const QVariantList stored = files(*controller).readData(PellitonHomeView::DATABASE_LASTUPDATE_FILENAME);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].toDateTime(), kept);
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

// Each text departs from the form "2015-03-07 14:05:09" in one way or another: no time, a T in the
// middle, another order of the date, trailing words. Three have the right shape but impossible
// values: month 13, 30 February and hour 25.
INSTANTIATE_TEST_SUITE_P(Forms, OddLastUpdate,
                         ::testing::Values("", "2015-03-07", "2015-03-07T14:05:09", "07/03/2015 14:05:09",
                                           "2015-13-07 14:05:09", "2015-02-30 10:00:00",
                                           "2015-03-07 25:00:00", "2015-03-07 14:05:09 extra",
                                           "twenty fifteen"));

TEST_F(GatewayFixture, LastUpdateReplyThatIsNotTextStoresNothing)
{
    // A list of numbers in place of the text. Nothing was saved in this test beforehand, so the
    // file must still read as empty.
    server.setReplyOverride(QStringLiteral("getLastUpdate"), QVariantList{1, 2});
    service->makeLastUpdateCall();
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_TRUE(files(*controller).readData(PellitonHomeView::DATABASE_LASTUPDATE_FILENAME).isEmpty());
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

TEST_F(GatewayFixture, QuestionsReplyGoesToTheResponderInstalledAtTheCall)
{
    QVariantList first;
    QVariantList second;
    QObject a;
    QObject b;
    service->setQuestionsResponder(service->makeResponder(&a, [&](const QVariant &r) { first << r; }));
    service->makeQuestionsCall(QStringLiteral("Coasts"));
    // Replaces the responder after the call was made but before its reply can be handled, since
    // events are first processed in the wait below. The reply must still go to the first one, so
    // the call holds on to the responder it started with.
    service->setQuestionsResponder(service->makeResponder(&b, [&](const QVariant &r) { second << r; }));
    ASSERT_TRUE(waitForCalls(1));
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(second.isEmpty());
    EXPECT_EQ(first[0].toList(), server.questions(QStringLiteral("Coasts")));
    EXPECT_EQ(first[0].toList().size(), 10);
}

TEST_F(GatewayFixture, SecondSetUpKeepsTheFirstQuestionsHandler)
{
    QObject other;
    QVariantList otherReplies;
    // SetUp of the fixture has already installed a handler, so this is the second call to setUp.
    // It must not replace the first handler, even though it comes from another screen object.
    service->setUp(&other, [&](const QVariant &r) { otherReplies << r; });
    service->makeQuestionsCall(QStringLiteral("Rivers"));
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_EQ(questionsReplies.size(), 1);
    EXPECT_TRUE(otherReplies.isEmpty());
}

TEST_F(GatewayFixture, LateQuestionsReplyForAGoneScreenTouchesNothing)
{
    auto gone = std::make_unique<QObject>();
    bool ran = false;
    service->setQuestionsResponder(
        service->makeResponder(gone.get(), [&ran](const QVariant &) { ran = true; }));
    // The delay of 200 ms is well below the idle timeout of 3000 ms, so the reply arrives late but
    // is not a failure.
    server.setFault(QStringLiteral("getQuestionsMinBySection"), Fault::Delay, 200);
    service->makeQuestionsCall(QStringLiteral("Rivers"));
    // Destroys the handler's context object while the reply is still on its way. The call must
    // complete all the same, or the wait below would fail, but without running the handler or
    // showing a dialog.
    gone.reset();
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

TEST_F(GatewayFixture, SectionsReplyThatIsNotAListStoresNothing)
{
    // Saved first so that the check below can tell an untouched file from one that was emptied.
    const QVariantList kept{QVariantMap{{QStringLiteral("SECTION"), QStringLiteral("Kept")}}};
    files(*controller).saveData(kept, PellitonHomeView::CATEGORIES_FILENAME);
    // The override is tied to a method name, so it takes effect because a board choice without a
    // tier makes the service call getSectionsByBoard.
    server.setReplyOverride(QStringLiteral("getSectionsByBoard"), QStringLiteral("no sections today"));
    Constants::BOARD_CHOICE = QStringLiteral("AQA");
    bool populated = false;
    service->addEventListener(HTTPService::POPULATE_SECTIONS, &screen,
                              [&](const platform::Event &) { populated = true; });
    service->actuallyMakeSectionsCall();
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_FALSE(populated);
    EXPECT_EQ(files(*controller).readData(PellitonHomeView::CATEGORIES_FILENAME), kept);
    EXPECT_TRUE(files(*controller).readData(PellitonHomeView::CATEGORIES_UPDATE_FILENAME).isEmpty());
    // The reply arrived without a transport failure, yet an answer of the wrong type is reported
    // to the user like a lost connection.
    expectConnectionErrorDialog(*dialogs);
}

// Every fault switch, on a sections call and on a last-update call.
struct SwitchCase {
    const char *name;
    Fault fault;
};

class FaultSwitch : public GatewayFixture, public ::testing::WithParamInterface<SwitchCase>
{
protected:
    // The server's delay of 2000 ms is far above the timeout of 300 ms, so the delay switch ends
    // as a timeout and not as a late reply. The star covers every method that the tests using this
    // helper call.
    void arm()
    {
        service->setIdleTimeout(300);
        server.setFault(QStringLiteral("*"), GetParam().fault, 2000);
    }
};

// A failure must leave both copies of the sections alone, the one in the controller and the one in
// the file. Both are filled before the fault is armed, and no event may announce data that did not
// arrive.
TEST_P(FaultSwitch, SectionsCallShowsTheConnectionErrorAndKeepsWhatIsStored)
{
    const QVariantList kept{QVariantMap{{QStringLiteral("SECTION"), QStringLiteral("Kept")}}};
    files(*controller).saveData(kept, PellitonHomeView::CATEGORIES_FILENAME);
    controller->setSectionsData(kept);
    Constants::BOARD_CHOICE = QStringLiteral("OCR");
    bool populated = false;
    service->addEventListener(HTTPService::POPULATE_SECTIONS, &screen,
                              [&](const platform::Event &) { populated = true; });
    arm();
    service->actuallyMakeSectionsCall();
    ASSERT_TRUE(waitForCalls(1));

    expectConnectionErrorDialog(*dialogs);
    EXPECT_FALSE(populated);
    EXPECT_EQ(controller->sectionsData(), kept);
    EXPECT_EQ(files(*controller).readData(PellitonHomeView::CATEGORIES_FILENAME), kept);
}

TEST_P(FaultSwitch, QuestionsCallShowsTheConnectionErrorAndNoHandlerRuns)
{
    arm();
    service->makeQuestionsCall(QStringLiteral("Rivers"));
    ASSERT_TRUE(waitForCalls(1));
    expectConnectionErrorDialog(*dialogs);
    // This list is filled by the handler that SetUp installed, so it shows that a failed call does
    // not pass on an empty reply either.
    EXPECT_TRUE(questionsReplies.isEmpty());
}

// The same faults as in the sections and questions tests, but here the user sees no dialog and the
// stored time stays as it was.
TEST_P(FaultSwitch, LastUpdateCallStaysSilent)
{
    const QDateTime kept(QDate(2014, 1, 2), QTime(3, 4, 5));
    files(*controller).saveData({kept}, PellitonHomeView::DATABASE_LASTUPDATE_FILENAME);
    arm();
    service->makeLastUpdateCall();
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_EQ(files(*controller).readData(PellitonHomeView::DATABASE_LASTUPDATE_FILENAME),
              QVariantList{kept});
}

// Two calls are under way at once, and they treat failure differently. The later last-update call
// is a silent one, and that must not silence the sections call made before it.
TEST_P(FaultSwitch, EarlierSectionsFailureStillShowsAfterALaterLastUpdateCall)
{
    Constants::BOARD_CHOICE = QStringLiteral("AQA");
    service->setIdleTimeout(300);
    // Armed for the sections method alone, so arm() is not used here. The last-update call gets
    // its normal reply and stores one value, as the final check shows.
    server.setFault(QStringLiteral("getSectionsByBoard"), GetParam().fault, 2000);
    service->actuallyMakeSectionsCall();
    service->makeLastUpdateCall();
    // Waits for both calls to finish; with the delay switch the sections failure comes after 300
    // ms, later than an undelayed last-update reply.
    ASSERT_TRUE(waitForCalls(2));
    expectConnectionErrorDialog(*dialogs);
    EXPECT_EQ(files(*controller).readData(PellitonHomeView::DATABASE_LASTUPDATE_FILENAME).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Switches, FaultSwitch,
                         ::testing::Values(SwitchCase{"DelayPastTimeout", Fault::Delay},
                                           SwitchCase{"Http500", Fault::Http500},
                                           SwitchCase{"DroppedConnection", Fault::Drop},
                                           SwitchCase{"UnknownPacketVersion", Fault::BadVersion},
                                           SwitchCase{"GarbageBody", Fault::Garbage},
                                           SwitchCase{"FaultReply", Fault::FaultReply}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(GatewayFixture, UnreachableGatewayShowsTheConnectionError)
{
    // Nothing is expected to listen on loopback port 1, so connecting fails before any request is
    // sent. The address is changed before a second controller is built, so that its service picks
    // it up.
    EditionSettings::setValue(QStringLiteral("gateway"), QStringLiteral("http://127.0.0.1:1/gateway.php"));
    PellitonFatController other;
    HTTPService *fresh = other.httpService();
    fresh->setUp(&screen, [](const QVariant &) {});
    fresh->actuallyMakeSectionsCall();
    // waitForCalls cannot be used here: it counts requests at the local server, and this call does
    // not reach it. The dialog is the sign that the failure has been handled.
    ASSERT_TRUE(testsupport::waitFor([&] { return !dialogs->shown.isEmpty(); }));
    expectConnectionErrorDialog(*dialogs);
}

} // namespace
