#pragma once

#include "../home/HomeFixture.h"

#include "components/ConnectionSpinner.h"
#include "platform/display/TextField.h"
#include "views/DashboardLogin.h"
#include "views/Login.h"
#include "views/Register.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <optional>

// The whole application against the stand-in web site, with the member's credentials in the real
// Secret Service of the test session (under a service name of this test process, so that other
// test programs running at the same time keep their own entry).
class AccountsFixture : public HomeFixture
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            GTEST_SKIP() << "no D-Bus session; run through scripts/test or dbus-run-session";
        HomeFixture::SetUp();
        platform::credentials::CredentialStore::instance()->setBackend(
            std::make_unique<platform::credentials::KeychainBackend>(
                QStringLiteral("PellitonAccountsTest%1").arg(QCoreApplication::applicationPid())));
        ASSERT_TRUE(clearKeychain());
    }
    void TearDown() override
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            return;
        clearKeychain();
        HomeFixture::TearDown();
    }

    static bool clearKeychain()
    {
        QObject context;
        std::optional<bool> ok;
        platform::credentials::CredentialStore::instance()->clear(&context, [&](bool r) { ok = r; });
        return testsupport::waitFor([&] { return ok.has_value(); }, 10000) && *ok;
    }
    static std::optional<platform::credentials::Credentials> keychain()
    {
        QObject context;
        bool done = false;
        std::optional<platform::credentials::Credentials> got;
        platform::credentials::CredentialStore::instance()->load(&context, [&](auto c) {
            got = c;
            done = true;
        });
        EXPECT_TRUE(testsupport::waitFor([&] { return done; }, 10000));
        return got;
    }
    static bool storeKeychain(const platform::credentials::Credentials &pair)
    {
        QObject context;
        std::optional<bool> ok;
        platform::credentials::CredentialStore::instance()->store(pair, &context, [&](bool r) { ok = r; });
        return testsupport::waitFor([&] { return ok.has_value(); }, 10000) && *ok;
    }

    // A registered member as a login reply leaves them, with the pair in the keychain.
    void storeMember(const QString &username, const QString &password, const QString &firstName)
    {
        UserProfile p;
        p.setUsername(username);
        p.setFirstName(firstName);
        p.setRegistered(true);
        files().saveData({QVariant::fromValue(p)}, PellitonHomeView::MEMBER_PROFILE_FILENAME);
        ASSERT_TRUE(storeKeychain({username, password}));
    }

    // The login screen pushed over the home, as the help screen does; waits until it has arrived.
    Login *pushLogin()
    {
        app->navigator(0)->pushView<Login>(controller());
        return waitForView<Login>();
    }
    // From a first launch: the login request's OK opens the login screen.
    Login *loginFromRequest()
    {
        EXPECT_TRUE(dialogs->close(PellitonHomeView::LOGIN_REQUEST_DIALOG, 0));
        return waitForView<Login>();
    }

    // Key clicks of every character, the accented ones included (QTest's own reads ASCII only).
    static void keys(QWidget *widget, const QString &text)
    {
        for (const QChar c : text) {
            const auto code = c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, widget, code, QString(c), Qt::NoModifier);
        }
    }
    static void type(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        keys(field, text);
    }
    static void press(PLButton *button)
    {
        click(button);
        QCoreApplication::processEvents();
    }
    QList<standin::RecordedRequest> posts(const QString &file) const
    {
        QList<standin::RecordedRequest> out;
        for (const auto &r : server.requestsOfKind(QStringLiteral("web")))
            if (r.method == file)
                out << r;
        return out;
    }
    int shownCount(int id) const
    {
        int n = 0;
        for (const auto &d : dialogs->shown)
            n += d.id == id;
        return n;
    }
    QImage shot()
    {
        QCoreApplication::processEvents();
        return app->grab().toImage();
    }
};
