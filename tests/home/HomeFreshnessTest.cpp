// Cache freshness of the sections list and the question caches, and what a questions reply does.
#include "HomeFixture.h"

#include "model/ServerText.h"
#include "model/UserProfile.h"
#include "platform/navigator/TabbedApplication.h"
#include "platform/storage/PrivateStorage.h"
#include "views/Login.h"
#include "views/MCQs.h"

namespace {

// The two flags choose which date files exist. The difference counts only when both do; above
// zero, the server's data changed after the download.
struct FreshnessRow {
    const char *name;
    bool dateFile;
    bool lastUpdate;
    qint64 lastUpdateMinusDownload; // ms
    bool stale;
};

class Freshness : public ::testing::TestWithParam<FreshnessRow>
{
};

// Only a strictly later last update makes a cache stale: 1700000000001 against a download at
// 1700000000000 does, an equal or earlier one does not. If either date is missing, the cache
// counts as fresh.
TEST_P(Freshness, StaleOnlyWhenTheLastUpdateIsLater)
{
    testsupport::ScopedStorage storage;
    DataPersistence files;
    // A fixed moment keeps the differences of one millisecond exact.
    const QDateTime downloaded = QDateTime::fromMSecsSinceEpoch(1700000000000);
    if (GetParam().dateFile)
        files.saveData({downloaded}, QStringLiteral("CATEGORIES_UPDATE_FILENAME"));
    if (GetParam().lastUpdate)
        files.saveData({downloaded.addMSecs(GetParam().lastUpdateMinusDownload)},
                       PellitonHomeView::DATABASE_LASTUPDATE_FILENAME);
    EXPECT_EQ(PellitonHomeView::checkIfOutOfDate(files, QStringLiteral("CATEGORIES_UPDATE_FILENAME")),
              GetParam().stale);
}

INSTANTIATE_TEST_SUITE_P(Home, Freshness,
                         ::testing::Values(FreshnessRow{"noDateFile", false, true, 1, false},
                                           FreshnessRow{"noLastUpdate", true, false, 0, false},
                                           FreshnessRow{"neither", false, false, 0, false},
                                           FreshnessRow{"equal", true, true, 0, false},
                                           FreshnessRow{"laterBy1ms", true, true, 1, true},
                                           FreshnessRow{"earlierBy1ms", true, true, -1, false}),
                         [](const auto &row) { return std::string(row.param.name); });

// The stored text names a day long before the last update, so turning it into a date would give
// stale. The result is fresh because only a stored date and time counts.
TEST(Freshness, DatesThatAreNotDatesCountAsMissing)
{
    testsupport::ScopedStorage storage;
    DataPersistence files;
    files.saveData({QStringLiteral("2024-09-02")}, QStringLiteral("CATEGORIES_UPDATE_FILENAME"));
    files.saveData({QDateTime::currentDateTime()}, PellitonHomeView::DATABASE_LASTUPDATE_FILENAME);
    EXPECT_FALSE(PellitonHomeView::checkIfOutOfDate(files, QStringLiteral("CATEGORIES_UPDATE_FILENAME")));
}

// The stand-in's last update is stored again at every page build, so the cases date their caches
// from it: equal is fresh, one millisecond earlier is stale.
class HomeCache : public HomeFixture
{
protected:
    // A positive argument makes the list older than the server's data: 1 dates it 08:29:59.999
    // against a last update of 08:30, which is stale, and 0 dates it equal, which is fresh.
    void storeSectionsDated(qint64 msBeforeLastUpdate)
    {
        storeChoiceAndSections(QStringLiteral("AQA"), {QStringLiteral("Rivers"), QStringLiteral("Coasts")});
        files().saveData({serverLastUpdate().addMSecs(-msBeforeLastUpdate)},
                         PellitonHomeView::CATEGORIES_UPDATE_FILENAME);
        // Stored beforehand so that a comparison is possible before the server's own answer has
        // arrived.
        files().saveData({serverLastUpdate()}, PellitonHomeView::DATABASE_LASTUPDATE_FILENAME);
    }
    // The suffix is the section key followed by the board, such as `RiversAQA`, and has to match
    // the names the home view builds. The date argument works as in `storeSectionsDated`.
    void storeQuestionsDated(const QString &suffix, qint64 msBeforeLastUpdate, int count = 12)
    {
        files().saveData(questionRows(count, QStringLiteral("cached")),
                         QStringLiteral("PLCategory") + suffix);
        files().saveData({serverLastUpdate().addMSecs(-msBeforeLastUpdate)},
                         QStringLiteral("CATEGORY_UPDATE_FILENAME_PREFIX") + suffix);
    }
};

// The list is one millisecond out of date, yet a launch shows it as it is. Staleness of the
// sections list matters on a return by pop, which `PoppedLoadUp` covers.
TEST_F(HomeCache, FreshLaunchUsesAStaleListWithoutACall)
{
    storeSectionsDated(1);
    launch();
    settle();
    // Two buttons are the stored list; the server would have sent four sections.
    EXPECT_EQ(home()->sectionButtons().size(), 2);
    EXPECT_TRUE(calls(QStringLiteral("getSectionsByBoard")).isEmpty());
}

// The stored list is dated equal to the last update, so only `KILL_CACHE` can be the reason for
// the call.
TEST_F(HomeCache, KillCacheFetchesTheListAtLaunch)
{
    storeSectionsDated(0);
    // The flag is set through the callback because `launch` resets the constants first.
    launch(QSize(320, 480), [] { Constants::KILL_CACHE = true; });
    ASSERT_TRUE(testsupport::waitFor([&] { return home()->sectionButtons().size() == 4; }));
    EXPECT_EQ(calls(QStringLiteral("getSectionsByBoard")).size(), 1);
}

// `msBeforeLastUpdate` is how much older than the server's data the list is when the home returns.
struct PopRow {
    const char *name;
    qint64 msBeforeLastUpdate;
    bool fetches;
};

class PoppedLoadUp : public HomeCache, public ::testing::WithParamInterface<PopRow>
{
};

// The launch starts from a fresh list and the date under test is written afterwards, so that any
// sections call comes from the return to the home and not from the start.
TEST_P(PoppedLoadUp, FetchesOnlyAStaleList)
{
    storeSectionsDated(0);
    launch();
    settle();
    // The list as the earlier download left it, dated against the server's last update.
    files().saveData({serverLastUpdate().addMSecs(-GetParam().msBeforeLastUpdate)},
                     PellitonHomeView::CATEGORIES_UPDATE_FILENAME);
    // Drops the requests of the launch, leaving the count below to the return alone.
    server.clearRequests();
    // `Login` serves only as a screen to come back from.
    PellitonHomeView *view = popBackFrom([&] { app->navigator(0)->pushView<Login>(controller()); });
    ASSERT_TRUE(view);
    // Makes sure that the return took the pop path, without which the counts below would prove
    // nothing about it.
    ASSERT_TRUE(view->startedFromPop());
    settle();
    EXPECT_EQ(calls(QStringLiteral("getSectionsByBoard")).size(), GetParam().fetches ? 1 : 0);
    // A stale list is replaced by the server's four AQA sections.
    EXPECT_EQ(view->sectionButtons().size(), GetParam().fetches ? 4 : 2);
}

INSTANTIATE_TEST_SUITE_P(Home, PoppedLoadUp,
                         ::testing::Values(PopRow{"equal", 0, false}, PopRow{"laterBy1ms", 1, true}),
                         [](const auto &row) { return std::string(row.param.name); });

// The stored sections are still fresh here, so an empty button list shows that the pending choice
// of options comes before a usable cache.
TEST_F(HomeCache, PopAfterResetOptionsKeepsTheOptionsPage)
{
    storeSectionsDated(0);
    launch();
    settle();
    // These two flags and the emptied options file stand for a reset of the options, made by hand
    // instead of through the screen that does it.
    Constants::INITIAL_OPTIONS = true;
    Constants::RESETTING_OPTIONS = true;
    files().saveData({}, PellitonHomeView::OPTIONS_UPDATE_FILENAME);
    PellitonHomeView *view = popBackFrom([&] { app->navigator(0)->pushView<Login>(controller()); });
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->optionsPageShown());
    EXPECT_TRUE(view->sectionButtons().isEmpty());
    // Earlier choices in this run: the start button saves new options; help stays hidden.
    EXPECT_EQ(view->startButton()->getText(), QStringLiteral("Save new options"));
    EXPECT_TRUE(view->helpButton()->isHidden());
    EXPECT_TRUE(view->chartButton()->isHidden());
}

