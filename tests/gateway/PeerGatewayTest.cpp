// The gateway against a gateway built on the independent amf3-ts library
// (tests/peers/gateway-reply-peer.js): our requests decode there, its replies decode here.
#include "../support/TestSupport.h"
#include "controller/PellitonFatController.h"
#include "model/Constants.h"
#include "model/DataPersistence.h"
#include "model/EditionSettings.h"
#include "model/HTTPService.h"
#include "platform/dialogs/Dialogs.h"
#include "views/PellitonHomeView.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets its own Node process. The reply goes in on its standard input, and its standard
// output brings back a "PORT " line once and a "CALL " line for each call received. A test has to
// run startPeer() first, since the service pointer is null until that succeeds.
class PeerGateway : public ::testing::Test
{
protected:
    // Starts the peer answering every call with `reply`; fails the test when it cannot run.
    void startPeer(const QJsonValue &reply)
    {
        // A failed ASSERT leaves only this helper, not the test that called it. The callers
        // therefore wrap it in ASSERT_NO_FATAL_FAILURE, which stops them before they use the null
        // service pointer.
        const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        const QString dir = testsupport::sourceDir() + QStringLiteral("/tests/peers");
        ASSERT_FALSE(node.isEmpty()) << "node is not on PATH (scripts/install-deps)";
        ASSERT_TRUE(QFileInfo::exists(dir + QStringLiteral("/node_modules/amf3-ts/package.json")))
            << "amf3-ts is not installed; run `npm ci` in tests/peers";
        peer.setWorkingDirectory(dir);
        peer.start(node, {QStringLiteral("gateway-reply-peer.js")});
        ASSERT_TRUE(peer.waitForStarted());
        // QJsonDocument holds only a list or an object at its top level, so a text needs the
        // detour below: the text abc becomes ["abc"], and cutting one character from each end
        // leaves "abc" with its quotes.
        const QJsonDocument doc =
            reply.isArray() ? QJsonDocument(reply.toArray()) : QJsonDocument(reply.toObject());
        // A bare text is written as the one element of a compact JSON list without its brackets.
        peer.write(reply.isString()
                       ? QJsonDocument(QJsonArray{reply}).toJson(QJsonDocument::Compact).mid(1).chopped(1)
                       : doc.toJson(QJsonDocument::Compact));
        // Closing the channel gives the peer an end of input, which marks the reply as complete.
        peer.closeWriteChannel();
        ASSERT_TRUE(testsupport::waitFor([&] { return output().contains("PORT "); }, 10000));
        // Skips the five characters of "PORT " and reads up to the line's end. A text that is not
        // a number converts to 0, which the check below turns into a failure.
        const QByteArray line = output().mid(output().indexOf("PORT ") + 5);
        const int port = line.left(line.indexOf('\n')).toInt();
        ASSERT_GT(port, 0);

        // The constants are static and outlive a test, so they are reset before the edition's
        // settings are applied. The gateway address is overridden after that and before setUp(),
        // so the service finds the peer's port rather than the edition's own address.
        Constants::resetToStartValues();
        Constants::applyEditionSettings();
        EditionSettings::setValue(
            QStringLiteral("gateway"),
            QStringLiteral("http://127.0.0.1:%1/Pelliton/bin-debug/gateway.php").arg(port));
        dialogs = platform::RecordingDialogBackend::install();
        // The controller owns the way to the service, so the test only borrows the pointer. The
        // callback given to setUp() collects each questions reply in the order of arrival.
        service = controller.httpService();
        service->setUp(&screen, [this](const QVariant &r) { questions << r; });
    }

    // Also runs when startPeer() failed early; killing a process that was never started does
    // nothing. Waiting after the kill lets the process end before the QProcess member is
    // destroyed.
    void TearDown() override
    {
        peer.kill();
        peer.waitForFinished();
        Constants::resetToStartValues();
    }

    // Reading drains the process's buffer, so the text is added to _out and the whole output since
    // the start is returned. That lets waiting conditions and failure messages search it again and
    // again.
    QByteArray output()
    {
        _out += peer.readAllStandardOutput();
        return _out;
    }

    // Parses the whole output anew each time, so the list can grow between two calls. The five
    // characters of "CALL " are cut off and the rest of the line is one JSON object.
    QList<QJsonObject> calls()
    {
        QList<QJsonObject> out;
        for (const QByteArray &line : output().split('\n'))
            if (line.startsWith("CALL "))
                out << QJsonDocument::fromJson(line.mid(5)).object();
        return out;
    }

    // Declared before the controller so that the scoped storage is in place when the controller is
    // built and is still there when it is destroyed.
    testsupport::ScopedStorage storage;
    QProcess peer;
    QByteArray _out;
    PellitonFatController controller;
    HTTPService *service = nullptr;
    platform::RecordingDialogBackend *dialogs = nullptr;
    QObject screen;
    QVariantList questions;
};

