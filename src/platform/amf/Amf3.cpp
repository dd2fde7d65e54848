#include "platform/amf/AmfInternal.h"

#include <QDateTime>
#include <QStringList>

namespace platform::amf {

namespace {

enum Marker : quint8 {
    Undefined = 0x00,
    Null = 0x01,
    False = 0x02,
    True = 0x03,
    Integer = 0x04,
    Double = 0x05,
    String = 0x06,
    XmlDocument = 0x07,
    Date = 0x08,
    Array = 0x09,
    Object = 0x0A,
    Xml = 0x0B,
    ByteArray = 0x0C,
    VectorInt = 0x0D,
    VectorUint = 0x0E,
    VectorDouble = 0x0F,
    VectorObject = 0x10,
    Dictionary = 0x11,
};

constexpr qint64 IntegerMin = -(qint64(1) << 28);
constexpr qint64 IntegerMax = (qint64(1) << 28) - 1;
// Lengths and counts are U29 values shifted by one flag bit.
constexpr qint64 LengthLimit = qint64(1) << 28;

const QString ArrayCollectionClass = QStringLiteral("flex.messaging.io.ArrayCollection");

// Externalizable classes whose body is exactly one AMF3 value.
bool wrapsOneValue(const QString &className)
{
    return className == ArrayCollectionClass || className == QLatin1String("flex.messaging.io.ArrayList") ||
           className == QLatin1String("flex.messaging.io.ObjectProxy");
}

} // namespace

namespace detail {

QVariant Amf3Reader::readValue(int depth)
{
    if (depth > MaxDepth) {
        _c.fail(depthError());
        return {};
    }
    const quint8 marker = _c.u8();
    if (_c.failed())
        return {};
    switch (marker) {
    case Undefined:
        return {};
    case Null:
        return QVariant::fromValue(nullptr);
    case False:
        return false;
    case True:
        return true;
    case Integer: {
        const quint32 u = _c.u29();
        return (u & 0x10000000) ? static_cast<int>(u) - 0x20000000 : static_cast<int>(u);
    }
    case Double:
        return _c.f64();
    case String:
        return readString();
    case XmlDocument:
    case Xml:
        return readXml();
    case Date:
        return readDate();
    case Array:
        return readArray(depth);
    case Object:
        return readObject(depth);
    case ByteArray:
        return readBytes();
    case VectorInt:
    case VectorUint:
    case VectorDouble:
    case VectorObject:
    case Dictionary:
        _c.fail(QStringLiteral("unsupported AMF3 marker 0x%1").arg(marker, 2, 16, QLatin1Char('0')));
        return {};
    default:
        _c.fail(QStringLiteral("unknown AMF3 marker 0x%1").arg(marker, 2, 16, QLatin1Char('0')));
        return {};
    }
}

QString Amf3Reader::readString()
{
    const quint32 u = _c.u29();
    if (_c.failed())
        return {};
    if (!(u & 1)) {
        const qsizetype index = u >> 1;
        if (index >= _strings.size()) {
            _c.fail(QStringLiteral("string reference out of range"));
            return {};
        }
        return _strings[index];
    }
    const QString s = readUtf8(_c, u >> 1);
    if (!_c.failed() && !s.isEmpty())
        _strings.append(s);
    return s;
}

std::optional<quint32> Amf3Reader::inlineOrReference(QVariant &ref)
{
    const quint32 u = _c.u29();
    if (_c.failed())
        return std::nullopt;
    if (u & 1)
        return u >> 1;
    const qsizetype index = u >> 1;
    if (index >= _objects.size())
        _c.fail(QStringLiteral("object reference out of range"));
    else if (!_objects[index])
        _c.fail(QStringLiteral("reference to an object still being read"));
    else
        ref = *_objects[index];
    return std::nullopt;
}

qsizetype Amf3Reader::reserveObject()
{
    _objects.append(std::nullopt);
    return _objects.size() - 1;
}

QVariant Amf3Reader::readXml()
{
    QVariant ref;
    const auto length = inlineOrReference(ref);
    if (!length)
        return ref;
    const QString text = readUtf8(_c, *length);
    if (_c.failed())
        return {};
    _objects.append(text);
    return text;
}

QVariant Amf3Reader::readDate()
{
    QVariant ref;
    if (!inlineOrReference(ref))
        return ref;
    const double ms = _c.f64();
    if (_c.failed())
        return {};
    const QVariant date = dateFromMs(ms);
    _objects.append(date);
    return date;
}

QVariant Amf3Reader::readBytes()
{
    QVariant ref;
    const auto length = inlineOrReference(ref);
    if (!length)
        return ref;
    if (!_c.fits(*length, 1, "length"))
        return {};
    const QVariant bytes = _c.take(*length).toByteArray();
    _objects.append(bytes);
    return bytes;
}

QVariant Amf3Reader::readArray(int depth)
{
    QVariant ref;
    const auto dense = inlineOrReference(ref);
    if (!dense)
        return ref;
    const qsizetype slot = reserveObject();
    QVariantMap assoc;
    for (;;) {
        const QString name = readString();
        if (_c.failed())
            return {};
        if (name.isEmpty())
            break;
        assoc.insert(name, readValue(depth + 1));
        if (_c.failed())
            return {};
    }
    if (!_c.fits(*dense, 1, "count"))
        return {};
    QVariant result;
    if (assoc.isEmpty()) {
        QVariantList list;
        list.reserve(*dense);
        for (quint32 i = 0; i < *dense; ++i) {
            list.append(readValue(depth + 1));
            if (_c.failed())
                return {};
        }
        result = list;
    } else {
        for (quint32 i = 0; i < *dense; ++i) {
            assoc.insert(QString::number(i), readValue(depth + 1));
            if (_c.failed())
                return {};
        }
        result = assoc;
    }
    _objects[slot] = result;
    return result;
}

QVariant Amf3Reader::readObject(int depth)
{
    QVariant ref;
    const auto head = inlineOrReference(ref);
    if (!head)
        return ref;
    Traits traits;
    if (!(*head & 1)) {
        const qsizetype index = *head >> 1;
        if (index >= _traits.size()) {
            _c.fail(QStringLiteral("trait reference out of range"));
            return {};
        }
        traits = _traits[index];
    } else {
        traits.externalizable = *head & 2;
        traits.dynamic = *head & 4;
        const quint32 sealedCount = *head >> 3;
        traits.className = readString();
        if (traits.externalizable) {
            if (sealedCount != 0) {
                _c.fail(QStringLiteral("externalizable traits with sealed members"));
                return {};
            }
        } else {
            // Each sealed member takes at least a name byte and a value byte.
            if (!_c.fits(sealedCount, 2, "count"))
                return {};
            traits.sealed.reserve(sealedCount);
            for (quint32 i = 0; i < sealedCount && !_c.failed(); ++i)
                traits.sealed.append(readString());
        }
        if (_c.failed())
            return {};
        _traits.append(traits);
    }

    const qsizetype slot = reserveObject();
    QVariant result;
    if (traits.externalizable) {
        if (!wrapsOneValue(traits.className)) {
            _c.fail(QStringLiteral("unsupported externalizable class \"%1\"").arg(traits.className));
            return {};
        }
        result = readValue(depth + 1);
    } else {
        QVariantMap members;
        for (const QString &name : std::as_const(traits.sealed)) {
            members.insert(name, readValue(depth + 1));
            if (_c.failed())
                return {};
        }
        while (traits.dynamic) {
            const QString name = readString();
            if (_c.failed())
                return {};
            if (name.isEmpty())
                break;
            members.insert(name, readValue(depth + 1));
            if (_c.failed())
                return {};
        }
        const ClassRegistry::Entry *entry =
            traits.className.isEmpty() ? nullptr : ClassRegistry::forAlias(traits.className);
        result = entry ? entry->fromMembers(members) : QVariant(members);
    }
    if (_c.failed())
        return {};
    _objects[slot] = result;
    return result;
}

bool Amf3Writer::fail(const QString &what)
{
    if (_error.isEmpty())
        _error = what;
    return false;
}

bool Amf3Writer::writeValue(const QVariant &v, int depth)
{
    if (!_error.isEmpty())
        return false;
    if (depth > MaxDepth)
        return fail(depthError());
    switch (kindOf(v)) {
    case Kind::Undefined:
        putU8(_out, Undefined);
        break;
    case Kind::Null:
        putU8(_out, Null);
        break;
    case Kind::Bool:
        putU8(_out, v.toBool() ? True : False);
        break;
    case Kind::Integer: {
        const std::optional<qint64> i = integerOf(v);
        if (i && *i >= IntegerMin && *i <= IntegerMax) {
            putU8(_out, Integer);
            putU29(_out, static_cast<quint32>(*i) & 0x1FFFFFFF);
        } else {
            putU8(_out, Double);
            putF64(_out, v.toDouble());
        }
        break;
    }
    case Kind::Double:
        putU8(_out, Double);
        putF64(_out, v.toDouble());
        break;
    case Kind::String:
        putU8(_out, String);
        writeString(v.toString());
        break;
    case Kind::Date:
        putU8(_out, Date);
        ++_objectCount;
        putU29(_out, 1);
        putF64(_out, dateMs(v.toDateTime()));
        break;
    case Kind::Bytes: {
        const QByteArray bytes = v.toByteArray();
        putU8(_out, ByteArray);
        if (referenceOrRecord(RefKind::Bytes, bytes.isEmpty() ? nullptr : bytes.constData(), v))
            break;
        if (bytes.size() >= LengthLimit)
            return fail(QStringLiteral("byte array too long for AMF3"));
        putU29(_out, static_cast<quint32>(bytes.size() << 1) | 1);
        _out.append(bytes);
        break;
    }
    case Kind::List: {
        const QVariantList list = v.toList();
        putU8(_out, Array);
        if (!referenceOrRecord(RefKind::List, list.isEmpty() ? nullptr : list.constData(), v))
            writeListBody(list, depth);
        break;
    }
    case Kind::Sequence: {
        putU8(_out, Array);
        referenceOrRecord(RefKind::List, nullptr, v);
        writeListBody(v.toList(), depth);
        break;
    }
    case Kind::Map: {
        const QVariantMap map = v.toMap();
        putU8(_out, Object);
        // Shared copies of a map share their nodes, so the first node tells one instance.
        const void *key = map.isEmpty() ? nullptr : &*map.cbegin();
        if (!referenceOrRecord(RefKind::Map, key, v))
            writeDynamicMembers(membersOf(v), depth);
        break;
    }
    case Kind::Hash:
        putU8(_out, Object);
        referenceOrRecord(RefKind::Map, nullptr, v);
        writeDynamicMembers(membersOf(v), depth);
        break;
    case Kind::Collection:
        putU8(_out, Object);
        referenceOrRecord(RefKind::Map, nullptr, v);
        writeTraits(ArrayCollectionClass, {}, false, true);
        writeValue(v.value<ArrayCollection>().source, depth + 1);
        break;
    case Kind::Typed: {
        const ClassRegistry::Entry *entry = ClassRegistry::forType(v.metaType());
        const ClassRegistry::Members members = entry->toMembers(v);
        QStringList names;
        for (const auto &m : members)
            names.append(m.first);
        putU8(_out, Object);
        referenceOrRecord(RefKind::Map, nullptr, v);
        writeTraits(entry->alias, names, false, false);
        for (const auto &m : members) {
            if (!writeValue(m.second, depth + 1))
                return false;
        }
        break;
    }
    case Kind::Unsupported:
        return fail(QStringLiteral("no AMF form for a value of type %1").arg(QLatin1String(v.typeName())));
    }
    return _error.isEmpty();
}

void Amf3Writer::writeString(const QString &s)
{
    if (s.isEmpty()) {
        putU29(_out, 1);
        return;
    }
    const auto it = _strings.constFind(s);
    if (it != _strings.cend()) {
        putU29(_out, static_cast<quint32>(*it) << 1);
        return;
    }
    const QByteArray utf8 = s.toUtf8();
    if (utf8.size() >= LengthLimit) {
        fail(QStringLiteral("string too long for AMF3"));
        return;
    }
    _strings.insert(s, static_cast<int>(_strings.size()));
    putU29(_out, static_cast<quint32>(utf8.size() << 1) | 1);
    _out.append(utf8);
}

void Amf3Writer::writeListBody(const QVariantList &list, int depth)
{
    if (list.size() >= LengthLimit) {
        fail(QStringLiteral("array too long for AMF3"));
        return;
    }
    putU29(_out, static_cast<quint32>(list.size() << 1) | 1);
    putU29(_out, 1); // no associative members
    for (const QVariant &element : list) {
        if (!writeValue(element, depth + 1))
            return;
    }
}

void Amf3Writer::writeDynamicMembers(const QList<std::pair<QString, QVariant>> &members, int depth)
{
    writeTraits(QString(), {}, true, false);
    for (const auto &[name, value] : members) {
        // An empty name ends the dynamic members, so it cannot be written as one.
        if (name.isEmpty()) {
            fail(QStringLiteral("an object member with an empty name has no AMF3 form"));
            return;
        }
        writeString(name);
        if (!writeValue(value, depth + 1))
            return;
    }
    putU29(_out, 1);
}

void Amf3Writer::writeTraits(const QString &className, const QStringList &sealed, bool dynamic,
                             bool externalizable)
{
    const QString key = className + QChar(u'\x01') + QChar(dynamic ? u'd' : u's') +
                        QChar(externalizable ? u'e' : u'-') + sealed.join(QChar(u'\x01'));
    const auto it = _traits.constFind(key);
    if (it != _traits.cend()) {
        putU29(_out, (static_cast<quint32>(*it) << 2) | 1);
        return;
    }
    _traits.insert(key, static_cast<int>(_traits.size()));
    if (externalizable) {
        putU29(_out, 0x07);
        writeString(className);
        return;
    }
    putU29(_out, (static_cast<quint32>(sealed.size()) << 4) | (dynamic ? 0x08 : 0) | 0x03);
    writeString(className);
    for (const QString &name : sealed)
        writeString(name);
}

bool Amf3Writer::referenceOrRecord(RefKind kind, const void *key, const QVariant &v)
{
    if (key) {
        const auto it = _objects.constFind({static_cast<int>(kind), key});
        if (it != _objects.cend()) {
            putU29(_out, static_cast<quint32>(*it) << 1);
            return true;
        }
        _objects.insert({static_cast<int>(kind), key}, _objectCount);
        _keepAlive.append(v);
    }
    ++_objectCount;
    return false;
}

} // namespace detail

DecodeResult decodeAmf3(QByteArrayView bytes)
{
    return detail::decodeOne<detail::Amf3Reader>(bytes);
}

EncodeResult encodeAmf3(const QVariant &value)
{
    return detail::encodeOne<detail::Amf3Writer>(value);
}

} // namespace platform::amf
