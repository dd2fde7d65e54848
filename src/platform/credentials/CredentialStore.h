#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace platform::credentials {

struct Credentials {
    QString username;
    QString password;
    friend bool operator==(const Credentials &a, const Credentials &b)
    {
        return a.username == b.username && a.password == b.password;
    }
};

// Where secrets are kept. Every operation is asynchronous and reports once through `done`.
class CredentialBackend
{
public:
    virtual ~CredentialBackend() = default;
    virtual void write(const QString &entry, const QByteArray &secret, std::function<void(bool ok)> done) = 0;
    // nullopt when the entry does not exist or cannot be read.
    virtual void read(const QString &entry, std::function<void(std::optional<QByteArray> secret)> done) = 0;
    // Succeeds when the entry is gone afterwards (also when it never existed).
    virtual void remove(const QString &entry, std::function<void(bool ok)> done) = 0;
};

// The platform's secret service through QtKeychain (the Secret Service on Linux), in a module of
// its own that the first operation loads. It never falls back to a plain-text file: when no
// secret service answers, or the module cannot be loaded, operations fail.
class KeychainBackend : public CredentialBackend
{
public:
    explicit KeychainBackend(QString service);
    ~KeychainBackend() override;
    void write(const QString &entry, const QByteArray &secret, std::function<void(bool)> done) override;
    void read(const QString &entry, std::function<void(std::optional<QByteArray>)> done) override;
    void remove(const QString &entry, std::function<void(bool)> done) override;

    // Where the module is looked for (tests point it elsewhere); empty: beside the executable,
    // then the build folder.
    static void setModuleFolders(const QStringList &folders);

private:
    // The module's backend, loaded at the first call; null when it cannot be loaded.
    CredentialBackend *keychain();

    QString _service;
    std::unique_ptr<CredentialBackend> _keychain;
    bool _tried = false;
};

// Keeps entries in memory and what was asked of it; for screens' tests.
class RecordingCredentialBackend : public CredentialBackend
{
public:
    void write(const QString &entry, const QByteArray &secret, std::function<void(bool)> done) override;
    void read(const QString &entry, std::function<void(std::optional<QByteArray>)> done) override;
    void remove(const QString &entry, std::function<void(bool)> done) override;

    QMap<QString, QByteArray> entries;
    QStringList operations; // "write ENTRY", "read ENTRY", "remove ENTRY"
    bool failAll = false;   // every operation reports failure

    // Installs a new recording backend on the store and returns it.
    static RecordingCredentialBackend *install();
};

// The member's user name and password, under the one entry "CREDENTIALS". Results arrive later on
// the GUI thread; with a context object, `done` is skipped once the context has gone.
class CredentialStore : public QObject
{
    Q_OBJECT
public:
    static inline const QString ENTRY = QStringLiteral("CREDENTIALS");
    static inline const QString SERVICE_NAME = QStringLiteral("PellitonGeography");

    static CredentialStore *instance();

    // The store starts with the keychain backend.
    void setBackend(std::unique_ptr<CredentialBackend> backend);
    CredentialBackend *backend() const { return _backend.get(); }

    void store(const Credentials &credentials, const QObject *context = nullptr,
               std::function<void(bool ok)> done = {});
    void load(const QObject *context, std::function<void(std::optional<Credentials>)> done);
    void clear(const QObject *context = nullptr, std::function<void(bool ok)> done = {});

    // The entry's form: a small JSON object; anything else reads as no credentials.
    static QByteArray serialise(const Credentials &credentials);
    static std::optional<Credentials> deserialise(const QByteArray &secret);

private:
    CredentialStore();
    std::unique_ptr<CredentialBackend> _backend;
};

} // namespace platform::credentials
