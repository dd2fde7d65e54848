/*
 * Shared setup for the gateway tests: it starts a local server, points the edition's addresses at
 * it and builds a controller whose service sends real requests there. A test changes Constants or
 * the server's replies, makes a call on the service, waits with waitForCalls and then inspects the
 * server's records, the recorded dialogs or the stored files. Calls are asynchronous, so results
 * are checked after the wait.
 */
#pragma once

#include "../support/TestSupport.h"
#include "StandinServer.h"
#include "controller/PellitonFatController.h"
#include "model/Constants.h"
#include "model/EditionSettings.h"
#include "model/HTTPService.h"
#include "platform/credentials/CredentialStore.h"
#include "platform/dialogs/Dialogs.h"

#include <gtest/gtest.h>

#include <memory>

// The one connection-error dialog, shown once.
inline void expectConnectionErrorDialog(const platform::RecordingDialogBackend &dialogs)
{
    // Guards the index below. A failed ASSERT leaves this helper but not the calling test, which
    // carries on with its next line.
    ASSERT_EQ(dialogs.shown.size(), 1);
    const platform::DialogRequest &d = dialogs.shown[0];
    EXPECT_EQ(d.id, 0);
    EXPECT_EQ(d.title, QStringLiteral("Connection error"));
    EXPECT_EQ(d.message,
              QStringLiteral("Your device appears to have lost its connection to the internet, please "
                             "try again when you have a wireless or 3G data connection"));
    EXPECT_EQ(d.buttons, QStringList{QStringLiteral("Close")});
}

// A controller whose gateway talks to an in-process stand-in server on a free loopback port,
// with a fresh storage folder and recorded dialogs and credentials.
class GatewayFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen(0));
        Constants::resetToStartValues();
        Constants::applyEditionSettings();
        // The addresses are written before the controller is built, so what it reads while being
        // constructed already points at the local server.
        EditionSettings::setValue(QStringLiteral("gateway"), server.gatewayUrl());
        Constants::PROD_URL = server.rootUrl() + QStringLiteral("/");
        Constants::STAGING_URL = server.rootUrl() + QStringLiteral("/staging/");
        EditionSettings::setValue(QStringLiteral("zzishProdRoot"),
                                  server.rootUrl() + QStringLiteral("/zzish"));
        EditionSettings::setValue(QStringLiteral("zzishTestRoot"),
                                  server.rootUrl() + QStringLiteral("/zzish"));
        dialogs = platform::RecordingDialogBackend::install();
        credentials = platform::credentials::RecordingCredentialBackend::install();
        controller = std::make_unique<PellitonFatController>();
        service = controller->httpService();
        // Shorter than the 5000 ms that waitForCalls allows by default, so a call that gets no
        // answer can time out and be handled within the wait.
        service->setIdleTimeout(3000);
        service->setUp(&screen, [this](const QVariant &reply) { questionsReplies << reply; });
    }

    void TearDown() override
    {
        // The controller goes first, while the server, the screen object and the reply list its
        // handler writes to still exist.
        controller.reset();
        platform::credentials::CredentialStore::instance()->setBackend(
            std::make_unique<platform::credentials::RecordingCredentialBackend>());
        Constants::resetToStartValues();
    }

    // Waits until the stand-in has recorded `n` gateway calls and the replies have been handled.
    bool waitForCalls(int n, int timeoutMs = 5000)
    {
        // Both conditions are needed: the server records a request before its reply has been
        // handled here, so the count alone would end the wait too early. More than n calls also
        // satisfy it, so a test that needs an exact number checks it itself.
        return testsupport::waitFor(
            [&] {
                return server.requestsOfKind(QStringLiteral("gateway")).size() >= n &&
                       service->connection()->pendingCalls() == 0;
            },
            timeoutMs);
    }

    testsupport::ScopedStorage storage;
    standin::StandinServer server;
    platform::RecordingDialogBackend *dialogs = nullptr;
    platform::credentials::RecordingCredentialBackend *credentials = nullptr;
    std::unique_ptr<PellitonFatController> controller;
    HTTPService *service = nullptr;
    QObject screen; // stands for the screen that installed the questions handler
    QVariantList questionsReplies;
};
