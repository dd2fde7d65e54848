// The credential store on the real Secret Service of the private D-Bus session that the test
// script starts (gnome-keyring, unlocked).
#include "../support/TestSupport.h"
#include "platform/credentials/CredentialStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using platform::credentials::Credentials;
using platform::credentials::CredentialStore;
using platform::credentials::KeychainBackend;

// Works through the process-wide CredentialStore. The helpers turn its later answers into plain
// return values by running the wait for up to ten seconds.
class Keychain : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP leaves SetUp at once and keeps the test body from running, so without a
        // session no test waits for an answer.
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            GTEST_SKIP() << "no D-Bus session; run through scripts/test or dbus-run-session";
        CredentialStore::instance()->setBackend(
            std::make_unique<KeychainBackend>(CredentialStore::SERVICE_NAME));
        // Removes an entry that an interrupted run may have left, which a test could otherwise
        // read as its own.
        ASSERT_TRUE(clear());
    }
    void TearDown() override { clear(); }

    bool store(const Credentials &c)
    {
        // Stays empty until the answer arrives, which keeps "no answer" apart from "failed"; both
        // return false. The value is read only after the wait has succeeded.
        std::optional<bool> ok;
        CredentialStore::instance()->store(c, &context, [&](bool r) { ok = r; });
        return testsupport::waitFor([&] { return ok.has_value(); }, 10000) && *ok;
    }
    std::optional<Credentials> load()
    {
        // A separate flag is needed because an empty result is itself a proper answer, meaning
        // that nothing is stored.
        bool done = false;
        std::optional<Credentials> got;
        CredentialStore::instance()->load(&context, [&](std::optional<Credentials> c) {
            got = c;
            done = true;
        });
        EXPECT_TRUE(testsupport::waitFor([&] { return done; }, 10000));
        return got;
    }
    bool clear()
    {
        std::optional<bool> ok;
        CredentialStore::instance()->clear(&context, [&](bool r) { ok = r; });
        return testsupport::waitFor([&] { return ok.has_value(); }, 10000) && *ok;
    }

    QObject context;
};

TEST_F(Keychain, StoredPairReadsBackAndReplacesTheOldOne)
{
    ASSERT_TRUE(store({QStringLiteral("student1"), QStringLiteral("first password")}));
    // The same user name with another password, so only a real replacement passes. Its signs and
    // accented letter would show up any damage from quoting or encoding.
    const Credentials second{QStringLiteral("student1"), QStringLiteral("Revise+Pass&1=%\u00e9 ok")};
    ASSERT_TRUE(store(second));
    const auto got = load();
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, second);
}

TEST_F(Keychain, SurvivesANewBackendAsARestartWould)
{
    ASSERT_TRUE(store({QStringLiteral("oldform"), QStringLiteral("rivers2014")}));
    // The new backend shares only the service name with the old one, so the pair has to come from
    // the keychain and not from memory.
    CredentialStore::instance()->setBackend(std::make_unique<KeychainBackend>(CredentialStore::SERVICE_NAME));
    const auto got = load();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->username, QStringLiteral("oldform"));
}

TEST_F(Keychain, ClearedEntryReadsAsNothing)
{
    ASSERT_TRUE(store({QStringLiteral("a"), QStringLiteral("b")}));
    ASSERT_TRUE(clear());
    EXPECT_FALSE(load());
    EXPECT_TRUE(clear()); // clearing again is fine
}

// The load's context is destroyed before its answer can arrive. The clear queued behind it serves
// as a marker: once that has answered, the load has had its turn, so a false flag means dropped
// and not merely late.
TEST_F(Keychain, AnswerForAGoneContextIsDropped)
{
    auto gone = std::make_unique<QObject>();
    bool ran = false;
    CredentialStore::instance()->load(gone.get(), [&](std::optional<Credentials>) { ran = true; });
    gone.reset();
    std::optional<bool> ok;
    CredentialStore::instance()->clear(&context, [&](bool r) { ok = r; }); // queued after the load
    ASSERT_TRUE(testsupport::waitFor([&] { return ok.has_value(); }, 10000));
    EXPECT_FALSE(ran);
}

// Needs no keychain, so it runs without the fixture. Text that is not JSON, a missing password and
// a password that is a number are all refused; quotes, braces and a backslash must survive the
// round trip.
TEST(CredentialForm, OnlyAWellFormedEntryReadsAsAPair)
{
    EXPECT_FALSE(CredentialStore::deserialise("user:password"));
    EXPECT_FALSE(CredentialStore::deserialise(R"({"username":"a"})"));
    EXPECT_FALSE(CredentialStore::deserialise(R"({"username":"a","password":3})"));
    const Credentials c{QStringLiteral("a\"b"), QStringLiteral("{}\\")};
    EXPECT_EQ(CredentialStore::deserialise(CredentialStore::serialise(c)), c);
}

} // namespace
