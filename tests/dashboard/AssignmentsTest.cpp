// The assignments screen: the rows built from a class-dashboard reply, the seeded question order,
// and the screen driven in the whole application against the stand-in's assignments.
#include "DashboardFixture.h"

#include "views/InfoPage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace {

// --- rows from a reply ---

constexpr qint64 NOW = 1767225600000;   // 2026-01-01 00:00 UTC
// The default end of validity. It lies far after NOW, so a record expires only when a test gives
// it another validTo.
constexpr qint64 LATER = 4102444800000; // 2100-01-01 00:00 UTC

// A complete record that rowsFor accepts; tests spoil one member at a time. An access of -1 means
// unlimited attempts. Since validFrom is fixed at 1000, the expected seed is 1000 plus the used
// count.
QJsonObject record(const QString &name, double used, double access, double validTo = LATER)
{
    return QJsonObject{{"uuid", "id-" + name},
                       {"name", name},
                       {"activityDefType", "Rivers"},
                       {"validFrom", 1000},
                       {"validTo", validTo},
                       {"used", used},
                       {"access", access},
                       {"attributes", QJsonObject{}}};
}

QJsonValue reply(const QJsonArray &payload)
{
    return QJsonObject{{"status", 200}, {"payload", payload}};
}

// Reads one column in row order. Booleans and numbers come out as text, and a row without the
// member gives an empty string, so the list is as long as the rows.
QStringList field(const QVariantList &rows, const char *name)
{
    QStringList out;
    for (const QVariant &row : rows)
        out << row.toMap().value(QLatin1String(name)).toString();
    return out;
}

// Of the five records the deleted one is dropped and the rest are turned round, so every expected
// list reads D, C, B, A. D ends exactly at NOW, B has used 3 of 3 and C has no limit.
TEST(AssignmentRows, ListedInReverseWithTheirTexts)
{
    QJsonObject deleted = record("Deleted", 0, 3);
    deleted.insert("attributes", QJsonObject{{"deleted", true}});
    const auto rows = Assignments::rowsFor(
        reply({record("A", 0, 3), record("B", 3, 3), deleted, record("C", 1, -1), record("D", 0, 3, NOW)}),
        NOW);
    ASSERT_TRUE(rows);
    EXPECT_EQ(field(*rows, "theName"), QStringList({"D", "C", "B", "A"}))
        << "reversed, the deleted one left out";
    EXPECT_EQ(field(*rows, "label"), QStringList({"Topic:\nD", "Topic:\nC", "Topic:\nB", "Topic:\nA"}));
    EXPECT_EQ(field(*rows, "attempts"),
              QStringList({"Attempts:\n0/3", "Attempts:\nUnlimited", "Attempts:\n3/3", "Attempts:\n0/3"}));
    // The tests run in London's time zone: midnight UTC on 1 January is midnight there too.
    EXPECT_EQ(field(*rows, "date"), QStringList({"Expires:\nExpired", "Expires:\n01-01-00\n00:00",
                                                 "Expires:\n01-01-00\n00:00", "Expires:\n01-01-00\n00:00"}));
    EXPECT_EQ(field(*rows, "but_enabled"), QStringList({"false", "true", "false", "true"}))
        << "expired at its own moment; used up at 3 of 3; never used up when unlimited";
    // validFrom plus used: 1000 + 0 for D, 1000 + 1 for C, 1000 + 3 for B and 1000 + 0 for A.
    EXPECT_EQ(field(*rows, "seed"), QStringList({"1000", "1001", "1003", "1000"}));
    EXPECT_EQ(field(*rows, "uuid"), QStringList({"id-D", "id-C", "id-B", "id-A"}));
    EXPECT_EQ(field(*rows, "activityID"), QStringList({"Rivers", "Rivers", "Rivers", "Rivers"}));
}

TEST(AssignmentRows, SummerExpiryIsShownInLocalTime)
{
    // 2030-07-01 12:05 UTC is 13:05 in London's summer time.
    const auto rows = Assignments::rowsFor(reply({record("S", 0, 1, 1909137900000)}), NOW);
    ASSERT_TRUE(rows);
    EXPECT_EQ(field(*rows, "date"), QStringList({"Expires:\n01-07-30\n13:05"}));
}

// A malformed or unusual reply and its outcome. No value from rowsFor stands for the dialog; an
// empty list of rows is a different outcome and shows none.
struct OddReply {
    const char *name;
    QJsonValue data;
    bool dialog;        // the no-assignments dialog instead of rows
    QStringList listed; // names of the rows when there are rows
};