// `downloads` is the expected result; the other two values decide it. A date of -1 means a
// question cache without a date file.
struct PressRow {
    const char *name;
    qint64 msBeforeLastUpdate; // -1: no date file
    bool killCache;
    bool downloads;
};

class SectionPress : public HomeCache, public ::testing::WithParamInterface<PressRow>
{
};

// Each case starts with 12 stored questions for Rivers and differs only in their date and in
// `KILL_CACHE`. The tag `cached` then tells whether the quiz plays the stored questions or the
// server's.
TEST_P(SectionPress, ReusesAFreshCache)
{
    storeSectionsDated(0);
    if (GetParam().msBeforeLastUpdate >= 0) {
        storeQuestionsDated(QStringLiteral("RiversAQA"), GetParam().msBeforeLastUpdate);
    } else {
        // Leaves out the date file on purpose: with no download date to compare, the cache counts
        // as fresh and is used.
        files().saveData(questionRows(12, QStringLiteral("cached")), QStringLiteral("PLCategoryRiversAQA"));
    }
    launch();
    settle();
    // Set after the launch, so the sections still come from the stored list and the flag acts on
    // the press alone. `launch` would also have reset it.
    Constants::KILL_CACHE = GetParam().killCache;
    server.clearRequests();
    PLButton *rivers = sectionButton(QStringLiteral("Rivers"));
    ASSERT_TRUE(rivers);
    click(rivers);
    if (!GetParam().downloads) {
        // At once: no call, no downloading label.
        EXPECT_EQ(rivers->getText(), QStringLiteral("Rivers"));
        // The quiz opens without any request, so the wait is only for the view change.
        ASSERT_TRUE(waitForView<MCQs>());
        EXPECT_TRUE(calls(QStringLiteral("getQuestionsMinBySection")).isEmpty());
        QStringList texts;
        for (const QVariant &q : controller()->questionData())
            texts << q.toMap().value(QStringLiteral("QUESTION")).toString();
        EXPECT_EQ(texts.size(), 12);
        // Checks only the prefix, so the order in which the cached questions are played does not
        // matter.
        EXPECT_TRUE(texts.first().startsWith(QStringLiteral("cached")));
        // Reusing the cache neither rewrites it nor touches its date.
        EXPECT_TRUE(
            files().readData(QStringLiteral("PLCategoryRiversAQA")).first().toMap().value("QUESTION") ==
            QStringLiteral("cached0"));
    } else {
        EXPECT_EQ(rivers->getText(), PellitonHomeView::DOWNLOADING_LABEL);
        ASSERT_TRUE(waitForView<MCQs>());
        EXPECT_EQ(calls(QStringLiteral("getQuestionsMinBySection")).size(), 1);
        // Every stored question starts with `cached`, so a first question without it came from the
        // server.
        EXPECT_FALSE(
            controller()->questionData().first().toMap().value("QUESTION").toString().startsWith("cached"));
    }
}

