// The credential store without its keychain module: nothing loads QtKeychain until the store is
// first used, and without the module every operation fails, later, as when no secret service
// answers; nothing is kept anywhere else.
#include "platform/credentials/CredentialStore.h"

#include "../support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::credentials::KeychainBackend;

namespace {

bool keychainLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return !maps.open(QIODevice::ReadOnly) || maps.readAll().contains("libqt6keychain");
}

TEST(KeychainWithoutItsModule, LoadsNothingUntilUsedAndThenFailsEveryOperationLater)
{
    QTemporaryDir empty;
    KeychainBackend::setModuleFolders({empty.path()});
    KeychainBackend backend(QStringLiteral("PellitonGeographyTest"));
    EXPECT_FALSE(keychainLoaded());

    std::optional<bool> wrote;
    std::optional<bool> removed;
    bool read = false;
    std::optional<QByteArray> secret = QByteArray("untouched");
    backend.write(QStringLiteral("CREDENTIALS"), "{}", [&](bool ok) { wrote = ok; });
    backend.read(QStringLiteral("CREDENTIALS"), [&](std::optional<QByteArray> s) {
        read = true;
        secret = s;
    });
    backend.remove(QStringLiteral("CREDENTIALS"), [&](bool ok) { removed = ok; });
    EXPECT_FALSE(wrote.has_value()) << "answers arrive later, as the secret service's do";
    ASSERT_TRUE(testsupport::waitFor([&] { return wrote && read && removed; }));
    EXPECT_FALSE(*wrote);
    EXPECT_FALSE(secret.has_value());
    EXPECT_FALSE(*removed);
    EXPECT_FALSE(keychainLoaded());
    KeychainBackend::setModuleFolders({});
}

} // namespace
