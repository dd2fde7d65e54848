/*
 * Stores lists by wrapping each in a one-member map, encoding it as AMF 3 and handing the bytes to
 * private storage; reading takes the same steps backwards. A step that fails ends the call at
 * once, so a caller gets the same empty list for an absent entry as for an unreadable one.
 */
#include "model/DataPersistence.h"

#include "model/ClassAliases.h"
#include "platform/amf/Amf.h"
#include "platform/storage/PrivateStorage.h"

#include <QVariantMap>
#include <QtDebug>

namespace {
const QString valueMember = QStringLiteral("value");
}

DataPersistence::DataPersistence()
{
    registerClassAliases();
}

QVariantList DataPersistence::readData(const QString &name) const
{
    const std::optional<QByteArray> bytes = platform::PrivateStorage::read(name);
    if (!bytes)
        return {};
    const platform::amf::DecodeResult result = platform::amf::decodeAmf3(*bytes);
    if (!result.ok()) {
        qWarning("stored file %s cannot be read: %s",
                 qPrintable(platform::PrivateStorage::fileNameForKey(name)), qPrintable(result.error));
        return {};
    }
    // Bytes that decode well but hold another shape count as nothing stored, and no warning is
    // logged for them.
    if (result.value.typeId() != QMetaType::QVariantMap)
        return {};
    const QVariant value = result.value.toMap().value(valueMember);
    if (value.typeId() != QMetaType::QVariantList)
        return {};
    return value.toList();
}

bool DataPersistence::saveData(const QVariantList &list, const QString &name) const
{
    // Encoding is finished before the storage is touched, so a list that cannot be encoded leaves
    // the existing file as it was.
    const platform::amf::EncodeResult encoded = platform::amf::encodeAmf3(QVariantMap{{valueMember, list}});
    if (!encoded.ok()) {
        qWarning("stored file %s not written: %s", qPrintable(platform::PrivateStorage::fileNameForKey(name)),
                 qPrintable(encoded.error));
        return false;
    }
    if (!platform::PrivateStorage::write(name, encoded.bytes)) {
        qWarning("stored file %s not written", qPrintable(platform::PrivateStorage::fileNameForKey(name)));
        return false;
    }
    return true;
}