class AssignmentOddReplies : public ::testing::TestWithParam<OddReply>
{
};

TEST_P(AssignmentOddReplies, AreListedSafely)
{
    const auto rows = Assignments::rowsFor(GetParam().data, NOW);
    EXPECT_EQ(!rows.has_value(), GetParam().dialog);
    if (rows) {
        EXPECT_EQ(field(*rows, "theName"), GetParam().listed);
    }
}

// Works on its own copy of the object, as does the next helper, so calls can be nested around a
// fresh record.
QJsonObject without(QJsonObject o, const char *member)
{
    o.remove(QLatin1String(member));
    return o;
}

QJsonObject with(QJsonObject o, const char *member, const QJsonValue &value)
{
    o.insert(QLatin1String(member), value);
    return o;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssignmentOddReplies,
    ::testing::Values(
        OddReply{"emptyPayload", reply({}), true, {}},
        OddReply{"payloadNotAList", QJsonObject{{"payload", "none"}}, true, {}},
        OddReply{"noPayload", QJsonObject{{"status", 200}}, true, {}},
        OddReply{"notAnObject", QJsonValue(QJsonValue::Undefined), true, {}},
        OddReply{
            "recordsLackingAField",
            reply({without(record("noName", 0, 1), "name"), without(record("noValidTo", 0, 1), "validTo"),
                   without(record("noUsed", 0, 1), "used"), without(record("noAccess", 0, 1), "access"),
                   without(record("noType", 0, 1), "activityDefType"), record("kept", 0, 1)}),
            false,
            {"kept"}},
        OddReply{
            "recordsOfTheWrongTypes",
            reply({with(record("usedWord", 0, 1), "used", "two"), with(record("nameNumber", 0, 1), "name", 5),
                   with(record("validToText", 0, 1), "validTo", "tomorrow"),
                   with(record("accessEmpty", 0, 1), "access", ""), QJsonValue("not a record"),
                   record("kept", 0, 1)}),
            false,
            {"kept"}},
        OddReply{
            "attributesAbsentOrNullDeleted",
            reply({without(record("noAttributes", 0, 1), "attributes"),
                   with(record("nullDeleted", 0, 1), "attributes", QJsonObject{{"deleted", QJsonValue()}}),
                   with(record("deletedFalse", 0, 1), "attributes", QJsonObject{{"deleted", false}})}),
            false,
            {"nullDeleted", "noAttributes"}},
        OddReply{"allDeleted",
                 reply({with(record("gone", 0, 1), "attributes", QJsonObject{{"deleted", "2024-01-01"}})}),
                 false,
                 {}}),
    [](const auto &row) { return std::string(row.param.name); });

// A count or time sent as a numeric text reads as that number: the row is the one the number gives.
struct NumericText {
    const char *name;
    const char *member;
    double number;
    const char *text;
};

class AssignmentNumericTexts : public ::testing::TestWithParam<NumericText>
{
};

TEST_P(AssignmentNumericTexts, CountAsTheirNumbers)
{
    const NumericText &c = GetParam();
    const auto fromNumber = Assignments::rowsFor(reply({with(record("T", 3, 5), c.member, c.number)}), NOW);
    const auto fromText = Assignments::rowsFor(reply({with(record("T", 3, 5), c.member, c.text)}), NOW);
    ASSERT_TRUE(fromNumber && fromText);
    ASSERT_EQ(fromText->size(), 1) << "the record is listed";
    EXPECT_EQ(*fromText, *fromNumber);
}

INSTANTIATE_TEST_SUITE_P(Cases, AssignmentNumericTexts,
                         ::testing::Values(NumericText{"used", "used", 3, "3"},
                                           NumericText{"usedUp", "used", 5, "5"},
                                           NumericText{"accessUnlimited", "access", -1, "-1"},
                                           NumericText{"accessWithBlanks", "access", 4, " 4 "},
                                           NumericText{"validTo", "validTo", 1909137900000, "1909137900000"},
                                           NumericText{"validToPassed", "validTo", NOW, "1767225600000"},
                                           NumericText{"validFrom", "validFrom", 4294967301, "4294967301"},
                                           NumericText{"validFromFraction", "validFrom", 2.5, "2.5"}),
                         [](const auto &row) { return std::string(row.param.name); });

// The two numbers that make up a seed and the exact text their sum must have.
struct SeedCase {
    const char *name;
    double validFrom;
    double used;
    const char *seedText;
};

