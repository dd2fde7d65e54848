// A first launch through the options page to a quiz, and the next launch from the cache, with the
// real gateway talking to the stand-in content server.
#include "HomeFixture.h"

#include "views/MCQs.h"

namespace {

// Keeps the order of the rows, so two results can be compared for order as well as for content. A
// row that is not a map gives an empty string and still takes its place.
QStringList questionTexts(const QVariantList &rows)
{
    QStringList out;
    for (const QVariant &r : rows)
        out << r.toMap().value(QStringLiteral("QUESTION")).toString();
    return out;
}

// One test covers both launches because each step works on what the one before left in the storage
// folder: the options, then the sections, then the question cache that the section press writes.
TEST_F(HomeFixture, FirstLaunchChoosesEdexcelAndOpensAShuffledQuiz)
{
    launch();
    PellitonHomeView *view = home();
    ASSERT_TRUE(view);

    // No stored files: the login request, the rating prompt's launch, and the options page.
    ASSERT_NE(dialogs->openDialog(48), nullptr);
    EXPECT_EQ(dialogs->openDialog(48)->title, Constants::LOGIN_REQUEST_TITLE);
    EXPECT_EQ(dialogs->openDialog(48)->buttons, QStringList{QStringLiteral("OK")});
    EXPECT_TRUE(view->ratingPromptSetUp());
    EXPECT_EQ(platform::Rating::instance()->launchCount(), 1);
    EXPECT_TRUE(view->optionsPageShown());
    EXPECT_FALSE(view->sectionsPageShown());
    EXPECT_EQ(view->startButton()->getText(), QStringLiteral("Let's get started!"));
    EXPECT_FALSE(view->startButtonEnabled());
    EXPECT_TRUE(view->helpButton()->isHidden());
    EXPECT_TRUE(view->chartButton()->isHidden());
    // The wait runs the event loop, so a sections request sent too early would have time to reach
    // the server before the list of calls is checked.
    QTest::qWait(50);
    EXPECT_TRUE(calls(QStringLiteral("getSectionsByBoard")).isEmpty());

    // Edexcel, then start.
    click(view->boardOptionsBar()->buttons().at(1));
    EXPECT_TRUE(view->startButtonEnabled());
    click(view->startButton());
    // Read straight after the press with no wait, so the options must be written during the press
    // itself. The board is the first of the three entries.
    EXPECT_EQ(files().readData(PellitonHomeView::OPTIONS_UPDATE_FILENAME),
              (QVariantList{QStringLiteral("Edexcel"), QString(), QString()}));
    ASSERT_TRUE(testsupport::waitFor([&] { return view->sectionsPageShown(); }));

    const auto sections = calls(QStringLiteral("getSectionsByBoard"));
    ASSERT_EQ(sections.size(), 1);
    EXPECT_EQ(sections[0].service, QStringLiteral("GeographyRevision"));
    // The request carries the board in capitals, while the options file and the cache file names
    // keep the spelling `Edexcel`.
    EXPECT_EQ(sections[0].args, QVariantList{QStringLiteral("EDEXCEL")});
    EXPECT_EQ(buttonTexts(),
              (QStringList{QStringLiteral("Weather and Climate"), QStringLiteral("Rivers"),
                           QStringLiteral("Urban Environments"), QStringLiteral("Population")}));
    // The button's object name is the full key, prefix included; the text checked above has lost
    // `free_`.
    EXPECT_EQ(view->sectionButtons().first()->objectName(), QStringLiteral("free_Weather and Climate"));
    EXPECT_FALSE(view->helpButton()->isHidden());
    EXPECT_FALSE(view->chartButton()->isHidden());
    EXPECT_EQ(files().readData(PellitonHomeView::CATEGORIES_FILENAME).size(), 4);

    // A section press downloads, stores and opens the quiz.
    click(sectionButton(QStringLiteral("Rivers")));
    // Checked before the wait below, since the reply that opens the quiz can only be handled once
    // the event loop runs.
    EXPECT_EQ(sectionButton(QStringLiteral("Rivers"))->getText(), PellitonHomeView::DOWNLOADING_LABEL);
    ASSERT_TRUE(testsupport::waitFor([&] { return qobject_cast<MCQs *>(activeView()) != nullptr; }));
    const auto questions = calls(QStringLiteral("getQuestionsMinBySection"));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0].args, (QVariantList{QStringLiteral("Rivers"), QStringLiteral("EDEXCEL")}));

    // The file name is the prefix, the section key and the board as stored: `PLCategory`, `Rivers`
    // and `Edexcel`.
    const QVariantList cache = files().readData(QStringLiteral("PLCategoryRiversEdexcel"));
    const QVariantList date =
        files().readData(QStringLiteral("CATEGORY_UPDATE_FILENAME_PREFIXRiversEdexcel"));
    ASSERT_EQ(date.size(), 1);
    EXPECT_EQ(date[0].typeId(), QMetaType::QDateTime);
    // The stored date is the moment of the download by the local clock, not the server's last
    // update; five seconds either way allow for a slow run.
    EXPECT_LE(qAbs(date[0].toDateTime().msecsTo(QDateTime::currentDateTime())), 5000);

    const QStringList served = questionTexts(server.questions(QStringLiteral("Rivers")));
    const QStringList played = questionTexts(controller()->questionData());
    // Ten different questions have 3,628,800 orders, so a shuffle that picks them evenly would
    // almost never give the served order and fail the check below by chance.
    ASSERT_GE(served.size(), 10);
    // The cache holds the questions in the order played, so the shuffle comes before the list is
    // stored.
    EXPECT_EQ(questionTexts(cache), played);
    EXPECT_NE(played, served) << "the list is shuffled";
    // Sorted copies compare equal only if the shuffle lost and repeated nothing.
    QStringList a = played, b = served;
    a.sort();
    b.sort();
    EXPECT_EQ(a, b);
    EXPECT_EQ(controller()->sectionTitle(), QStringLiteral("Rivers"));
    EXPECT_EQ(controller()->sectionDisplayName(), QStringLiteral("Rivers"));
    EXPECT_EQ(controller()->questionNumber(), 0);

    // The next launch builds the sections page from the cache, without a sections call.
    settle();
    // Without this the sections call of the first launch would still be counted in the checks on
    // the second.
    server.clearRequests();
    launch();
    ASSERT_TRUE(testsupport::waitFor([&] { return home()->sectionsPageShown(); }));
    EXPECT_EQ(buttonTexts(),
              (QStringList{QStringLiteral("Weather and Climate"), QStringLiteral("Rivers"),
                           QStringLiteral("Urban Environments"), QStringLiteral("Population")}));
    settle();
    QTest::qWait(50);
    EXPECT_TRUE(calls(QStringLiteral("getSectionsByBoard")).isEmpty());
    // A launch from the cache still asks for the last update, and stores the answer for later
    // freshness checks.
    EXPECT_EQ(calls(QStringLiteral("getLastUpdate")).size(), 1);
    EXPECT_EQ(files().readData(PellitonHomeView::DATABASE_LASTUPDATE_FILENAME).size(), 1);
}