INSTANTIATE_TEST_SUITE_P(Home, SectionPress,
                         ::testing::Values(PressRow{"equal", 0, false, false},
                                           PressRow{"noDateFile", -1, false, false},
                                           PressRow{"laterBy1ms", 1, false, true},
                                           PressRow{"killCache", 0, true, true}),
                         [](const auto &row) { return std::string(row.param.name); });

// The cache is fresh but belongs to OCR while the stored choice is AQA. The press looks for
// `PLCategoryRiversAQA`, finds nothing and downloads.
TEST_F(HomeCache, AnotherBoardUsesAnotherCache)
{
    storeSectionsDated(0);
    storeQuestionsDated(QStringLiteral("RiversOCR"), 0);
    launch();
    settle();
    click(sectionButton(QStringLiteral("Rivers")));
    ASSERT_TRUE(waitForView<MCQs>());
    EXPECT_EQ(calls(QStringLiteral("getQuestionsMinBySection")).size(), 1);
}

// Three requests are out at once, and two of them are for the same section. Each reply has to be
// stored, but only one may open a quiz.
TEST_F(HomeCache, PressesBeforeTheRepliesOpenOneQuizOnTheLatest)
{
    storeSectionsDated(0);
    launch();
    settle();
    click(sectionButton(QStringLiteral("Rivers")));
    click(sectionButton(QStringLiteral("Coasts")));
    click(sectionButton(QStringLiteral("Rivers")));
    ASSERT_TRUE(waitForView<MCQs>());
    // `waitForView` returns at the first quiz, so the remaining replies get time to arrive; a
    // second quiz would show up in the stack length below.
    settle();
    QTest::qWait(50);
    // A repeated press sends its own request, even while one for the same section is still out.
    EXPECT_EQ(calls(QStringLiteral("getQuestionsMinBySection")).size(), 3);
    // One quiz, on the latest press, named by the section and not by its downloading label.
    EXPECT_EQ(app->navigator(0)->length(), 2);
    EXPECT_EQ(controller()->sectionTitle(), QStringLiteral("Rivers"));
    EXPECT_EQ(controller()->sectionDisplayName(), QStringLiteral("Rivers"));
    // Every reply is stored under its own section.
    EXPECT_EQ(files().readData(QStringLiteral("PLCategoryCoastsAQA")).size(),
              server.questions(QStringLiteral("Coasts")).size());
    EXPECT_EQ(files().readData(QStringLiteral("PLCategoryRiversAQA")).size(),
              server.questions(QStringLiteral("Rivers")).size());
    // The list is shuffled, so the first question played is looked for anywhere among the served
    // Rivers questions.
    const QString first = controller()->questionData().first().toMap().value("QUESTION").toString();
    bool fromRivers = false;
    for (const QVariant &q : server.questions(QStringLiteral("Rivers")))
        fromRivers = fromRivers || q.toMap().value("QUESTION").toString() == first;
    EXPECT_TRUE(fromRivers);
}

// Leaving the tab does not cancel the download: the reply still fills the cache for the next
// press, but may not push a quiz on the tab that was left.
TEST_F(HomeCache, ReplyAfterLeavingIsStoredAndOpensNothing)
{
    storeSectionsDated(0);
    launch();
    settle();
    click(sectionButton(QStringLiteral("Coasts")));
    // Done straight after the press, while the reply is still to come.
    app->setSelectedIndex(1);
    // The date file shows that the reply has been handled, and the checks on the view stack mean
    // something only after that.
    ASSERT_TRUE(testsupport::waitFor([&] {
        return !files().readData(QStringLiteral("CATEGORY_UPDATE_FILENAME_PREFIXCoastsAQA")).isEmpty();
    }));
    settle();
    QTest::qWait(50);
    EXPECT_EQ(files().readData(QStringLiteral("PLCategoryCoastsAQA")).size(),
              server.questions(QStringLiteral("Coasts")).size());
    // A length of one is the home alone.
    EXPECT_EQ(app->navigator(0)->length(), 1);
    EXPECT_FALSE(qobject_cast<MCQs *>(activeView()));
}

// The section and the board belong to the request. Taking the board when the reply arrives would
// put AQA questions into the OCR cache.
TEST_F(HomeCache, ReplyIsStoredUnderTheChoicesOfItsRequest)
{
    storeSectionsDated(0);
    launch();
    settle();
    click(sectionButton(QStringLiteral("Coasts")));
    // Changed between the press and its reply, which is the only time when the two boards can
    // differ.
    Constants::BOARD_CHOICE = QStringLiteral("OCR");
    ASSERT_TRUE(waitForView<MCQs>());
    EXPECT_FALSE(files().readData(QStringLiteral("PLCategoryCoastsAQA")).isEmpty());
    EXPECT_FALSE(files().readData(QStringLiteral("CATEGORY_UPDATE_FILENAME_PREFIXCoastsAQA")).isEmpty());
    EXPECT_TRUE(files().readData(QStringLiteral("PLCategoryCoastsOCR")).isEmpty());
}

