#include "PellitonZAVIRavuruzedProd.h"
#include "controller/PellitonFatController.h"
#include "model/Constants.h"
#include "platform/navigator/Stage.h"

#include "../support/TestSupport.h"

#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

TEST(Application, TwoTabsWithTheControllerAndTheDeviceSize)
{
    testsupport::ScopedStorage storage;
    Constants::resetToStartValues();
    {
        PellitonZAVIRavuruzedProd app;
        EXPECT_EQ(PellitonZAVIRavuruzedProd::instance(), &app);
        ASSERT_NE(app.fatCon(), nullptr);
        EXPECT_EQ(Constants::APP_NAME, "ZAVI Ravuruzed");
        ASSERT_EQ(app.tabCount(), 2);
        app.resize(320, 480);
        app.show();
        ASSERT_TRUE(testsupport::waitFor([&] { return !app.fatCon()->deviceSize().isNull(); }));
        ASSERT_NE(app.navigator(0)->activeView(), nullptr);
        EXPECT_EQ(app.navigator(0)->activeView()->data(), app.fatCon());
        ASSERT_NE(app.navigator(1)->activeView(), nullptr);
        EXPECT_EQ(app.fatCon()->deviceSize(), QRectF(0, 0, 320, 480));
        app.resize(480, 320);
        EXPECT_EQ(app.fatCon()->deviceSize(), QRectF(0, 0, 480, 320));
    }
    Constants::resetToStartValues();
}

// The real binary starts offscreen and ends by itself on --quit-after and on SIGTERM.
TEST(Application, BinaryStartsOffscreenAndQuitsCleanly)
{
    testsupport::ScopedStorage storage;
    const QString binary = testsupport::binaryDir() + "/src/pelliton";
    QProcess help;
    help.start(binary, {"--help"});
    ASSERT_TRUE(help.waitForFinished(10000));
    const QString usage = QString::fromLocal8Bit(help.readAllStandardOutput());
    for (const char *option : {"--storage", "--gateway", "--web-root", "--zzish-root"})
        EXPECT_TRUE(usage.contains(option)) << option;

    QProcess quick;
    quick.start(binary, {"--storage", storage.path(), "--quit-after", "300"});
    ASSERT_TRUE(quick.waitForFinished(15000));
    EXPECT_EQ(quick.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(quick.exitCode(), 0);

    QProcess signalled;
    signalled.start(binary, {"--storage", storage.path()});
    ASSERT_TRUE(signalled.waitForStarted());
    QThread::msleep(800);
    signalled.terminate();
    ASSERT_TRUE(signalled.waitForFinished(15000));
    EXPECT_EQ(signalled.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(signalled.exitCode(), 0);
}
