// The keychain module: the credential backend on QtKeychain, and the module object that the
// credential store loads.
#include "platform/credentials/KeychainModule.h"

#include <QObject>

#include <qt6keychain/keychain.h>

namespace platform::credentials {

namespace {

// Each operation starts one self-deleting QtKeychain job and answers from its finished signal. The
// handlers hold `done` but not the backend, so they do not need the backend to outlive the job.
class QtKeychainBackend : public CredentialBackend
{
public:
    explicit QtKeychainBackend(QString service) : _service(std::move(service)) {}

    void write(const QString &entry, const QByteArray &secret, std::function<void(bool)> done) override
    {
        auto *job = new QKeychain::WritePasswordJob(_service);
        job->setAutoDelete(true);
        // Keeps the rule against plain-text storage: with no secret service the job ends in an
        // error, which is reported as false.
        job->setInsecureFallback(false);
        job->setKey(entry);
        job->setBinaryData(secret);
        // Connected before the start, so the answer cannot be missed.
        QObject::connect(job, &QKeychain::Job::finished,
                         [done](QKeychain::Job *j) { done(j->error() == QKeychain::NoError); });
        job->start();
    }

    void read(const QString &entry, std::function<void(std::optional<QByteArray>)> done) override
    {
        auto *job = new QKeychain::ReadPasswordJob(_service);
        job->setAutoDelete(true);
        job->setInsecureFallback(false);
        job->setKey(entry);
        // The data is on the read job, not on the base class the signal passes, hence the captured
        // pointer. Auto-deletion comes only after finished has been emitted, so the job still
        // exists here.
        QObject::connect(job, &QKeychain::Job::finished, [done, job](QKeychain::Job *) {
            if (job->error() == QKeychain::NoError)
                done(job->binaryData());
            else
                done(std::nullopt);
        });
        job->start();
    }

    void remove(const QString &entry, std::function<void(bool)> done) override
    {
        auto *job = new QKeychain::DeletePasswordJob(_service);
        job->setAutoDelete(true);
        job->setInsecureFallback(false);
        job->setKey(entry);
        QObject::connect(job, &QKeychain::Job::finished, [done](QKeychain::Job *j) {
            // An entry that was not there counts as removed, so clearing twice can report success
            // both times.
            done(j->error() == QKeychain::NoError || j->error() == QKeychain::EntryNotFound);
        });
        job->start();
    }

private:
    QString _service;
};

} // namespace

class KeychainPlugin : public QObject, public KeychainModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KeychainModule_iid)
    Q_INTERFACES(platform::credentials::KeychainModule)
public:
    std::unique_ptr<CredentialBackend> makeBackend(const QString &service) override
    {
        // The object's code lives in this module, which must stay loaded for as long as the caller
        // keeps the object.
        return std::make_unique<QtKeychainBackend>(service);
    }
};

} // namespace platform::credentials

#include "QtKeychainBackend.moc"
