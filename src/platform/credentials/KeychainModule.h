#pragma once

// The keychain backend lives in a module of its own, loaded at the first use of the credential
// store: linking QtKeychain into the application would make every start-up load and relocate it,
// and a first start uses no credentials.

#include "platform/credentials/CredentialStore.h"

#include <QtPlugin>

#include <memory>

namespace platform::credentials {

class KeychainModule
{
public:
    virtual ~KeychainModule() = default;
    // The platform's secret service through QtKeychain, under `service`.
    virtual std::unique_ptr<CredentialBackend> makeBackend(const QString &service) = 0;
};

} // namespace platform::credentials

#define KeychainModule_iid "org.pelliton.KeychainModule/1.0"
Q_DECLARE_INTERFACE(platform::credentials::KeychainModule, KeychainModule_iid)
