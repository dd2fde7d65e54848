#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// The edition's settings: service name, addresses, identifiers and keys. They come from the
// edition's settings file (bundled, or another one given with --settings), then from the
// environment (PELLITON_<KEY IN UPPER CASE>, e.g. PELLITON_GATEWAY), then from the command line.
class EditionSettings
{
public:
    // Loads the bundled file, or `path` when given; returns false (keeping the bundled values)
    // when `path` cannot be read as a JSON object.
    static bool load(const QString &path = QString());
    static QVariant value(const QString &key);
    static QString string(const QString &key);
    static QStringList stringList(const QString &key);
    static QVariantMap map(const QString &key);
    static void setValue(const QString &key, const QVariant &value);

private:
    static QVariantMap &store();
};
