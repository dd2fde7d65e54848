/*
 * Builds one map of settings in layers and serves typed lookups from it. The first lookup or
 * change on an empty store loads the bundled file by itself. Since load() replaces the whole
 * store, changes made with setValue() have to come after it.
 */
#include "model/EditionSettings.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

// Stays outside any namespace because Q_INIT_RESOURCE declares a function that would otherwise be
// looked up in the wrong scope.
static void edition_resources()
{
    // The edition's resources live in a static library; make sure they are registered.
    Q_INIT_RESOURCE(edition);
}

QVariantMap &EditionSettings::store()
{
    static QVariantMap values;
    return values;
}

namespace {

QVariantMap readJson(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = false;
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // A top level that is an array counts as a failure, just like a syntax error.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return {};
    *ok = true;
    return doc.object().toVariantMap();
}

} // namespace

bool EditionSettings::load(const QString &path)
{
    edition_resources();
    bool ok = false;
    QVariantMap values = readJson(QStringLiteral(":/edition/edition.json"), &ok);
    bool loaded = true;
    if (!path.isEmpty()) {
        bool other = false;
        const QVariantMap given = readJson(path, &other);
        loaded = other;
        // The overlay works on top-level keys only: a nested table in the given file replaces the
        // bundled table as a whole.
        for (auto it = given.begin(); it != given.end(); ++it)
            values.insert(it.key(), it.value());
    }
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QByteArray env = "PELLITON_" + it.key().toUpper().toLatin1();
        // Only texts that already exist can be overridden: "gateway" takes PELLITON_GATEWAY, while
        // lists, tables and booleans are passed over.
        if (qEnvironmentVariableIsSet(env.constData()) && it.value().typeId() == QMetaType::QString)
            it.value() = qEnvironmentVariable(env.constData());
    }
    store() = values;
    return loaded;
}

QVariant EditionSettings::value(const QString &key)
{
    if (store().isEmpty())
        load();
    return store().value(key);
}

QString EditionSettings::string(const QString &key)
{
    return value(key).toString();
}

QStringList EditionSettings::stringList(const QString &key)
{
    return value(key).toStringList();
}

QVariantMap EditionSettings::map(const QString &key)
{
    return value(key).toMap();
}

void EditionSettings::setValue(const QString &key, const QVariant &value)
{
    if (store().isEmpty())
        load();
    store().insert(key, value);
}