// An empty list is a valid reply, unlike the values in `JunkQuestionsReply`: it gets a date but
// gives nothing to play.
TEST_F(HomeCache, EmptyReplyStoresAnEmptyListAndOpensNoQuiz)
{
    storeSectionsDated(0);
    server.setReplyOverride(QStringLiteral("getQuestionsMinBySection"), QVariantList{});
    launch();
    settle();
    PLButton *coasts = sectionButton(QStringLiteral("Coasts"));
    click(coasts);
    // Waits for the date file, because a question cache that reads empty looks the same before and
    // after this reply.
    ASSERT_TRUE(testsupport::waitFor([&] {
        return !files().readData(QStringLiteral("CATEGORY_UPDATE_FILENAME_PREFIXCoastsAQA")).isEmpty();
    }));
    settle();
    QTest::qWait(30);
    EXPECT_TRUE(files().readData(QStringLiteral("PLCategoryCoastsAQA")).isEmpty());
    EXPECT_EQ(home(), activeView());
    // The label stays, as no quiz opened to take the home's place, and the button still accepts a
    // press.
    EXPECT_EQ(coasts->getText(), PellitonHomeView::DOWNLOADING_LABEL);
    // The cache is empty, so the next press asks again.
    click(coasts);
    // The date just written is later than the server's last update, so by date alone the cache
    // would be fresh. The second call shows that an empty cache is not reused.
    ASSERT_TRUE(
        testsupport::waitFor([&] { return calls(QStringLiteral("getQuestionsMinBySection")).size() == 2; }));
}

// Questions replies that are not lists of question records: the stale cache the press would
// replace keeps its bytes and date, the connection error shows and no quiz opens.
struct JunkReplyCase {
    const char *name;
    // A function, so that the value is built when its case runs.
    std::function<QVariant()> reply;
};

class JunkQuestionsReply : public HomeCache, public ::testing::WithParamInterface<JunkReplyCase>
{
};

// A reply that cannot be used must not cost the user the questions already stored, even when these
// are out of date.
TEST_P(JunkQuestionsReply, KeepsTheCacheAndShowsTheConnectionError)
{
    storeSectionsDated(0);
    // One millisecond out of date, so the press has to ask the server and cannot open the quiz
    // from the cache.
    storeQuestionsDated(QStringLiteral("CoastsAQA"), 1);
    // Raw bytes are kept instead of the decoded rows, so that rewriting the file with other bytes
    // would show too.
    const auto cacheBytes = platform::PrivateStorage::read(QStringLiteral("PLCategoryCoastsAQA"));
    const auto dateBytes =
        platform::PrivateStorage::read(QStringLiteral("CATEGORY_UPDATE_FILENAME_PREFIXCoastsAQA"));
    server.setReplyOverride(QStringLiteral("getQuestionsMinBySection"), GetParam().reply());
    launch();
    settle();
    // Dialogs recorded during the launch are dropped, which leaves the count below to the press.
    dialogs->shown.clear();

    click(sectionButton(QStringLiteral("Coasts")));
    ASSERT_TRUE(testsupport::waitFor([&] { return !dialogs->shown.isEmpty(); }));
    settle();

    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].title, HTTPService::CONNECTION_ERROR_TITLE);
    EXPECT_EQ(dialogs->shown[0].message, HTTPService::CONNECTION_ERROR_MESSAGE);
    EXPECT_EQ(platform::PrivateStorage::read(QStringLiteral("PLCategoryCoastsAQA")), cacheBytes);
    EXPECT_EQ(platform::PrivateStorage::read(QStringLiteral("CATEGORY_UPDATE_FILENAME_PREFIXCoastsAQA")),
              dateBytes);
    EXPECT_EQ(home(), activeView());
}

// Takes variants instead of strings, so that a case can pass null, an unset value or a number for
// either field.
QVariantMap record(const QVariant &question, const QVariant &answer)
{
    return {{QStringLiteral("QUESTION"), question}, {QStringLiteral("ANSWER"), answer}};
}

INSTANTIATE_TEST_SUITE_P(
    Home, JunkQuestionsReply,
    ::testing::Values(JunkReplyCase{"Number", [] { return QVariant(42); }},
                      JunkReplyCase{"Text", [] { return QVariant(QStringLiteral("no questions")); }},
                      JunkReplyCase{"Map",
                                    [] {
                                        return QVariant(QVariantMap{{QStringLiteral("a"), 1}});
                                    }},
                      JunkReplyCase{"Null", [] { return QVariant::fromValue(nullptr); }},
                      JunkReplyCase{
                          "OnlyJunkRows",
                          [] {
                              // Each row fails in its own way: no fields, null, plain text, a
                              // number, a null answer, an unset question and a numeric answer.
                              // With no row left, the whole reply counts as a failed one.
                              return QVariant(QVariantList{
                                  QVariantMap{}, QVariant::fromValue(nullptr), QStringLiteral("row"), 7,
                                  record(QStringLiteral("q"), QVariant::fromValue(nullptr)),
                                  record(QVariant(), QStringLiteral("a")), record(QStringLiteral("q"), 3)});
                          }}),
    [](const auto &row) { return std::string(row.param.name); });