// The key with its prefix goes into the request, the title and the cache file name; only the
// button and the display name drop `free_`.
TEST_F(HomeFixture, FreeSectionShowsItsNameAndKeepsItsKey)
{
    storeChoiceAndSections(QStringLiteral("AQA"), {QStringLiteral("free_Rivers"), QStringLiteral("Coasts")});
    launch();
    ASSERT_TRUE(testsupport::waitFor([&] { return home()->sectionsPageShown(); }));
    EXPECT_EQ(buttonTexts(), (QStringList{QStringLiteral("Rivers"), QStringLiteral("Coasts")}));
    click(sectionButton(QStringLiteral("free_Rivers")));
    ASSERT_TRUE(testsupport::waitFor([&] { return qobject_cast<MCQs *>(activeView()) != nullptr; }));
    EXPECT_EQ(calls(QStringLiteral("getQuestionsMinBySection"))[0].args,
              (QVariantList{QStringLiteral("free_Rivers"), QStringLiteral("AQA")}));
    EXPECT_EQ(controller()->sectionTitle(), QStringLiteral("free_Rivers"));
    EXPECT_EQ(controller()->sectionDisplayName(), QStringLiteral("Rivers"));
    EXPECT_FALSE(files().readData(QStringLiteral("PLCategoryfree_RiversAQA")).isEmpty());
}

} // namespace
