// Pictures of the login and registration screens for a person to look at, and the rule that the
// password reaches neither the storage folder nor the application's output.
#include "AccountsFixture.h"

#include "components/ButtonBar.h"

#include <QDirIterator>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryFile>
#include <QUrl>

#include <cstdio>
#include <unistd.h>

namespace {

const QString PASSWORD = QStringLiteral("Revise+Pass&1=%\u00e9 ok");

class AccountsFlow : public AccountsFixture
{
protected:
    // Use the returned pointer only to tell whether the login screen was reached: that screen may
    // already be released once the new home is current.
    Login *logInFromTheRequest(QSize size)
    {
        launch(size);
        Login *login = loginFromRequest();
        if (login) {
            type(login->userNameField(), QStringLiteral("student1"));
            type(login->passwordField(), PASSWORD);
            press(login->mainButton());
        }
        // A home exists from the launch on, so home() alone proves little; the stack of three
        // (first home, login screen, new home) shows that the login went through.
        EXPECT_TRUE(testsupport::waitFor([&] {
            return home() && app->navigator(0)->length() == 3 && !app->navigator(0)->isTransitioning();
        }));
        settle();
        return login;
    }
};

struct Orientation {
    const char *name;
    QSize size;
};

class AccountsScreenshots : public AccountsFlow, public ::testing::WithParamInterface<Orientation>
{
};

TEST_P(AccountsScreenshots, LoggedOutRefusedLoggedInAndRegistration)
{
    const Orientation o = GetParam();
    const QString suffix = QString::fromLatin1(o.name);
    launch(o.size);
    Login *login = loginFromRequest();
    ASSERT_TRUE(login);
    testsupport::saveShot(shot(), QStringLiteral("login-logged-out-") + suffix, QStringLiteral("accounts"));

    type(login->userNameField(), QStringLiteral("student1"));
    type(login->passwordField(), QStringLiteral("wrong"));
    press(login->mainButton());
    ASSERT_TRUE(testsupport::waitFor([&] { return login->shownInfo() == Login::Info::Refused; }));
    testsupport::saveShot(shot(), QStringLiteral("login-refused-") + suffix, QStringLiteral("accounts"));

    click(login->infoText());
    Register *form = waitForView<Register>();
    ASSERT_TRUE(form);
    click(form->roleBar()->buttons().at(0));
    type(form->fields()[0], QStringLiteral("Ada Okafor"));
    type(form->fields()[1], QStringLiteral("ada.okafor@mail.school.co.uk"));
    testsupport::saveShot(shot(), QStringLiteral("register-") + suffix, QStringLiteral("accounts"));

    click(form->backButton());
    // The earlier pointer may be dead after the visit to the registration screen, so the login
    // screen is fetched again.
    login = waitForView<Login>();
    ASSERT_TRUE(login);
    type(login->userNameField(), QStringLiteral("student1"));
    type(login->passwordField(), PASSWORD);
    press(login->mainButton());
    ASSERT_TRUE(testsupport::waitFor([&] { return home() && !app->navigator(0)->isTransitioning(); }));
    settle();
    login = pushLogin();
    ASSERT_TRUE(login);
    ASSERT_EQ(login->shownInfo(), Login::Info::Welcome);
    testsupport::saveShot(shot(), QStringLiteral("login-logged-in-") + suffix, QStringLiteral("accounts"));
}

// The row's name becomes the end of the test's name, where GoogleTest takes only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Shots, AccountsScreenshots,
                         ::testing::Values(Orientation{"portrait", QSize(320, 480)},
                                           Orientation{"landscape", QSize(480, 320)},
                                           Orientation{"tabletPortrait", QSize(768, 1024)},
                                           Orientation{"tabletLandscape", QSize(1024, 768)}),
                         [](const auto &row) { return std::string(row.param.name); });

// Everything the process writes to its standard output and error while it lives, with every
// logging category switched on.
class CapturedOutput
{
public:
    CapturedOutput()
    {
        _file.open();
        // Text already buffered belongs to the old destination, so it is flushed before
        // descriptors 1 and 2 are pointed at the file. Working on descriptors also catches output
        // that bypasses Qt's message handler.
        std::fflush(stdout);
        std::fflush(stderr);
        _out = dup(1);
        _err = dup(2);
        dup2(_file.handle(), 1);
        dup2(_file.handle(), 2);
        QLoggingCategory::setFilterRules(QStringLiteral("*=true"));
    }
    // Call this once, as it gives back the descriptors and closes the saved copies. The flush must
    // come before dup2, or text still buffered would go to the real output and be missing from the
    // result.
    QByteArray finish()
    {
        QLoggingCategory::setFilterRules(QString());
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(_out, 1);
        dup2(_err, 2);
        close(_out);
        close(_err);
        // The descriptors made by dup2 share the file's offset, which the captured writes have
        // moved to the end.
        _file.seek(0);
        return _file.readAll();
    }

private:
    QTemporaryFile _file;
    int _out = -1;
    int _err = -1;
};

// Looks for the password as UTF-8, as UTF-16 in the machine's byte order, percent-encoded and as
// Latin-1. Its 19 characters make 38 bytes in UTF-16, 20 in UTF-8 and 19 in Latin-1.
bool holdsPassword(const QByteArray &bytes)
{
    const QByteArray utf16(reinterpret_cast<const char *>(PASSWORD.utf16()), PASSWORD.size() * 2);
    return bytes.contains(PASSWORD.toUtf8()) || bytes.contains(utf16) ||
           bytes.contains(QUrl::toPercentEncoding(PASSWORD)) || bytes.contains(PASSWORD.toLatin1());
}

TEST_F(AccountsFlow, ThePasswordReachesNoStoredFileAndNoOutput)
{
    CapturedOutput output;
    logInFromTheRequest(QSize(320, 480));
    const auto pair = keychain();
    // Without a login that really stored the pair, finding no password anywhere would prove
    // nothing.
    ASSERT_TRUE(pair && pair->password == PASSWORD) << "the pair is in the keychain";
    Login *login = pushLogin();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->passwordField()->text(), Login::SHOWN_PASSWORD);
    // Logging out happens while the capture still runs, so its messages are searched as well.
    press(login->mainButton());
    ASSERT_EQ(login->mainButton()->getText(), Login::CONNECT_LABEL);
    settle();
    // The capture ends before the checks, so that their failure messages reach the real output.
    const QByteArray written = output.finish();

    EXPECT_FALSE(holdsPassword(written)) << written.constData();
    int files = 0;
    // Hidden files have to be asked for, as QDir::Files alone leaves them out.
    QDirIterator it(storage.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
        EXPECT_FALSE(holdsPassword(file.readAll())) << qPrintable(file.fileName());
        ++files;
    }
    EXPECT_GT(files, 0) << "the run stored its files";
}

} // namespace