class AssignmentSeedTexts : public ::testing::TestWithParam<SeedCase>
{
};

TEST_P(AssignmentSeedTexts, AreTheSumInDecimal)
{
    QJsonObject r = record("S", GetParam().used, -1);
    r.insert("validFrom", GetParam().validFrom);
    const auto rows = Assignments::rowsFor(reply({r}), NOW);
    ASSERT_TRUE(rows);
    EXPECT_EQ(field(*rows, "seed"), QStringList{GetParam().seedText});
}

// The texts must be plain decimals, with no exponent and no lost digits: 4294967301 + 2 gives
// 4294967303. Above 2^53 a double holds only even numbers at first, so the third row uses values
// that are exact there. The last row keeps a fraction.
INSTANTIATE_TEST_SUITE_P(Cases, AssignmentSeedTexts,
                         ::testing::Values(SeedCase{"aboveTwoPow32", 4294967296.0 + 5, 2, "4294967303"},
                                           SeedCase{"milliseconds", 1725235200000, 1, "1725235200001"},
                                           SeedCase{"beyondTwoPow53", 9007199254740994.0, 2,
                                                    "9007199254740996"},
                                           SeedCase{"fraction", 2.5, 0, "2.5"}),
                         [](const auto &row) { return std::string(row.param.name); });

// --- the seeded order ---

QVariantList numbered(int count)
{
    // Each element equals its starting index, so a shuffled list reads directly as the new order.
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list << i;
    return list;
}

// The shuffle changes the list in place; taking it by value leaves the caller's list alone.
QList<int> order(QVariantList list, double seed)
{
    Assignments::randomisePositonings(list, seed);
    QList<int> out;
    for (const QVariant &v : list)
        out << v.toInt();
    return out;
}

// The same seed must give every pupil's device the same order, so the expected lists are written
// out in full. Only the whole part counts, which makes 7.9 act as 7, and lists of no or one
// element must pass through unharmed.
TEST(AssignmentShuffle, TheSeedFixesTheOrder)
{
    // Worked out apart from this code from the noise generator's definition.
    EXPECT_EQ(order(numbered(10), 7), QList<int>({7, 8, 5, 0, 1, 4, 2, 3, 6, 9}));
    EXPECT_EQ(order(numbered(10), 8), QList<int>({7, 5, 1, 3, 4, 6, 9, 8, 0, 2})) << "one attempt more";
    // validFrom 2^32 + 5 with used 2: the seed text of 2^32 + 7, the generator seed 7.
    EXPECT_EQ(order(numbered(10), QStringLiteral("4294967303").toDouble()), order(numbered(10), 7));
    EXPECT_EQ(order(numbered(10), std::nan("")), order(numbered(10), 0)) << "not a number seeds 0";
    EXPECT_EQ(order(numbered(10), 7.9), order(numbered(10), 7));
    EXPECT_TRUE(order(numbered(0), 7).isEmpty());
    EXPECT_EQ(order(numbered(1), 7), QList<int>({0}));
}

// --- the row renderer ---

TEST(AssignmentTopic, AVeryLongNameEndsInThreeLinesWithDots)
{
    // Fixes both scales so that widths and line breaks do not depend on what an earlier test left
    // behind.
    Constants::SCALE_X = 1;
    Constants::SCALE_Average = 1;
    const QString shortTopic = QStringLiteral("Topic:\nRivers");
    EXPECT_EQ(AssignmentsSectionListItemRenderer::shortenedTopic(shortTopic), shortTopic);

    // The phrase has 26 characters, so eight of them after the 7-character heading make 215, far
    // more than three lines hold.
    const QString longTopic =
        QStringLiteral("Topic:\n") + QString(QStringLiteral("Meanders and ox-bow lakes ")).repeated(8);
    const QString shown = AssignmentsSectionListItemRenderer::shortenedTopic(longTopic);
    ASSERT_TRUE(shown.endsWith(QLatin1String("...")));
    // Without its three dots the shown text must be an unchanged beginning of the full topic.
    const QString kept = shown.chopped(3);
    EXPECT_TRUE(longTopic.startsWith(kept));
    const double width = AssignmentsSectionListItemRenderer::topicWidth();
    using R = AssignmentsSectionListItemRenderer;
    EXPECT_EQ(R::lineCount(R::columnText(shown, width)), 3);
    // One character more has to spill onto a fourth line. Together with the count of three above,
    // this rules out a cut that is too short as well as one that is too long.
    EXPECT_GT(R::lineCount(R::columnText(longTopic.left(kept.size() + 1) + "...", width)), 3)
        << "the longest prefix that fits";

    // A topic that fits in no width at all still ends.
    const QString unbroken = QString(2000, QLatin1Char('W'));
    const QString cut = R::shortenedTopic(unbroken);
    EXPECT_TRUE(cut.endsWith(QLatin1String("...")));
    EXPECT_LE(R::lineCount(R::columnText(cut, width)), 3);
    Constants::resetToStartValues();
}

