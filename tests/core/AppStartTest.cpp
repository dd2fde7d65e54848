#include "PellitonZAVIRavuruzedProd.h"
#include "components/SplashScreen.h"
#include "controller/PellitonFatController.h"
#include "math/display/mathml/MathMLSettings.h"
#include "model/Constants.h"
#include "platform/navigator/Stage.h"

#include "platform/storage/PrivateStorage.h"

#include "../support/TestSupport.h"

#include <QProcess>
#include <QThread>

#include <sys/stat.h>

#include <gtest/gtest.h>

TEST(Application, TwoTabsWithTheControllerAndTheDeviceSize)
{
    testsupport::ScopedStorage storage;
    Constants::resetToStartValues();
    {
        // The inner scope destroys the application before the Constants are reset at the end.
        PellitonZAVIRavuruzedProd app;
        EXPECT_EQ(PellitonZAVIRavuruzedProd::instance(), &app);
        ASSERT_NE(app.fatCon(), nullptr);
        EXPECT_EQ(Constants::APP_NAME, "ZAVI Ravuruzed");
        ASSERT_EQ(app.tabCount(), 2);
        // The splash has to be there before the event loop runs, otherwise the wait below could
        // pass without it ever having been shown.
        EXPECT_NE(app.findChild<SplashScreen *>(), nullptr);
        app.resize(320, 480);
        app.show();
        // The home screen's resize step sets the device size too; the splash goes once the
        // application has completed.
        ASSERT_TRUE(testsupport::waitFor(
            [&] { return !app.fatCon()->deviceSize().isNull() && !app.findChild<SplashScreen *>(); }));
        ASSERT_NE(app.navigator(0)->activeView(), nullptr);
        EXPECT_EQ(app.navigator(0)->activeView()->data(), app.fatCon());
        ASSERT_NE(app.navigator(1)->activeView(), nullptr);
        EXPECT_EQ(app.fatCon()->deviceSize(), QRectF(0, 0, 320, 480));
        // Formulas follow the shared average scale.
        Constants::SCALE_Average = 1.5;
        EXPECT_DOUBLE_EQ(mathml::MathMLSettings::scale(), 1.5);
        testsupport::saveShot(app.grab().toImage(), "app-portrait");
        app.resize(480, 320);
        // No wait here: once the home screen is up, a resize has to reach the controller at once.
        EXPECT_EQ(app.fatCon()->deviceSize(), QRectF(0, 0, 480, 320));
        testsupport::saveShot(app.grab().toImage(), "app-landscape");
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
    // Death by a signal would show as a crash exit, so the status is checked as well as the code.
    EXPECT_EQ(quick.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(quick.exitCode(), 0);

    QProcess signalled;
    signalled.start(binary, {"--storage", storage.path()});
    ASSERT_TRUE(signalled.waitForStarted());
    // waitForStarted only tells that the process exists. The pause gives it time to get ready for
    // SIGTERM, whose default action would end it as a crash.
    QThread::msleep(800);
    signalled.terminate();
    ASSERT_TRUE(signalled.waitForFinished(15000));
    EXPECT_EQ(signalled.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(signalled.exitCode(), 0);
}

// With a FIFO in place of every file that a start reads, the binary reads each as damaged and
// goes on: it starts, quits on time and ends on SIGTERM, as with no stored files.
TEST(Application, BinaryStartsWithFifosInPlaceOfItsStoredFiles)
{
    testsupport::ScopedStorage storage;
    for (const char *key :
         {"OPTIONS", "MEMBER_PROFILE_FILENAME", "ZZISH_CREDENTIALS", "RATING_PROMPT_STATE", "PLCategories",
          "CATEGORIES_UPDATE_FILENAME", "DATABASE_LASTUPDATE_FILENAME", "LAST_USED_DATE"})
        ASSERT_EQ(::mkfifo(QFile::encodeName(platform::PrivateStorage::pathForKey(key)).constData(), 0600),
                  0);
    const QString binary = testsupport::binaryDir() + "/src/pelliton";
    const auto ends = [](QProcess &app) {
        if (app.waitForFinished(15000))
            return true;
        app.kill();
        app.waitForFinished();
        return false;
    };

    QProcess quick;
    quick.start(binary, {"--storage", storage.path(), "--quit-after", "300"});
    EXPECT_TRUE(ends(quick)) << "the start waits on a FIFO";
    EXPECT_EQ(quick.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(quick.exitCode(), 0);
    const QString errors = QString::fromLocal8Bit(quick.readAllStandardError());
    EXPECT_TRUE(errors.contains("stored file OPTIONS cannot be read: a FIFO, not a regular file"))
        << errors.toStdString();

    QProcess signalled;
    signalled.start(binary, {"--storage", storage.path()});
    ASSERT_TRUE(signalled.waitForStarted());
    QThread::msleep(800);
    signalled.terminate();
    ASSERT_TRUE(ends(signalled)) << "SIGTERM does not end the app";
    EXPECT_EQ(signalled.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(signalled.exitCode(), 0);
}

TEST(SplashScreen, LogoIsLetterboxedInTheMiddle)
{
    // Portrait: the width limits; landscape: the height limits. The logo keeps its proportions.
    const QRectF portrait = SplashScreen::logoRect(QSizeF(320, 480));
    // Half of the 320 width. With the 126:141 proportions the height comes to about 179, well
    // within 480.
    EXPECT_DOUBLE_EQ(portrait.width(), 160);
    EXPECT_NEAR(portrait.height() / portrait.width(), 141.0 / 126.0, 1e-9);
    EXPECT_DOUBLE_EQ(portrait.center().x(), 160);
    EXPECT_DOUBLE_EQ(portrait.center().y(), 240);
    const QRectF landscape = SplashScreen::logoRect(QSizeF(480, 320));
    // Now half of the 320 height limits the logo.
    EXPECT_DOUBLE_EQ(landscape.height(), 160);
    EXPECT_DOUBLE_EQ(landscape.center().x(), 240);

    SplashScreen splash;
    splash.resize(320, 480);
    const QImage shot = splash.grab().toImage();
    testsupport::saveShot(shot, "splash-portrait");
    EXPECT_NE(shot.pixelColor(5, 5), shot.pixelColor(160, 240)); // the logo is drawn over the ground
}
