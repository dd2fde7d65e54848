/*
 * Saves, loads and clears one user name and password as a JSON entry in a replaceable backend. A
 * call on the store wraps its callback in a context guard and goes on to the current backend. The
 * default backend loads the keychain module at its first operation and forwards to it, or answers
 * failure when there is none; the recording one answers from a map. Those failures and recorded
 * answers are posted to the event loop, so their callbacks run only after the asking call has
 * returned.
 */
#include "platform/credentials/CredentialStore.h"

#include "platform/credentials/KeychainModule.h"
#include "platform/events/ContextGuard.h"
#include "platform/modules/ModuleLoader.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace platform::credentials {

namespace {

// Runs `f` after the current event, as a real backend's answer would arrive.
void later(std::function<void()> f)
{
    // With the application object as context, `f` runs on that object's thread, and only once its
    // event loop turns.
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(f));
}

// The result can be called even when `done` is empty, so backends may call what the store hands
// them without testing it. The guard is asked when the answer arrives, not when the request is
// made.
template <typename Done> auto guarded(const QObject *context, Done done)
{
    return [guard = ContextGuard(context), done = std::move(done)](auto &&...args) {
        if (done && guard.alive())
            done(std::forward<decltype(args)>(args)...);
    };
}

} // namespace

KeychainBackend::KeychainBackend(QString service) : _service(std::move(service))
{}

KeychainBackend::~KeychainBackend() = default;

void KeychainBackend::setModuleFolders(const QStringList &folders)
{
    platform::setModuleFolders(QStringLiteral(PELLITON_KEYCHAIN_MODULE), folders);
}

CredentialBackend *KeychainBackend::keychain()
{
    if (!_tried) {
        // Set before the attempt, so a failed load is final for this backend: later operations
        // fail without loading or warning again, even if the module folders change in between.
        _tried = true;
        QString why;
        if (auto *module = qobject_cast<KeychainModule *>(
                platform::loadModule(QStringLiteral(PELLITON_KEYCHAIN_MODULE),
                                     QStringLiteral(PELLITON_KEYCHAIN_MODULE_DIR), &why)))
            _keychain = module->makeBackend(_service);
        else
            qWarning("the credential store cannot reach the secret service: %s", qPrintable(why));
    }
    return _keychain.get();
}

void KeychainBackend::write(const QString &entry, const QByteArray &secret, std::function<void(bool)> done)
{
    if (CredentialBackend *k = keychain())
        k->write(entry, secret, std::move(done));
    else
        later([done] { done(false); });
}

void KeychainBackend::read(const QString &entry, std::function<void(std::optional<QByteArray>)> done)
{
    if (CredentialBackend *k = keychain())
        k->read(entry, std::move(done));
    else
        later([done] { done(std::nullopt); });
}

void KeychainBackend::remove(const QString &entry, std::function<void(bool)> done)
{
    if (CredentialBackend *k = keychain())
        k->remove(entry, std::move(done));
    else
        later([done] { done(false); });
}

void RecordingCredentialBackend::write(const QString &entry, const QByteArray &secret,
                                       std::function<void(bool)> done)
{
    operations << QStringLiteral("write ") + entry;
    if (!failAll)
        entries[entry] = secret;
    // The outcome is fixed here: changing failAll before the answer arrives does not alter it.
    later([done, ok = !failAll] { done(ok); });
}

void RecordingCredentialBackend::read(const QString &entry,
                                      std::function<void(std::optional<QByteArray>)> done)
{
    operations << QStringLiteral("read ") + entry;
    std::optional<QByteArray> secret;
    if (!failAll && entries.contains(entry))
        secret = entries.value(entry);
    later([done, secret] { done(secret); });
}

void RecordingCredentialBackend::remove(const QString &entry, std::function<void(bool)> done)
{
    operations << QStringLiteral("remove ") + entry;
    if (!failAll)
        entries.remove(entry);
    later([done, ok = !failAll] { done(ok); });
}

RecordingCredentialBackend *RecordingCredentialBackend::install()
{
    auto backend = std::make_unique<RecordingCredentialBackend>();
    // Taken before the move empties `backend`; the store then owns the object, so the pointer
    // lasts until the next setBackend.
    RecordingCredentialBackend *raw = backend.get();
    CredentialStore::instance()->setBackend(std::move(backend));
    return raw;
}

CredentialStore::CredentialStore() : _backend(std::make_unique<KeychainBackend>(SERVICE_NAME))
{}

CredentialStore *CredentialStore::instance()
{
    static CredentialStore *store = new CredentialStore;
    return store;
}

void CredentialStore::setBackend(std::unique_ptr<CredentialBackend> backend)
{
    _backend = std::move(backend);
}

void CredentialStore::store(const Credentials &credentials, const QObject *context,
                            std::function<void(bool)> done)
{
    _backend->write(ENTRY, serialise(credentials), guarded(context, std::move(done)));
}

void CredentialStore::load(const QObject *context, std::function<void(std::optional<Credentials>)> done)
{
    // A missing entry, a failed read and bytes that do not decode all reach the caller as the same
    // nullopt.
    _backend->read(ENTRY, [cb = guarded(context, std::move(done))](std::optional<QByteArray> secret) {
        cb(secret ? deserialise(*secret) : std::nullopt);
    });
}

void CredentialStore::clear(const QObject *context, std::function<void(bool)> done)
{
    _backend->remove(ENTRY, guarded(context, std::move(done)));
}

QByteArray CredentialStore::serialise(const Credentials &credentials)
{
    QJsonObject o;
    o.insert(QStringLiteral("username"), credentials.username);
    o.insert(QStringLiteral("password"), credentials.password);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<Credentials> CredentialStore::deserialise(const QByteArray &secret)
{
    const QJsonDocument doc = QJsonDocument::fromJson(secret);
    const QJsonObject o = doc.object();
    const QJsonValue user = o.value(QStringLiteral("username"));
    const QJsonValue pass = o.value(QStringLiteral("password"));
    // Malformed text gives a null document with an empty object, so the lookups above yield
    // undefined values and one test here covers every case. {"username":"a"} fails because its
    // password is undefined, while an empty string is still a string and passes.
    if (!doc.isObject() || !user.isString() || !pass.isString())
        return std::nullopt;
    return Credentials{user.toString(), pass.toString()};
}

} // namespace platform::credentials