// --- the screen in the application ---

class AssignmentsScreen : public DashboardFixture
{
};

// No class link is stored before the launch. The screen then opens its dialog in place of the
// loading picture and text, yet still marks the controller as doing an assignment.
TEST_F(AssignmentsScreen, WithoutAClassLinkNothingIsAskedAndClosingLeadsToTheFirstTab)
{
    launch();
    Assignments *screen = pushAssignments(1);
    ASSERT_NE(screen, nullptr);
    const platform::DialogRequest *dialog = dialogs->openDialog(Assignments::NOT_CONNECTED_DIALOG);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title, "Connect with the rest of your class!");
    EXPECT_EQ(dialog->buttons, QStringList{"Back"});
    EXPECT_FALSE(screen->connectedGraphic()->isVisible());
    EXPECT_FALSE(screen->message()->isVisible());
    EXPECT_TRUE(controller()->doingAssignment());
    EXPECT_TRUE(dialogs->close(Assignments::NOT_CONNECTED_DIALOG, 0));
    EXPECT_EQ(app->selectedIndex(), 0);
    // Checked last, so it covers both the opening and the closing of the screen.
    EXPECT_TRUE(server.requestsOfKind("zzish").isEmpty());
}

// The link is stored before the launch so that the application starts as a joined class. The three
// rows cover the three states: attempts left, expired although unlimited, and used up.
TEST_F(AssignmentsScreen, ListsTheClassAssignmentsNewestFirst)
{
    storeLink("GEO456");
    launch();
    Assignments *screen = pushAssignments();
    ASSERT_NE(screen, nullptr);
    // The spinner and the loading text have to be checked before the wait, because both are hidden
    // once the rows are in.
    EXPECT_TRUE(screen->connectedGraphic()->spinning());
    EXPECT_EQ(screen->message()->text(), Assignments::LOADING_TEXT);
    ASSERT_TRUE(waitForRows(screen));
    EXPECT_FALSE(screen->connectedGraphic()->isVisible());
    EXPECT_FALSE(screen->message()->isVisible());
    // The first name is left out here because it is long; its shortened label is checked below.
    EXPECT_EQ(column(screen, "theName").mid(1), QStringList({"Tectonic Hazards", "Coasts"}));
    EXPECT_EQ(column(screen, "attempts"),
              QStringList({"Attempts:\n2/5", "Attempts:\nUnlimited", "Attempts:\n3/3"}));
    EXPECT_EQ(column(screen, "date")[1], "Expires:\nExpired");
    const QString topic = column(screen, "label")[0];
    EXPECT_TRUE(topic.startsWith("Topic:\nRivers from source")) << topic.toStdString();
    EXPECT_TRUE(topic.endsWith("...")) << "the long name is shortened, and kept so";
    EXPECT_TRUE(screen->list()->isRowEnabled(0));
    EXPECT_FALSE(screen->list()->isRowEnabled(1));
    EXPECT_FALSE(screen->list()->isRowEnabled(2));
    EXPECT_EQ(screen->list()->sizeHintForRow(0), 55);
    EXPECT_EQ(screen->list()->sizeHintForRow(2), 53);

    // Disabled rows take no press: no selection, no questions call.
    pressRow(screen, 2);
    pressRow(screen, 1);
    // Lets anything the presses may have queued run first, so that the checks for no effect are
    // not merely early.
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->list()->selectedIndex(), -1);
    EXPECT_TRUE(calls("getQuestionsBySection").isEmpty() && calls("getQuestions").isEmpty());
    EXPECT_FALSE(screen->list()->rowData(2).value("loading").toBool());

    // A rotation draws every row again; the shortened topic stays.
    app->resize(480, 320);
    // The orientation follows the resize only once its events have been handled, hence the wait;
    // the call after it lets the remaining redraws finish.
    testsupport::waitFor([&] { return Constants::ORIENTATION == Constants::LANDSCAPE; });
    QCoreApplication::processEvents();
    EXPECT_EQ(column(screen, "label")[0], topic);
    EXPECT_EQ(screen->list()->model()->rowCount(), 3);
}