// One usable row is enough for a reply to be accepted; the others are dropped without a message,
// where a reply of junk alone shows the connection error.
TEST_F(HomeCache, JunkRowsAmongQuestionsAreDropped)
{
    storeSectionsDated(0);
    QVariantList reply = questionRows(10, QStringLiteral("good"));
    // Each insert shifts the rows after it, so the junk ends up at 3, 5 and 7 with good rows
    // between. The reply has 13 rows, of which 10 may be stored.
    reply.insert(3, QVariantMap{});
    reply.insert(5, QVariant::fromValue(nullptr));
    reply.insert(7, record(QStringLiteral("blank answer"), QVariant::fromValue(nullptr)));
    server.setReplyOverride(QStringLiteral("getQuestionsMinBySection"), reply);
    launch();
    settle();
    dialogs->shown.clear();

    click(sectionButton(QStringLiteral("Coasts")));
    ASSERT_TRUE(waitForView<MCQs>());
    // The junk is gone from the stored file as well, so a later quiz from the cache does not meet
    // it.
    const QVariantList stored = files().readData(QStringLiteral("PLCategoryCoastsAQA"));
    ASSERT_EQ(stored.size(), 10);
    for (const QVariant &row : stored)
        EXPECT_TRUE(
            row.toMap().value(QStringLiteral("QUESTION")).toString().startsWith(QLatin1String("good")));
    EXPECT_EQ(controller()->questionData().size(), 10);
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

// A stored question cache is read through the reply's row filter: its junk never reaches the quiz,
// and a cache of junk alone counts as empty and is fetched again.
struct JunkCacheCase {
    const char *name;
    int goodRows;
    bool downloads;
};

class JunkQuestionCache : public HomeCache, public ::testing::WithParamInterface<JunkCacheCase>
{
};

TEST_P(JunkQuestionCache, OpensOnlyQuestionRecords)
{
    storeSectionsDated(0);
    const QVariantList junk{QVariant::fromValue(nullptr), 5, QStringLiteral("str"),
                            record(5, QVariantList{1}), QVariantMap{}};
    const QVariantList good = questionRows(GetParam().goodRows, QStringLiteral("cached"));
    QVariantList cached;
    for (qsizetype i = 0; i < std::max(junk.size(), good.size()); ++i)
        cached << junk.mid(i, 1) << good.mid(i, 1);
    files().saveData(cached, QStringLiteral("PLCategoryRiversAQA"));
    files().saveData({serverLastUpdate()}, QStringLiteral("CATEGORY_UPDATE_FILENAME_PREFIXRiversAQA"));
    launch();
    settle();
    server.clearRequests();

    PLButton *rivers = sectionButton(QStringLiteral("Rivers"));
    ASSERT_TRUE(rivers);
    click(rivers);
    EXPECT_EQ(rivers->getText(),
              GetParam().downloads ? PellitonHomeView::DOWNLOADING_LABEL : QStringLiteral("Rivers"));
    MCQs *quiz = waitForView<MCQs>();
    ASSERT_TRUE(quiz);
    EXPECT_EQ(calls(QStringLiteral("getQuestionsMinBySection")).size(), GetParam().downloads ? 1 : 0);
    const QVariantList expected = GetParam().downloads ? server.questions(QStringLiteral("Rivers")) : good;
    EXPECT_EQ(controller()->questionData().size(), expected.size());
    for (const QVariant &q : controller()->questionData())
        EXPECT_TRUE(expected.contains(q))
            << q.toMap().value(QStringLiteral("QUESTION")).toString().toStdString();
    EXPECT_EQ(quiz->questionNumberText(), QStringLiteral("Question: 1 of 10"));
}

INSTANTIATE_TEST_SUITE_P(Home, JunkQuestionCache,
                         ::testing::Values(JunkCacheCase{"JunkAmongTwelveQuestions", 12, false},
                                           JunkCacheCase{"OnlyJunk", 0, true}),
                         [](const auto &row) { return std::string(row.param.name); });

// Sections replies without a single section row, on the return home with a stale list: nothing is
// stored over the four sections, the connection error shows, and the next start has them all.
class JunkSectionsReply : public HomeCache, public ::testing::WithParamInterface<JunkReplyCase>
{
};

// The connection-error dialogs shown so far (the login screen that the return starts from shows
// its own).
qsizetype connectionErrors(const platform::RecordingDialogBackend &dialogs)
{
    qsizetype n = 0;
    for (const auto &shown : dialogs.shown)
        n += shown.title == HTTPService::CONNECTION_ERROR_TITLE ? 1 : 0;
    return n;
}

const QStringList fourSections{QStringLiteral("Rivers"), QStringLiteral("Coasts"),
                               QStringLiteral("Glaciation"), QStringLiteral("Tectonic Hazards")};

TEST_P(JunkSectionsReply, KeepsTheStoredListAndShowsTheConnectionError)
{
    storeChoiceAndSections(QStringLiteral("AQA"), fourSections);
    files().saveData({serverLastUpdate()}, PellitonHomeView::CATEGORIES_UPDATE_FILENAME);
    launch();
    settle();
    ASSERT_EQ(home()->sectionButtons().size(), 4);
    files().saveData({serverLastUpdate().addMSecs(-1)}, PellitonHomeView::CATEGORIES_UPDATE_FILENAME);
    const auto listBytes = platform::PrivateStorage::read(PellitonHomeView::CATEGORIES_FILENAME);
    const auto dateBytes = platform::PrivateStorage::read(PellitonHomeView::CATEGORIES_UPDATE_FILENAME);
    server.setReplyOverride(QStringLiteral("getSectionsByBoard"), GetParam().reply());
    server.clearRequests();
    dialogs->shown.clear();

    PellitonHomeView *view = popBackFrom([&] { app->navigator(0)->pushView<Login>(controller()); });
    ASSERT_TRUE(view);
    ASSERT_TRUE(testsupport::waitFor([&] { return connectionErrors(*dialogs) > 0; }));
    settle();
    EXPECT_EQ(calls(QStringLiteral("getSectionsByBoard")).size(), 1);
    EXPECT_EQ(connectionErrors(*dialogs), 1);
    EXPECT_EQ(platform::PrivateStorage::read(PellitonHomeView::CATEGORIES_FILENAME), listBytes);
    EXPECT_EQ(platform::PrivateStorage::read(PellitonHomeView::CATEGORIES_UPDATE_FILENAME), dateBytes);
    for (PLButton *b : view->sectionButtons())
        EXPECT_TRUE(fourSections.contains(b->objectName())) << b->objectName().toStdString();

    launch();
    settle();
    EXPECT_EQ(buttonTexts().size(), 4);
    for (const QString &key : fourSections)
        EXPECT_TRUE(sectionButton(key)) << key.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Home, JunkSectionsReply,
    ::testing::Values(
        JunkReplyCase{"EmptyRecord", [] { return QVariant(QVariantList{QVariantMap{}}); }},
        JunkReplyCase{
            "BoardRecord",
            [] {
                return QVariant(QVariantList{QVariantMap{{QStringLiteral("BOARD"), QStringLiteral("AQA")}}});
            }},
        JunkReplyCase{"NumberKey",
                      [] {
                          return QVariant(QVariantList{QVariantMap{{QStringLiteral("SECTION"), 5}}});
                      }},
        JunkReplyCase{"EmptyKey",
                      [] {
                          return QVariant(QVariantList{QVariantMap{{QStringLiteral("SECTION"), QString()}}});
                      }},
        JunkReplyCase{"NullRow", [] { return QVariant(QVariantList{QVariant::fromValue(nullptr)}); }},
        JunkReplyCase{"TextRow", [] { return QVariant(QVariantList{QStringLiteral("Rivers")}); }},
        JunkReplyCase{"Null", [] { return QVariant::fromValue(nullptr); }},
        JunkReplyCase{"Text", [] { return QVariant(QStringLiteral("no sections today")); }}),
    [](const auto &row) { return std::string(row.param.name); });

// Junk among section rows is dropped before anything is stored; an empty reply is stored as it is
// and shows no buttons.
struct SectionsReplyCase {
    const char *name;
    QVariantList reply;
    QStringList stored;
};

class SectionsReplyRows : public HomeCache, public ::testing::WithParamInterface<SectionsReplyCase>
{
};

TEST_P(SectionsReplyRows, StoresAndShowsOnlySectionRecords)
{
    storeChoiceAndSections(QStringLiteral("AQA"), fourSections);
    files().saveData({serverLastUpdate().addMSecs(-1)}, PellitonHomeView::CATEGORIES_UPDATE_FILENAME);
    files().saveData({serverLastUpdate()}, PellitonHomeView::DATABASE_LASTUPDATE_FILENAME);
    launch();
    settle();
    server.setReplyOverride(QStringLiteral("getSectionsByBoard"), GetParam().reply);

    PellitonHomeView *view = popBackFrom([&] { app->navigator(0)->pushView<Login>(controller()); });
    ASSERT_TRUE(view);
    ASSERT_TRUE(testsupport::waitFor([&] { return view->sectionsPageShown(); }));
    settle();
    QVariantList expected;
    for (const QString &key : GetParam().stored)
        expected << QVariantMap{{QStringLiteral("SECTION"), key}};
    EXPECT_EQ(files().readData(PellitonHomeView::CATEGORIES_FILENAME), expected);
    QStringList shown;
    for (PLButton *b : view->sectionButtons())
        shown << b->objectName();
    EXPECT_EQ(shown, GetParam().stored);
    EXPECT_EQ(connectionErrors(*dialogs), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Home, SectionsReplyRows,
    ::testing::Values(SectionsReplyCase{"JunkAmongSections",
                                        {QVariantMap{},
                                         QVariantMap{{QStringLiteral("SECTION"), QStringLiteral("Rivers")}},
                                         QVariantMap{{QStringLiteral("SECTION"), 5}},
                                         QVariant::fromValue(nullptr), QStringLiteral("Glaciation"),
                                         QVariantMap{{QStringLiteral("BOARD"), QStringLiteral("AQA")}},
                                         QVariantMap{{QStringLiteral("SECTION"), QStringLiteral("Coasts")}}},
                                        {QStringLiteral("Rivers"), QStringLiteral("Coasts")}},
                      SectionsReplyCase{"Empty", {}, {}}),
    [](const auto &row) { return std::string(row.param.name); });

// A list of junk stored by an earlier run counts as no list: the first start fetches the sections.
TEST_F(HomeCache, StoredJunkSectionsAreFetchedAgainAtLaunch)
{
    files().saveData({QStringLiteral("AQA"), QString(), QString()},
                     PellitonHomeView::OPTIONS_UPDATE_FILENAME);
    files().saveData({QVariantMap{}, QVariantMap{{QStringLiteral("SECTION"), 5}},
                      QVariant::fromValue(nullptr),
                      QVariantMap{{QStringLiteral("BOARD"), QStringLiteral("AQA")}}},
                     PellitonHomeView::CATEGORIES_FILENAME);
    launch();
    ASSERT_TRUE(testsupport::waitFor([&] { return home()->sectionButtons().size() == 4; }));
    EXPECT_EQ(calls(QStringLiteral("getSectionsByBoard")).size(), 1);
    EXPECT_FALSE(buttonTexts().contains(QStringLiteral("5")));
    EXPECT_EQ(files().readData(PellitonHomeView::CATEGORIES_FILENAME).size(), 4);
}

// A sections list of 100 000 rows, from the server or from the stored file, shows its first rows
// up to the documented bound; a section name of ten megabytes shows cut to the bound of names.
struct LongListCase {
    const char *name;
    bool fromServer;
};

class LongSectionsList : public HomeCache, public ::testing::WithParamInterface<LongListCase>
{
};

// The same rows come in by either route, so the bounds have to hold for a stored list as well as
// for a reply.
TEST_P(LongSectionsList, ShowsTheBoundedRowsWithNamesCut)
{
    QVariantList rows;
    // The long name is in the first row, which keeps it within the rows shown and lets the cut be
    // checked: 10 * 1024 * 1024 is 10,485,760 characters.
    rows << QVariantMap{{QStringLiteral("SECTION"), QString(10 * 1024 * 1024, QLatin1Char('R'))}};
    // Counts from 1 because the long row is row 0. Row n is then `Section n`, and the total is
    // 100,000.
    for (int i = 1; i < 100000; ++i)
        rows << QVariantMap{{QStringLiteral("SECTION"), QStringLiteral("Section %1").arg(i)}};
    files().saveData({QStringLiteral("AQA"), QString(), QString()},
                     PellitonHomeView::OPTIONS_UPDATE_FILENAME);
    // With options but no sections stored, the launch has to fetch the list. The other branch
    // stores the list with equal dates, so it is used as it is.
    if (GetParam().fromServer) {
        server.setReplyOverride(QStringLiteral("getSectionsByBoard"), rows);
    } else {
        files().saveData(rows, PellitonHomeView::CATEGORIES_FILENAME);
        files().saveData({serverLastUpdate()}, PellitonHomeView::CATEGORIES_UPDATE_FILENAME);
        files().saveData({serverLastUpdate()}, PellitonHomeView::DATABASE_LASTUPDATE_FILENAME);
    }
    launch();
    // The longer limit leaves time to pass on and read a list of this size.
    ASSERT_TRUE(testsupport::waitFor([&] { return home() && home()->sectionsPageShown(); }, 60000));
    settle();

    const QList<PLButton *> buttons = home()->sectionButtons();
    ASSERT_EQ(buttons.size(), ServerText::MAX_ROWS);
    for (PLButton *b : buttons)
        EXPECT_LE(b->getText().size(), ServerText::MAX_NAME);
    // The rows shown are the reply's first ones, the long name among them, cut.
    EXPECT_TRUE(buttonTexts().contains(QString(ServerText::MAX_NAME, QLatin1Char('R'))));
    EXPECT_TRUE(buttonTexts().contains(QStringLiteral("Section 1")));
    // Row 0 is the long name, so the last row shown is `Section` with `MAX_ROWS` - 1, and the one
    // with `MAX_ROWS` is the first left out.
    EXPECT_FALSE(buttonTexts().contains(QStringLiteral("Section %1").arg(ServerText::MAX_ROWS)));
}

INSTANTIATE_TEST_SUITE_P(Home, LongSectionsList,
                         ::testing::Values(LongListCase{"FromTheServer", true},
                                           LongListCase{"FromTheStoredList", false}),
                         [](const auto &row) { return std::string(row.param.name); });

// Rows that are not records with a `SECTION` make no button; a key's markup is shown as its
// characters, and the key itself stays as sent.
TEST_F(HomeCache, OnlySectionRowsMakeButtonsAndTheirNamesAreEscaped)
{
    files().saveData({QStringLiteral("AQA"), QString(), QString()},
                     PellitonHomeView::OPTIONS_UPDATE_FILENAME);
    const QString key = QStringLiteral("free_<b>Rivers & Coasts</b>");
    // Only the last of the seven rows makes a button. The text `Rivers` is no record, an empty
    // `SECTION` counts as none, and a row with only a `BOARD` has no key.
    files().saveData({QVariantMap{}, QVariant::fromValue(nullptr), QStringLiteral("Rivers"), 7,
                      QVariantMap{{QStringLiteral("SECTION"), QString()}},
                      QVariantMap{{QStringLiteral("BOARD"), QStringLiteral("AQA")}},
                      QVariantMap{{QStringLiteral("SECTION"), key}}},
                     PellitonHomeView::CATEGORIES_FILENAME);
    files().saveData({serverLastUpdate()}, PellitonHomeView::CATEGORIES_UPDATE_FILENAME);
    files().saveData({serverLastUpdate()}, PellitonHomeView::DATABASE_LASTUPDATE_FILENAME);
    launch();
    ASSERT_TRUE(testsupport::waitFor([&] { return home() && home()->sectionsPageShown(); }));
    settle();

    ASSERT_EQ(home()->sectionButtons().size(), 1);
    PLButton *button = home()->sectionButtons().first();
    // The unchanged key is what requests and cache names are built from, so escaping must not
    // reach it.
    EXPECT_EQ(button->objectName(), key);
    // `free_` is dropped, and the markup characters become entities, so the label shows the tags
    // as text and not as bold type.
    EXPECT_EQ(button->getText(), QStringLiteral("&lt;b&gt;Rivers &amp; Coasts&lt;/b&gt;"));
}

// The stored date is the moment when the next report is due, not that of the last one. Three
// launches cover no date, a date ahead and a date passed.
TEST_F(HomeCache, LastUseIsReportedOnceADay)
{
    storeSectionsDated(0);
    UserProfile profile;
    profile.setUsername(QStringLiteral("sam"));
    profile.setEmail(QStringLiteral("sam@example.invalid"));
    profile.setRegistered(true);
    files().saveData({QVariant::fromValue(profile)}, PellitonHomeView::MEMBER_PROFILE_FILENAME);
    launch();
    settle();
    // Counts the reports since the test began and checks the address in each one. The requests are
    // not cleared between launches, so the count goes from 1 to 2.
    auto reports = [&] {
        int n = 0;
        for (const auto &p : server.requestsOfKind(QStringLiteral("web")))
            if (p.method == QLatin1String("updateUserDate.php")) {
                ++n;
                EXPECT_EQ(p.formValue(QStringLiteral("email")), QStringLiteral("sam@example.invalid"));
            }
        return n;
    };
    ASSERT_TRUE(testsupport::waitFor([&] { return reports() == 1; }));
    const QVariantList due = files().readData(QStringLiteral("LAST_USED_DATE"));
    ASSERT_EQ(due.size(), 1);
    // A day is 86,400,000 ms; the ten seconds of tolerance cover the time between the report and
    // this check.
    EXPECT_NEAR(double(QDateTime::currentDateTime().msecsTo(due[0].toDateTime())), 86400000.0, 10000.0);

    // Not due yet: nothing more.
    launch();
    settle();
    // Gives a report that should not be sent time to reach the server, so that the unchanged count
    // means something.
    QTest::qWait(50);
    EXPECT_EQ(reports(), 1);

    // Due (the stored moment has passed): reported again.
    files().saveData({QDateTime::currentDateTime().addSecs(-1)}, QStringLiteral("LAST_USED_DATE"));
    launch();
    ASSERT_TRUE(testsupport::waitFor([&] { return reports() == 2; }));
}

// No profile is stored, so there is no address to report. The next due date is written all the
// same.
TEST_F(HomeCache, LastUseWithoutAnAddressIsWrittenButNotSent)
{
    storeSectionsDated(0);
    launch();
    settle();
    QTest::qWait(30);
    EXPECT_EQ(files().readData(QStringLiteral("LAST_USED_DATE")).size(), 1);
    for (const auto &p : server.requestsOfKind(QStringLiteral("web")))
        EXPECT_NE(p.method, QStringLiteral("updateUserDate.php"));
}

// Button 0 is pressed first and button 2, which is OCR, after it. Only the second may reach the
// options file and the request.
TEST_F(HomeFixture, OnlyTheLastBoardPickIsStored)
{
    launch();
    click(home()->boardOptionsBar()->buttons().at(0));
    click(home()->boardOptionsBar()->buttons().at(2));
    click(home()->startButton());
    EXPECT_EQ(files().readData(PellitonHomeView::OPTIONS_UPDATE_FILENAME),
              (QVariantList{QStringLiteral("OCR"), QString(), QString()}));
    // Read before the reply can arrive: choosing a board leaves no sections from an earlier choice
    // behind.
    EXPECT_EQ(files().readData(PellitonHomeView::CATEGORIES_FILENAME), QVariantList{});
    ASSERT_TRUE(testsupport::waitFor([&] { return !calls(QStringLiteral("getSectionsByBoard")).isEmpty(); }));
    EXPECT_EQ(calls(QStringLiteral("getSectionsByBoard"))[0].args, QVariantList{QStringLiteral("OCR")});
}

// Without this rule a press would store options with no board, and both the sections request and
// the cache names depend on the board.
TEST_F(HomeFixture, StartButtonIgnoresPressesUntilABoardIsPicked)
{
    launch();
    click(home()->startButton());
    QTest::qWait(20);
    EXPECT_TRUE(files().readData(PellitonHomeView::OPTIONS_UPDATE_FILENAME).isEmpty());
    EXPECT_TRUE(home()->optionsPageShown());
}

} // namespace

namespace {

// The Coasts reply arrives while Rivers is being played. It may fill its own cache, but it must
// not replace the controller's questions or push a second quiz.
TEST_F(HomeCache, PendingDownloadDoesNotDisturbAQuizOpenedFromTheCache)
{
    storeSectionsDated(0);
    storeQuestionsDated(QStringLiteral("RiversAQA"), 0);
    launch();
    settle();
    click(sectionButton(QStringLiteral("Coasts"))); // no cache: downloads
    click(sectionButton(QStringLiteral("Rivers"))); // cached: opens at once
    ASSERT_TRUE(waitForView<MCQs>());
    // A copy taken while the quiz is open, for comparison once the other reply has been handled.
    const QVariantList playing = controller()->questionData();
    // The Coasts cache was empty at the start, so rows in it prove that the late reply has been
    // handled.
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return !files().readData(QStringLiteral("PLCategoryCoastsAQA")).isEmpty(); }));
    settle();
    QTest::qWait(30);
    EXPECT_EQ(controller()->questionData(), playing);
    EXPECT_EQ(controller()->sectionTitle(), QStringLiteral("Rivers"));
    // The home and the one quiz.
    EXPECT_EQ(app->navigator(0)->length(), 2);
}

} // namespace
