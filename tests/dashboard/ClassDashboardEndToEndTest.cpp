// A student's whole way through the class dashboard: log in, join the class with its code, list
// its assignments, play one in the order the assignment fixes, and report the answer.
#include "DashboardFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString PASSWORD = QStringLiteral("Revise+Pass&1=%\u00e9 ok");

class ClassDashboardEndToEnd : public DashboardFixture
{
protected:
    // A wrong tap on the second answer button, then the right one: the attributes of the action
    // reported for that question.
    QVariantMap answerWrongThenRight(MCQs *quiz)
    {
        dashboard->calls.clear();
        click(quiz->answerButton(2));
        click(quiz->answerButton(1));
        QVariantMap attributes;
        for (const auto &c : dashboard->calls)
            if (c.operation == "setActionAttributes")
                attributes.insert(c.attributes);
        return attributes;
    }
    static QJsonArray payload(const QVariantMap &attributes, const char *name)
    {
        return QJsonDocument::fromJson(attributes.value(QLatin1String(name)).toString().toUtf8()).array();
    }
};

TEST_F(ClassDashboardEndToEnd, JoinListPlayAndReport)
{
    launch();
    Login *login = loginFromRequest();
    ASSERT_NE(login, nullptr);
    type(login->userNameField(), QStringLiteral("student1"));
    type(login->passwordField(), PASSWORD);
    press(login->mainButton());
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return home() && app->navigator(0)->length() == 3 && !app->navigator(0)->isTransitioning(); }));
    settle();

    app->navigator(0)->pushView<DashboardLogin>(controller());
    DashboardLogin *classCode = waitForView<DashboardLogin>();
    ASSERT_NE(classCode, nullptr);
    EXPECT_EQ(classCode->userNameField()->placeholderText(), "Ada Okafor");
    type(classCode->classCodeField(), QStringLiteral("GEO456"));
    press(classCode->mainButton());
    dashboard->emitResult("validateClassCode", 200);
    ASSERT_NE(waitForView<PellitonHomeView>(), nullptr);
    const QString user = controller()->zzishUser();
    ASSERT_FALSE(user.isEmpty());

    Assignments *assignments = pushAssignments();
    ASSERT_NE(assignments, nullptr);
    ASSERT_TRUE(waitForRows(assignments));
    const auto gets = server.requestsOfKind("zzish");
    ASSERT_FALSE(gets.isEmpty());
    EXPECT_EQ(gets.last().path, "/zzish/profiles/student1/groups/code/GEO456/assignments");
    pressRow(assignments, 0);
    MCQs *quiz = waitForView<MCQs>();
    ASSERT_NE(quiz, nullptr);

    // The assignment's seed, 2^32 + 7, orders the questions as seed 7 does.
    QVariantList expected = server.questions("Rivers");
    Assignments::randomisePositonings(expected, 7);
    ASSERT_FALSE(expected.isEmpty());
    const QVariantMap first = expected.first().toMap();
    EXPECT_EQ(controller()->questionData().value(0).toMap().value("QUESTION"), first.value("QUESTION"));

    const QStringList before = dashboardOperations();
    EXPECT_TRUE(before.contains("createActivity"));
    EXPECT_TRUE(before.contains("startActivity"));
    const QVariantMap attributes = answerWrongThenRight(quiz);
    ASSERT_TRUE(dashboardOperations().contains("saveAction"));
    const auto parsed = [&](const char *name) { return payload(attributes, name); };
    const QJsonArray question = parsed("richFormatQuestion");
    ASSERT_FALSE(question.isEmpty());
    EXPECT_EQ(question[0].toObject().value("value").toString(), first.value("QUESTION").toString());
    const QJsonArray alternatives = parsed("richFormatAlternative");
    ASSERT_EQ(alternatives.size(), 4);
    EXPECT_EQ(alternatives[0].toObject().value("correct").toString(), "true");
    EXPECT_EQ(alternatives[0].toObject().value("values").toArray()[0].toObject().value("value").toString(),
              first.value("ANSWER").toString());
    const QJsonArray response = parsed("richFormatResponse");
    ASSERT_EQ(response.size(), 1);
    EXPECT_EQ(response[0].toObject().value("type").toString(), "html");
    EXPECT_EQ(response[0].toObject().value("value").toString(), quiz->firstResponse())
        << "the first, wrong, tap is reported";
    EXPECT_NE(quiz->firstResponse(), first.value("ANSWER").toString());
    EXPECT_FALSE(attributes.value("correct").toBool());
    EXPECT_EQ(attributes.value("score").toInt(), 150);
}

// The teacher sees the question and answers as the server sent them, however the quiz bounds and
// cleans them for its page.
TEST_F(ClassDashboardEndToEnd, TheReportCarriesTheRecordAsReceived)
{
    storeLink(QStringLiteral("GEO456"));
    launch();
    controller()->setZzishUser(QStringLiteral("user-ada"));
    controller()->setZzishClassCode(QStringLiteral("GEO456"));
    const QString beyondThePage = QString(5000, QLatin1Char('m'));
    const QString questionText =
        QStringLiteral("<p>Which <b>river</b> landform is this? <img src=\"meander.png\"/></p>") +
        beyondThePage;
    const QStringList answers{QStringLiteral("A <i>meander</i> <img src=\"a.png\"/>") + beyondThePage,
                              QStringLiteral("An <i>oxbow</i> lake <img src=\"b.png\"/>") + beyondThePage,
                              QStringLiteral("A levee") + beyondThePage,
                              QStringLiteral("A delta <img src=\"d.png\">")};
    QVariantList records;
    for (int i = 0; i < 10; ++i)
        records << QVariantMap{{"QUESTION", questionText},
                               {"ANSWER", answers[0]},
                               {"WRONG_ANS_1", answers[1]},
                               {"WRONG_ANS_2", answers[2]},
                               {"WRONG_ANS_3", answers[3]},
                               {"EXPLANATION", "Erosion and deposition."},
                               {"IMAGE", ""},
                               {"INDEX", QString::number(500 + i)}};
    server.setReplyOverride(QStringLiteral("getQuestionsMinBySection"), records);
    Assignments *assignments = pushAssignments();
    ASSERT_NE(assignments, nullptr);
    ASSERT_TRUE(waitForRows(assignments));
    pressRow(assignments, 0);
    MCQs *quiz = waitForView<MCQs>();
    ASSERT_NE(quiz, nullptr);
    ASSERT_NE(quiz->answerButton(2)->getText(), answers[1]) << "the page shows the bounded text";

    const QVariantMap attributes = answerWrongThenRight(quiz);
    const auto html = [](const QString &text) { return QJsonObject{{"type", "html"}, {"value", text}}; };
    EXPECT_EQ(payload(attributes, "richFormatQuestion"), QJsonArray{html(questionText)});
    QJsonArray alternatives;
    for (int k = 0; k < 4; ++k)
        alternatives.append(
            QJsonObject{{"correct", k == 0 ? "true" : "false"}, {"values", QJsonArray{html(answers[k])}}});
    EXPECT_EQ(payload(attributes, "richFormatAlternative"), alternatives);
    EXPECT_EQ(payload(attributes, "richFormatResponse"), QJsonArray{html(answers[1])})
        << "the first, wrong, tap as its record holds it";
}

} // namespace