TEST_F(PeerGateway, SectionsCallDecodesThereAndItsReplyDecodesHere)
{
    const QJsonArray rows{QJsonObject{{"SECTION", "free_Rivers"}, {"BOARD", "EDEXCEL"}},
                          QJsonObject{{"SECTION", "Urban Environments"}, {"BOARD", "EDEXCEL"}}};
    ASSERT_NO_FATAL_FAILURE(startPeer(rows));
    bool populated = false;
    service->addEventListener(HTTPService::POPULATE_SECTIONS, &screen,
                              [&](const platform::Event &) { populated = true; });
    // Set in mixed case on purpose: the peer must receive "EDEXCEL", as checked below.
    Constants::BOARD_CHOICE = QStringLiteral("Edexcel");
    service->actuallyMakeSectionsCall();
    // A dialog ends the wait too, so a failed call is reported at once with the peer's output
    // instead of after the full 10 s.
    ASSERT_TRUE(testsupport::waitFor([&] { return populated || !dialogs->shown.isEmpty(); }, 10000))
        << output().constData();
    ASSERT_TRUE(populated) << output().constData();

    const auto received = calls();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].value("target").toString(), QStringLiteral("GeographyRevision.getSectionsByBoard"));
    EXPECT_EQ(received[0].value("response").toString(), QStringLiteral("/1"));
    EXPECT_EQ(received[0].value("args").toArray(), QJsonArray{QStringLiteral("EDEXCEL")});
    // The rows come through unchanged, including the "free_" prefix of the first section name.
    EXPECT_EQ(controller.sectionsData(), rows.toVariantList());
}

TEST_F(PeerGateway, QuestionsArgumentsAndRecordsSurviveBothWays)
{
    // The records mix values that are easy to damage on the way: non-ASCII characters, markup with
    // angle brackets, an empty text and digits that must stay text. "Severn" and the key names
    // occur more than once, because AMF3 can send a repeated string as a reference to its first
    // occurrence.
    const QJsonArray records{QJsonObject{{"QUESTION", "Which river is longest in the UK?"},
                                         {"ANSWER", "Severn"},
                                         {"WRONG_ANS_1", "Thames"},
                                         {"WRONG_ANS_2", "Trent"},
                                         {"WRONG_ANS_3", "Wye"},
                                         {"EXPLANATION", "It flows 354 km \u2013 caf\u00e9"},
                                         {"IMAGE", ""},
                                         {"INDEX", "7"}},
                             QJsonObject{{"QUESTION", "<math><mfrac><mn>4500</mn><mn>30</mn></mfrac></math>"},
                                         {"ANSWER", "150"},
                                         {"WRONG_ANS_1", "15"},
                                         {"WRONG_ANS_2", "1500"},
                                         {"WRONG_ANS_3", "135000"},
                                         {"EXPLANATION", "Severn"},
                                         {"IMAGE", "dtm.svg"},
                                         {"INDEX", "8"}}};
    ASSERT_NO_FATAL_FAILURE(startPeer(records));
    Constants::BOARD_CHOICE = QStringLiteral("AQA");
    Constants::TIER1_CHOICE = QStringLiteral("Higher");
    service->makeQuestionsCall(QStringLiteral("free_Rivers \u00e9"));
    ASSERT_TRUE(
        testsupport::waitFor([&] { return !questions.isEmpty() || !dialogs->shown.isEmpty(); }, 10000));
    ASSERT_EQ(questions.size(), 1) << output().constData();
    EXPECT_EQ(questions[0].toList(), records.toVariantList());
    const auto received = calls();
    ASSERT_EQ(received.size(), 1);
    // The section name goes out exactly as given, while the tier "Higher" arrives as "HIGHER". The
    // last two arguments arrive as empty texts, so the list keeps its five places.
    EXPECT_EQ(received[0].value("args").toArray(),
              (QJsonArray{QStringLiteral("free_Rivers \u00e9"), "AQA", "HIGHER", "", ""}));
}

TEST_F(PeerGateway, LastUpdateTextFromThePeerIsStored)
{
    ASSERT_NO_FATAL_FAILURE(startPeer(QStringLiteral("2015-03-07 14:05:09")));
    service->makeLastUpdateCall();
    // Having no pending call is also true before anything was sent, so the peer must first have
    // seen the call. After that, zero pending calls means that the reply has been handled.
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return !calls().isEmpty() && service->connection()->pendingCalls() == 0; }, 10000));
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_EQ(calls()[0].value("args").toArray(), QJsonArray{});
    // The file holds a list with a single date-time, not the text the peer sent. The text names no
    // time zone and is taken as local time, so 14:05:09 stays 14:05:09 on the local clock.
    const QVariantList stored =
        controller.dataPersistence()->readData(PellitonHomeView::DATABASE_LASTUPDATE_FILENAME);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].toDateTime(), QDateTime(QDate(2015, 3, 7), QTime(14, 5, 9), Qt::LocalTime));
}

// Without its npm peer the peer tests fail with the message that says how to install it; the
// binary itself must not crash. Runs this binary again, on a source folder without the peer.
TEST(PeerGatewayWithoutPeer, FailsWithTheInstallMessage)
{
    QTemporaryDir empty;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PELLITON_SOURCE_DIR"), empty.path());
    QProcess run;
    run.setProcessEnvironment(env);
    // The dot in the filter matters: "PeerGateway.*" does not match the suite
    // PeerGatewayWithoutPeer, so the child process does not start this test again and recurse.
    run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=PeerGateway.*")});
    ASSERT_TRUE(run.waitForFinished(60000));
    const QByteArray out = run.readAllStandardOutput();
    // A crash would show as a different exit status, while GoogleTest returns 1 when tests ran and
    // failed. Both checks together tell a clean failure from a broken run.
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << out.constData();
    EXPECT_EQ(run.exitCode(), 1) << out.constData();
    // Node is looked up before the package, so a machine without Node gives the other message.
    EXPECT_TRUE(out.contains("amf3-ts is not installed; run `npm ci` in tests/peers") ||
                out.contains("node is not on PATH"))
        << out.constData();
}

} // namespace
