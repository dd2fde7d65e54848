// The run command's wiring: the application binary, pointed at the stand-in program on loopback
// the way scripts/run points it, loads the chosen board's sections once and then from the cache.
#include "../support/TestSupport.h"
#include "model/DataPersistence.h"
#include "views/PellitonHomeView.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class RunCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString portFile = dir.filePath(QStringLiteral("port"));
        standin.start(
            testsupport::binaryDir() + QStringLiteral("/tools/standin/pelliton-standin"),
            {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--port-file"), portFile});
        ASSERT_TRUE(standin.waitForStarted());
        // A started process may not be listening yet. QFile gives size 0 for a missing file as
        // well as an empty one, so this one test waits out both.
        ASSERT_TRUE(testsupport::waitFor([&] { return QFile(portFile).size() > 0; }, 10000));
        QFile file(portFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        root = QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(file.readAll().trimmed());
    }
    void TearDown() override
    {
        standin.terminate();
        standin.waitForFinished(5000);
    }

    // One run of the application, as scripts/run starts it, ended after `ms`.
    void runApplication(int ms)
    {
        QProcess app;
        app.start(testsupport::binaryDir() + QStringLiteral("/src/pelliton"),
                  {QStringLiteral("--storage"), storage.path(), QStringLiteral("--gateway"),
                   root + QStringLiteral("/Pelliton/bin-debug/gateway.php"), QStringLiteral("--web-root"),
                   root + QStringLiteral("/"), QStringLiteral("--zzish-root"),
                   root + QStringLiteral("/zzish"), QStringLiteral("--quit-after"), QString::number(ms)});
        // The limit has to cover start-up as well as `ms`, so keep `ms` well below 30000.
        ASSERT_TRUE(app.waitForFinished(30000));
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.exitCode(), 0);
    }

    // The gateway calls the stand-in has recorded, as "method ARG ARG".
    QStringList gatewayCalls()
    {
        QNetworkAccessManager network;
        QNetworkReply *reply =
            network.get(QNetworkRequest(QUrl(root + QStringLiteral("/_standin/requests"))));
        // get() returns before the answer arrives; the local loop runs until the reply has
        // finished, which makes this helper synchronous.
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        QStringList out;
        // A failed or unreadable reply parses to an empty array, so the result is an empty list
        // and a count expected to be 1 fails.
        for (const QJsonValue &v : QJsonDocument::fromJson(reply->readAll()).array()) {
            const QJsonObject o = v.toObject();
            if (o.value(QStringLiteral("kind")).toString() != QLatin1String("gateway"))
                continue;
            QString call = o.value(QStringLiteral("method")).toString();
            // A method getSectionsByBoard with the argument EDEXCEL becomes "getSectionsByBoard
            // EDEXCEL". An argument that is not a string adds only the space.
            for (const QJsonValue &a : o.value(QStringLiteral("args")).toArray())
                call += QLatin1Char(' ') + a.toString();
            out << call;
        }
        reply->deleteLater();
        return out;
    }

    QTemporaryDir dir;
    testsupport::ScopedStorage storage;
    QProcess standin;
    QString root;
};

TEST_F(RunCommand, LoadsTheChosenBoardOnceThenFromTheCache)
{
    // The board choice is on disk before the first run, so no click is needed to pick one.
    DataPersistence files;
    files.saveData({QStringLiteral("Edexcel"), QString(), QString()},
                   PellitonHomeView::OPTIONS_UPDATE_FILENAME);
    runApplication(4000);
    EXPECT_EQ(gatewayCalls().count(QStringLiteral("getSectionsByBoard EDEXCEL")), 1);
    EXPECT_EQ(files.readData(PellitonHomeView::CATEGORIES_FILENAME).size(), 4);
    EXPECT_EQ(files.readData(PellitonHomeView::DATABASE_LASTUPDATE_FILENAME).size(), 1);

    runApplication(2500);
    EXPECT_EQ(gatewayCalls().count(QStringLiteral("getSectionsByBoard EDEXCEL")), 1);
}

} // namespace

namespace {

struct Finished {
    QProcess::ExitStatus status;
    int code;
    QString out;
    QString err;
};

// The application run with `arguments` and no display at all, to its end.
Finished runWithoutDisplay(const QStringList &arguments)
{
    // The rest of the environment is kept. QT_QPA_PLATFORM goes too, since an inherited offscreen
    // setting would hide a need for a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    QProcess app;
    app.setProcessEnvironment(env);
    app.start(testsupport::binaryDir() + QStringLiteral("/src/pelliton"), arguments);
    // ASSERT_TRUE cannot be used here, because it needs a function returning void.
    EXPECT_TRUE(app.waitForFinished(30000));
    return {app.exitStatus(), app.exitCode(), QString::fromUtf8(app.readAllStandardOutput()),
            QString::fromUtf8(app.readAllStandardError())};
}

// --help needs no display: with none at all it prints the options and exits 0.
TEST(HelpOption, PrintsTheOptionsWithoutADisplay)
{
    const Finished app = runWithoutDisplay({QStringLiteral("--help")});
    EXPECT_EQ(app.status, QProcess::NormalExit);
    EXPECT_EQ(app.code, 0) << app.err.toStdString();
    for (const char *option : {"--storage <DIR>", "--gateway <URL>", "--web-root <URL>", "--zzish-root <URL>",
                               "--settings <FILE>", "--size <WxH>", "--quit-after <MS>"})
        EXPECT_TRUE(app.out.contains(QString::fromLatin1(option))) << option;
}

// Each way of asking for help is answered without a display, wherever it stands on the line.
class HelpSpellings : public ::testing::TestWithParam<QStringList>
{
};

TEST_P(HelpSpellings, PrintTheOptionsWithoutADisplay)
{
    const Finished app = runWithoutDisplay(GetParam());
    EXPECT_EQ(app.status, QProcess::NormalExit);
    EXPECT_EQ(app.code, 0) << app.err.toStdString();
    EXPECT_TRUE(app.out.contains(QStringLiteral("--storage <DIR>")));
}

// The last row puts --help behind another option and its value, to show that position does not
// matter.
INSTANTIATE_TEST_SUITE_P(Options, HelpSpellings,
                         ::testing::Values(QStringList{QStringLiteral("-h")},
                                           QStringList{QStringLiteral("--help-all")},
                                           QStringList{QStringLiteral("--size"), QStringLiteral("320x480"),
                                                       QStringLiteral("--help")}));

} // namespace