// This class is linked but has nothing set, so a request is made and its empty list opens a
// different dialog from the one for a missing link. Closing either leads to the first tab.
TEST_F(AssignmentsScreen, AnEmptyClassShowsTheNoAssignmentsDialog)
{
    storeLink("EMPTY1");
    launch();
    Assignments *screen = pushAssignments(1);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(
        testsupport::waitFor([&] { return dialogs->openDialog(Assignments::NO_ASSIGNMENTS_DIALOG); }));
    EXPECT_EQ(dialogs->openDialog(Assignments::NO_ASSIGNMENTS_DIALOG)->title,
              "You don't have any assignments");
    EXPECT_EQ(screen->list()->model()->rowCount(), 0);
    EXPECT_TRUE(dialogs->close(Assignments::NO_ASSIGNMENTS_DIALOG, 0));
    EXPECT_EQ(app->selectedIndex(), 0);
}

TEST_F(AssignmentsScreen, AFailedRequestKeepsTheLoadingTextAndShowsNoDialog)
{
    storeLink("GEO456");
    // Set before the launch so that the first class-dashboard request already meets the fault.
    server.setFault("zzish", standin::Fault::Http500);
    launch();
    Assignments *screen = pushAssignments();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(testsupport::waitFor([&] { return !server.requestsOfKind("zzish").isEmpty(); }));
    // The request's arrival does not show that its failure has been handled, and nothing visible
    // marks that moment, so the test gives it a fixed time before checking that nothing changed.
    QTest::qWait(200);
    EXPECT_TRUE(screen->message()->isVisible());
    EXPECT_EQ(screen->message()->text(), Assignments::LOADING_TEXT);
    EXPECT_EQ(dialogs->openDialog(HTTPService::CONNECTION_ERROR_DIALOG), nullptr);
    EXPECT_EQ(screen->list()->model()->rowCount(), 0);
}

TEST_F(AssignmentsScreen, APressOpensTheQuizInTheAssignmentsOrderWithAnActivity)
{
    storeLink("GEO456");
    launch();
    controller()->setZzishUser(QStringLiteral("user-ada"));
    controller()->setZzishClassCode(QStringLiteral("GEO456"));
    // Turned off so that the true value checked later must come from opening the assignment.
    controller()->setSaveResultToGraph(false);
    Assignments *screen = pushAssignments();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitForRows(screen));
    // Drops the calls made while starting up, so that indices 0 to 2 below belong to the press.
    dashboard->calls.clear();

    pressRow(screen, 0);
    // Read straight after the press, while the questions are still on their way and the quiz has
    // not replaced the list.
    EXPECT_TRUE(screen->list()->rowData(0).value("loading").toBool()) << "the row shows its loading text";
    MCQs *quiz = waitForView<MCQs>();
    ASSERT_NE(quiz, nullptr);
    EXPECT_EQ(controller()->sectionTitle(), "Rivers");
    EXPECT_TRUE(controller()->doingAssignment());
    EXPECT_TRUE(controller()->saveResultToGraph());
    EXPECT_EQ(quiz->questionNumberText(), "Question: 1 of 10");

    // The seed 2^32 + 7 orders the section's questions as seed 7 does.
    QVariantList expected = server.questions("Rivers");
    // Applies the shuffle to the server's own list, so the comparison shows both that the right
    // section was fetched and that its order was not disturbed on the way to the quiz.
    Assignments::randomisePositonings(expected, 7);
    QStringList expectedQuestions, shownQuestions;
    for (const QVariant &q : expected)
        expectedQuestions << q.toMap().value("QUESTION").toString();
    for (const QVariant &q : controller()->questionData())
        shownQuestions << q.toMap().value("QUESTION").toString();
    EXPECT_EQ(shownQuestions, expectedQuestions);

    ASSERT_GE(dashboard->calls.size(), 3);
    EXPECT_EQ(dashboard->calls[0].operation, "createActivity");
    EXPECT_EQ(dashboard->calls[0].args.mid(0, 2), QStringList({"user-ada", "Rivers"}));
    // The activity's id is not known beforehand. It is taken from the first call and must turn up
    // again in the call that ties it to the assignment and class, and in the controller.
    const QString activity = dashboard->calls[0].args.value(2);
    EXPECT_EQ(dashboard->calls[1].operation, "setActivityAssignment");
    EXPECT_EQ(dashboard->calls[1].args, QStringList({activity, "b-202", "GEO456"}));
    EXPECT_EQ(dashboard->calls[2].operation, "startActivity");
    EXPECT_EQ(controller()->zzishActivity(), activity);
}

TEST_F(AssignmentsScreen, WithoutAClassDashboardUserTheQuizRecordsNoActivity)
{
    storeLink("GEO456");
    launch();
    controller()->setZzishUser(QString());
    controller()->setZzishClassCode(QStringLiteral("GEO456"));
    // Planted so that the check at the end means something: an opening without a user must empty
    // this value, or the new quiz would still carry the earlier assignment's activity.
    controller()->setZzishActivity(QStringLiteral("activity-of-an-earlier-assignment"));
    Assignments *screen = pushAssignments();
    ASSERT_TRUE(screen && waitForRows(screen));
    dashboard->calls.clear();
    pressRow(screen, 0);
    ASSERT_NE(waitForView<MCQs>(), nullptr);
    EXPECT_FALSE(dashboardOperations().contains("createActivity"));
    EXPECT_TRUE(controller()->zzishActivity().isEmpty());
}

// The quiz's home button opens dialog 52, whose button 1 quits. That must stop the activity and
// bring up an assignments view on the first tab, which then gets its rows without further help.
TEST_F(AssignmentsScreen, QuittingARunningAssignmentReturnsToTheList)
{
    storeLink("GEO456");
    launch();
    controller()->setZzishUser(QStringLiteral("user-ada"));
    controller()->setZzishClassCode(QStringLiteral("GEO456"));
    Assignments *screen = pushAssignments();
    ASSERT_TRUE(screen && waitForRows(screen));
    pressRow(screen, 0);
    MCQs *quiz = waitForView<MCQs>();
    ASSERT_NE(quiz, nullptr);
    quiz->homeBtn_clickHandler();
    ASSERT_TRUE(dialogs->close(52, 1)) << "Quit";
    Assignments *again = waitForView<Assignments>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(app->navigator(0)->activeView(), again);
    EXPECT_TRUE(dashboardOperations().contains("stopActivity"));
    EXPECT_TRUE(waitForRows(again));
}

} // namespace

namespace {

// The edition's switch, whether a class link is stored, and whether the button is expected.
struct HelpEntry {
    const char *name;
    bool zzish;
    bool link;
    bool shown;
};

class AssignmentsFromHelp : public DashboardFixture, public ::testing::WithParamInterface<HelpEntry>
{
};

TEST_P(AssignmentsFromHelp, ButtonBelowTheClassDashboardButtonOnlyOnceJoined)
{
    const HelpEntry &c = GetParam();
    // The switch and the link are both set before the launch, so the application starts with them
    // in place.
    EditionSettings::setValue(QStringLiteral("zzish"), c.zzish);
    if (c.link)
        storeLink("GEO456");
    launch();
    app->navigator(0)->pushView<InfoPage>(controller());
    InfoPage *help = waitForView<InfoPage>();
    ASSERT_NE(help, nullptr);
    const QStringList labels = help->buttonLabels();
    EXPECT_EQ(labels.contains(InfoPage::ASSIGNMENTS), c.shown);
    if (!c.shown)
        return;
    // The button has to come directly after the connect or disconnect button, whichever is
    // showing. The check for at least 1 covers a missing label, which gives -1, and keeps the
    // index before it valid.
    const qsizetype at = labels.indexOf(InfoPage::ASSIGNMENTS);
    ASSERT_GE(at, 1);
    EXPECT_TRUE(labels[at - 1] == InfoPage::CONNECT_DASHBOARD ||
                labels[at - 1] == InfoPage::DISCONNECT_DASHBOARD);
    click(help->buttons().at(int(at)));
    Assignments *screen = waitForView<Assignments>();
    ASSERT_NE(screen, nullptr);
    // The screen must find its class link by itself, since this way in hands it nothing.
    EXPECT_EQ(screen->data(), nullptr) << "pushed with no data";
    EXPECT_TRUE(waitForRows(screen));
}

// Each of the first two rows lacks one condition, so together with the last they show that both
// are needed.
INSTANTIATE_TEST_SUITE_P(Cases, AssignmentsFromHelp,
                         ::testing::Values(HelpEntry{"switchOff", false, true, false},
                                           HelpEntry{"noClassLink", true, false, false},
                                           HelpEntry{"joined", true, true, true}),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
