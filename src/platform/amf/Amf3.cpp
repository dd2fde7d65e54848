#include "platform/amf/AmfInternal.h"

#include <QDateTime>
#include <QStringList>
#include <QVarLengthArray>
#include <QtEndian>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <map>
#include <numeric>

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

namespace {

// The empty string as the reader always gave it (empty, not null).
const QString &emptyString()
{
    static const QString empty = QString::fromUtf8(QByteArrayView("", 0));
    return empty;
}

// A QVariant that takes `value` over instead of copying it (QVariant only copies in). The value
// is moved straight into the variant's own space, where QVariant keeps a type this small itself,
// rather than through QVariant(QMetaType) and data(): several calls out of line for every text.
template <typename T> QVariant variantOf(T &&value)
{
    using Value = std::decay_t<T>;
    static_assert(QVariant::Private::CanUseInternalSpace<Value>);
    QVariant v;
    QVariant::Private &d = v.data_ptr();
    d = QVariant::Private(QMetaType::fromType<Value>());
    new (&d.data.data) Value(std::forward<T>(value));
    return v;
}

} // namespace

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
        return variantOf(readString());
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
    const qsizetype index = readStringIndex();
    return index < 0 ? emptyString() : _strings[index].toString();
}

qsizetype Amf3Reader::readStringIndex()
{
    const quint32 u = _c.u29();
    if (_c.failed())
        return -1;
    if (!(u & 1)) {
        const qsizetype index = u >> 1;
        if (index >= _strings.size()) {
            _c.fail(QStringLiteral("string reference out of range"));
            return -1;
        }
        return index;
    }
    const qint64 length = u >> 1;
    if (length == 0 || !_c.fits(length, 1, "length"))
        return -1;
    const QByteArrayView utf8 = _c.take(length);
    // A lone byte-order mark reads as the empty string; it still takes its place in the table, as
    // it does in the writer's, so the references after it keep their meaning.
    _strings.append(_arena.make(utf8, _c.remaining()));
    return _strings.size() - 1;
}

QString Amf3Reader::tableString(qsizetype index) const
{
    return index < 0 ? emptyString() : _strings[index].toString();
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
    else if (!_complete[index])
        _c.fail(QStringLiteral("reference to an object still being read"));
    else
        ref = _objects[index];
    return std::nullopt;
}

qsizetype Amf3Reader::reserveObject()
{
    _objects.emplace_back();
    _complete.append(false);
    return _objects.size() - 1;
}

void Amf3Reader::completeObject(qsizetype slot, const QVariant &value)
{
    _objects[slot] = value;
    _complete[slot] = true;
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
    completeObject(reserveObject(), text);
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
    completeObject(reserveObject(), date);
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
    completeObject(reserveObject(), bytes);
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
        const qsizetype name = readStringIndex();
        if (_c.failed())
            return {};
        if (name < 0 || _strings[name].isEmpty())
            break;
        QVariant value = readValue(depth + 1);
        if (_c.failed())
            return {};
        assoc.insert(_strings[name].toString(), value);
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
        result = variantOf(std::move(list));
    } else {
        for (quint32 i = 0; i < *dense; ++i) {
            assoc.insert(QString::number(i), readValue(depth + 1));
            if (_c.failed())
                return {};
        }
        result = assoc;
    }
    completeObject(slot, result);
    return result;
}

qsizetype Amf3Reader::readTraits(quint32 head)
{
    if (!(head & 1)) {
        const qsizetype index = head >> 1;
        if (index >= _traits.size()) {
            _c.fail(QStringLiteral("trait reference out of range"));
            return -1;
        }
        return _traits[index];
    }
    const bool externalizable = head & 2;
    const quint32 sealedCount = head >> 3;
    TraitsKey key{head, {}};
    key.names.append(readStringIndex());
    if (externalizable) {
        if (sealedCount != 0) {
            _c.fail(QStringLiteral("externalizable traits with sealed members"));
            return -1;
        }
    } else {
        // Each sealed member takes at least a name byte and a value byte.
        if (!_c.fits(sealedCount, 2, "count"))
            return -1;
        for (quint32 i = 0; i < sealedCount && !_c.failed(); ++i)
            key.names.append(readStringIndex());
    }
    if (_c.failed())
        return -1;

    // A writer that puts traits inline puts the same ones before every object of a list: the
    // last inline traits are tried before the table.
    if (_lastInline >= 0 && key == _lastInlineKey) {
        _traits.append(_lastInline);
        return _lastInline;
    }
    auto known = _traitsByKey.constFind(key);
    if (known == _traitsByKey.cend()) {
        Traits traits;
        traits.externalizable = externalizable;
        traits.dynamic = head & 4;
        traits.className = tableString(key.names.front());
        for (qsizetype i = 1; i < key.names.size(); ++i)
            traits.sealed.append(tableString(key.names[i]));
        if (!traits.className.isEmpty())
            traits.entry = ClassRegistry::forAlias(traits.className);
        QList<qsizetype> order(traits.sealed.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](qsizetype a, qsizetype b) { return traits.sealed[a] < traits.sealed[b]; });
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (i + 1 == order.size() || traits.sealed[order[i]] != traits.sealed[order[i + 1]])
                traits.keyOrder.append(order[i]);
        }
        _uniqueTraits.push_back(std::move(traits));
        known = _traitsByKey.insert(key, qsizetype(_uniqueTraits.size()) - 1);
    }
    _traits.append(*known);
    _lastInline = *known;
    // Copied: Qt 6.4's move assignment of a QVarLengthArray loses a buffer of its own on the heap.
    _lastInlineKey = key;
    return *known;
}

namespace {

constexpr int MaxShapes = 8;

} // namespace

QVariant Amf3Reader::readMembers(Traits &traits, int depth)
{
    // Values in the order read: the sealed ones, then the dynamic ones.
    QVarLengthArray<QVariant, 16> values;
    values.reserve(traits.sealed.size());
    for (qsizetype i = 0; i < traits.sealed.size(); ++i) {
        values.append(readValue(depth + 1));
        if (_c.failed())
            return {};
    }
    QVarLengthArray<qsizetype, 16> dynamicNames;
    while (traits.dynamic) {
        const qsizetype name = readStringIndex();
        if (_c.failed())
            return {};
        if (name < 0 || _strings[name].isEmpty())
            break;
        dynamicNames.append(name);
        values.append(readValue(depth + 1));
        if (_c.failed())
            return {};
    }

    if (traits.shape && traits.shape->dynamicNames == dynamicNames) {
        QVariantMap map = traits.shape->map;
        qsizetype k = 0;
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = std::move(values[traits.shape->sources[k++]]);
        return traits.entry ? traits.entry->fromMembers(map) : variantOf(std::move(map));
    }

    // Built in key order with the end as the hint, so that no member is searched for.
    std::map<QString, QVariant> members;
    for (const qsizetype i : traits.keyOrder)
        members.emplace_hint(members.end(), traits.sealed[i], std::move(values[i]));
    const qsizetype sealedCount = traits.sealed.size();
    for (qsizetype j = 0; j < dynamicNames.size(); ++j) {
        // Writers commonly send members in key order, which the end hint makes cheap; a later
        // member of the same name wins.
        const std::size_t before = members.size();
        const auto it = members.try_emplace(members.end(), _strings[dynamicNames[j]].toString(),
                                            std::move(values[sealedCount + j]));
        if (members.size() == before)
            it->second = std::move(values[sealedCount + j]);
    }
    QVariantMap map(std::move(members));
    const bool namesDistinct = qsizetype(map.size()) == traits.keyOrder.size() + dynamicNames.size() &&
                               traits.keyOrder.size() == sealedCount;
    // Objects whose names keep changing get no shape after a few: it would never be used.
    if (namesDistinct && traits.shapesMade < MaxShapes) {
        ++traits.shapesMade;
        // Made anew rather than assigned: Qt 6.4's move assignment of a QVarLengthArray loses a
        // buffer of its own on the heap.
        traits.shape.reset();
        traits.shape.emplace(shapeOf(traits, dynamicNames, map));
    }
    return traits.entry ? traits.entry->fromMembers(map) : variantOf(std::move(map));
}

Amf3Reader::Traits::Shape Amf3Reader::shapeOf(const Traits &traits,
                                              const QVarLengthArray<qsizetype, 16> &dynamicNames,
                                              const QVariantMap &map) const
{
    Traits::Shape shape;
    shape.dynamicNames = dynamicNames;
    // The slot of every name; names are distinct, so each key has one.
    QHash<QStringView, qsizetype> slotOf;
    slotOf.reserve(traits.sealed.size() + dynamicNames.size());
    for (qsizetype i = 0; i < traits.sealed.size(); ++i)
        slotOf.insert(traits.sealed[i], i);
    for (qsizetype j = 0; j < dynamicNames.size(); ++j)
        slotOf.insert(_strings[dynamicNames[j]].view(), traits.sealed.size() + j);
    shape.sources.reserve(map.size());
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        shape.map.insert(shape.map.cend(), it.key(), QVariant());
        shape.sources.append(slotOf.value(it.key()));
    }
    return shape;
}

QVariant Amf3Reader::readObject(int depth)
{
    QVariant ref;
    const auto head = inlineOrReference(ref);
    if (!head)
        return ref;
    const qsizetype traitsIndex = readTraits(*head);
    if (_c.failed())
        return {};
    // A deque keeps this reference valid while nested objects add traits.
    Traits &traits = _uniqueTraits[traitsIndex];

    const qsizetype slot = reserveObject();
    QVariant result;
    if (traits.externalizable) {
        if (!wrapsOneValue(traits.className)) {
            _c.fail(QStringLiteral("unsupported externalizable class \"%1\"").arg(traits.className));
            return {};
        }
        result = readValue(depth + 1);
    } else {
        result = readMembers(traits, depth);
    }
    if (_c.failed())
        return {};
    completeObject(slot, result);
    return result;
}

namespace {

inline quint64 read64(const char *p)
{
    quint64 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline quint64 read32(const char *p)
{
    quint32 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Short strings, the most common, are compared without a call: two overlapping reads each.
bool sameBytes(const char *a, const char *b, qsizetype n)
{
    if (n >= 8 && n <= 16)
        return read64(a) == read64(b) && read64(a + n - 8) == read64(b + n - 8);
    if (n >= 4 && n < 8)
        return read32(a) == read32(b) && read32(a + n - 4) == read32(b + n - 4);
    return std::memcmp(a, b, static_cast<size_t>(n)) == 0;
}

// The hash of the writer's string table: 64-bit words multiplied into 128 bits and the halves
// folded together, 16 bytes a step (three independent steps at a time on long strings), seeded
// per writer. Only equal hashes are compared byte for byte, so its quality costs time, never a
// wrong reference.
#if defined(__SIZEOF_INT128__)
constexpr quint64 HashK0 = 0x9E3779B97F4A7C15ull;
constexpr quint64 HashK1 = 0xC2B2AE3D27D4EB4Full;
constexpr quint64 HashK2 = 0x165667B19E3779F9ull;
constexpr quint64 HashK3 = 0xD6E8FEB86659FD93ull;
// The compilers' 128-bit integer; __extension__ says it is meant.
__extension__ typedef unsigned __int128 Wide;

inline quint64 fold(quint64 a, quint64 b)
{
    const Wide product = static_cast<Wide>(a) * b;
    return static_cast<quint64>(product) ^ static_cast<quint64>(product >> 64);
}

size_t hashUtf8(const char *p, qsizetype n, quint64 seed)
{
    quint64 a = 0;
    quint64 b = 0;
    if (n <= 16) {
        if (n >= 8) {
            a = read64(p);
            b = read64(p + n - 8);
        } else if (n >= 4) {
            a = read32(p);
            b = read32(p + n - 4);
        } else if (n > 0) {
            a = (quint64(quint8(p[0])) << 16) | (quint64(quint8(p[n / 2])) << 8) | quint8(p[n - 1]);
        }
    } else {
        qsizetype left = n;
        if (left > 48) {
            quint64 second = seed;
            quint64 third = seed;
            do {
                seed = fold(read64(p) ^ HashK1, read64(p + 8) ^ seed);
                second = fold(read64(p + 16) ^ HashK2, read64(p + 24) ^ second);
                third = fold(read64(p + 32) ^ HashK3, read64(p + 40) ^ third);
                p += 48;
                left -= 48;
            } while (left > 48);
            seed ^= second ^ third;
        }
        while (left > 16) {
            seed = fold(read64(p) ^ HashK1, read64(p + 8) ^ seed);
            p += 16;
            left -= 16;
        }
        // The last 16 bytes, overlapping what came before.
        a = read64(p + left - 16);
        b = read64(p + left - 8);
    }
    const Wide product = static_cast<Wide>(a ^ HashK1) * (b ^ seed);
    return fold(static_cast<quint64>(product) ^ HashK0 ^ static_cast<quint64>(n),
                static_cast<quint64>(product >> 64) ^ HashK1);
}
#else
size_t hashUtf8(const char *p, qsizetype n, quint64 seed)
{
    return qHashBits(p, static_cast<size_t>(n), static_cast<size_t>(seed));
}
#endif

// Asks for a string value's text (its first 2 KiB) ahead of reading it.
void prefetchText(const QVariant &v)
{
#if defined(__GNUC__)
    if (v.data_ptr().type() == QMetaType::fromType<QString>()) {
        const QString &s = *static_cast<const QString *>(v.constData());
        const char *text = reinterpret_cast<const char *>(s.constData());
        const qsizetype bytes = s.size() * 2;
        for (qsizetype at = 0; at < bytes && at < 2048; at += 64)
            __builtin_prefetch(text + at);
    }
#else
    Q_UNUSED(v);
#endif
}

// Asks for a map's shared data (its size and first node) ahead of reading it. The map's one
// member is the pointer to that data; asking for a wrong address would only waste the request.
void prefetchMapData(const QVariant &v)
{
#if defined(__GNUC__)
    if (v.data_ptr().type() == QMetaType::fromType<QVariantMap>()) {
        static_assert(sizeof(QVariantMap) == sizeof(void *));
        const void *data = nullptr;
        std::memcpy(&data, v.constData(), sizeof data);
        __builtin_prefetch(data);
    }
#else
    Q_UNUSED(v);
#endif
}

// Counts a stretch of writing in which values may be temporaries.
class TemporaryScope
{
public:
    explicit TemporaryScope(int &count) : _count(count) { ++_count; }
    ~TemporaryScope() { --_count; }
    TemporaryScope(const TemporaryScope &) = delete;
    TemporaryScope &operator=(const TemporaryScope &) = delete;

private:
    int &_count;
};

} // namespace

Amf3Writer::Amf3Writer(QByteArray &out, Values values)
    : _out(out), _seed(QHashSeed::globalSeed()), _temporaries(values == Values::MayBeTemporary ? 1 : 0)
{}

bool Amf3Writer::fail(const QString &what)
{
    if (_error.isEmpty())
        _error = what;
    return false;
}

void Amf3Writer::grow(qsizetype n)
{
    // At least doubling, so that every byte is moved a bounded number of times.
    _out.resize(std::max(_used + n, 2 * _capacity + 256));
    _data = _out.data();
    _capacity = _out.size();
}

void Amf3Writer::putF64(double v)
{
    qToBigEndian(std::bit_cast<quint64>(v), room(8));
    _used += 8;
}

void Amf3Writer::putBytes(const char *bytes, qsizetype n)
{
    if (n <= 0)
        return;
    std::memcpy(room(n), bytes, static_cast<size_t>(n));
    _used += n;
}

bool Amf3Writer::writeValue(const QVariant &v, int depth)
{
    _used = _out.size();
    _data = _out.data();
    _capacity = _used;
    const bool written = write(v, depth);
    _out.truncate(_used);
    _data = nullptr;
    _capacity = 0;
    return written;
}

bool Amf3Writer::write(const QVariant &v, int depth)
{
    if (!_error.isEmpty())
        return false;
    if (depth > MaxDepth)
        return fail(depthError());
    // Strings and maps make up most values; they skip the general sorting.
    const QMetaType type = v.data_ptr().type();
    const Kind kind = type == QMetaType::fromType<QString>()       ? Kind::String
                      : type == QMetaType::fromType<QVariantMap>() ? Kind::Map
                                                                   : kindOf(v);
    switch (kind) {
    case Kind::Undefined:
        put(Undefined);
        break;
    case Kind::Null:
        put(Null);
        break;
    case Kind::Bool:
        put(v.toBool() ? True : False);
        break;
    case Kind::Integer: {
        const std::optional<qint64> i = integerOf(v);
        if (i && *i >= IntegerMin && *i <= IntegerMax) {
            put(Integer);
            putU29(static_cast<quint32>(*i) & 0x1FFFFFFF);
        } else {
            put(Double);
            putF64(v.toDouble());
        }
        break;
    }
    case Kind::Double:
        put(Double);
        putF64(v.toDouble());
        break;
    case Kind::String:
        put(String);
        writeString(*static_cast<const QString *>(v.constData()));
        break;
    case Kind::Date:
        put(Date);
        ++_objectCount;
        putU29(1);
        putF64(dateMs(v.toDateTime()));
        break;
    case Kind::Bytes: {
        const QByteArray bytes = v.toByteArray();
        put(ByteArray);
        if (referenceOrRecord(RefKind::Bytes, bytes.isEmpty() ? nullptr : bytes.constData(), v))
            break;
        if (bytes.size() >= LengthLimit)
            return fail(QStringLiteral("byte array too long for AMF3"));
        putU29(static_cast<quint32>(bytes.size() << 1) | 1);
        putBytes(bytes.constData(), bytes.size());
        break;
    }
    case Kind::List: {
        const auto &list = *static_cast<const QVariantList *>(v.constData());
        put(Array);
        if (!referenceOrRecord(RefKind::List, list.isEmpty() ? nullptr : list.constData(), v))
            writeListBody(list, depth);
        break;
    }
    case Kind::Sequence: {
        put(Array);
        referenceOrRecord(RefKind::List, nullptr, v);
        const TemporaryScope temporary(_temporaries);
        writeListBody(v.toList(), depth);
        break;
    }
    case Kind::Map: {
        const auto &map = *static_cast<const QVariantMap *>(v.constData());
        put(Object);
        // Shared copies of a map share their nodes, so the first node tells one instance.
        const void *key = map.isEmpty() ? nullptr : &*map.cbegin();
        if (!referenceOrRecord(RefKind::Map, key, v))
            writeMapMembers(map, depth);
        break;
    }
    case Kind::Hash: {
        put(Object);
        referenceOrRecord(RefKind::Map, nullptr, v);
        const TemporaryScope temporary(_temporaries);
        writeDynamicMembers(membersOf(v), depth);
        break;
    }
    case Kind::Collection: {
        put(Object);
        referenceOrRecord(RefKind::Map, nullptr, v);
        writeTraits(ArrayCollectionClass, {}, false, true);
        const TemporaryScope temporary(_temporaries);
        write(v.value<ArrayCollection>().source, depth + 1);
        break;
    }
    case Kind::Typed: {
        const ClassRegistry::Entry *entry = ClassRegistry::forType(v.metaType());
        const TemporaryScope temporary(_temporaries);
        const ClassRegistry::Members members = entry->toMembers(v);
        QStringList names;
        for (const auto &m : members)
            names.append(m.first);
        put(Object);
        referenceOrRecord(RefKind::Map, nullptr, v);
        writeTraits(entry->alias, names, false, false);
        for (const auto &m : members) {
            if (!write(m.second, depth + 1))
                return false;
        }
        break;
    }
    case Kind::Unsupported:
        return fail(QStringLiteral("no AMF form for a value of type %1").arg(QLatin1String(v.typeName())));
    }
    return _error.isEmpty();
}

void Utf8StringTable::reserve(qsizetype count)
{
    _entries.reserve(count);
    // Slots for half of them: many values repeat (answers, pictures, flags), and a table no
    // larger than it must be stays in the cache; should all be new, one doubling follows.
    if (qsizetype(_slots.size()) < count)
        rehash(std::max<qsizetype>(16, qsizetype(std::bit_ceil(static_cast<quint64>(count)))));
}

int Utf8StringTable::find(QByteArrayView utf8, size_t hash, const char *output) const
{
    if (_slots.empty())
        return -1;
    const quint32 h = slotHash(hash);
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t i = h & mask; _slots[i].entry != 0; i = (i + 1) & mask) {
        if (_slots[i].hash != h)
            continue;
        const Entry &entry = _entries[_slots[i].entry - 1];
        if (entry.length == utf8.size() && sameBytes(output + entry.offset, utf8.data(), utf8.size()))
            return entry.index;
    }
    return -1;
}

void Utf8StringTable::insert(size_t hash, qsizetype offset, qsizetype length, int index)
{
    _entries.push_back({offset, length, index});
    // At most half full, so that probes stay short.
    if (2 * qsizetype(_entries.size()) > qsizetype(_slots.size()))
        rehash(std::max<qsizetype>(16, 2 * qsizetype(_slots.size())));
    place({slotHash(hash), static_cast<quint32>(_entries.size())});
}

void Utf8StringTable::place(Slot slot)
{
    const std::size_t mask = _slots.size() - 1;
    std::size_t i = slot.hash & mask;
    while (_slots[i].entry != 0)
        i = (i + 1) & mask;
    _slots[i] = slot;
}

void Utf8StringTable::rehash(qsizetype slotCount)
{
    const std::vector<Slot> old =
        std::exchange(_slots, std::vector<Slot>(static_cast<std::size_t>(slotCount)));
    for (const Slot &slot : old) {
        if (slot.entry != 0)
            place(slot);
    }
}

int Amf3Writer::writeString(const QString &s)
{
    const qsizetype size = s.size();
    if (size == 0) {
        put(1);
        return -1;
    }
    if (size >= LengthLimit / 3)
        return writeStringByText(s);
    // Converted straight into the output after room for the longest header: at most three
    // bytes a UTF-16 unit, as long as no surrogate comes (those go through QString::toUtf8, which
    // writes a lone one as '?').
    const qsizetype start = _used;
    const int guess = u29Size(static_cast<quint32>(size << 1) | 1);
    char *const head = room(4 + 3 * size);
    char *const begin = head + guess;
    char *out = begin;
    const char16_t *in = reinterpret_cast<const char16_t *>(s.constData());
    const char16_t *const end = in + size;
    while (in != end) {
#if defined(__SSE2__)
        // Runs of ASCII go eight units at a time.
        while (end - in >= 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
            const __m128i high = _mm_and_si128(units, _mm_set1_epi16(static_cast<short>(0xFF80)));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF)
                break;
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(units, units));
            in += 8;
            out += 8;
        }
        // A tail shorter than eight units goes as the string's last eight, when those are all
        // ASCII: the units written again then took one byte each.
        if (end - in < 8 && size >= 8 && in != end) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(end - 8));
            const __m128i high = _mm_and_si128(units, _mm_set1_epi16(static_cast<short>(0xFF80)));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF) {
                _mm_storel_epi64(reinterpret_cast<__m128i *>(out - (8 - (end - in))),
                                 _mm_packus_epi16(units, units));
                out += end - in;
                in = end;
            }
        }
        if (in == end)
            break;
#endif
        const char16_t c = *in++;
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            return writeStringByText(s);
        } else {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    const qsizetype length = out - begin;
    const size_t hash = hashUtf8(begin, length, _seed);
    const int known = _strings.find(QByteArrayView(begin, length), hash, _data);
    if (known >= 0) {
        _used = writeU29(head, static_cast<quint32>(known) << 1) - _data;
        return known;
    }
    const quint32 header = static_cast<quint32>(length << 1) | 1;
    const int headerSize = u29Size(header);
    if (headerSize != guess)
        std::memmove(begin + (headerSize - guess), begin, static_cast<size_t>(length));
    writeU29(head, header);
    _used = start + headerSize + length;
    const int index = _stringCount++;
    _strings.insert(hash, start + headerSize, length, index);
    return index;
}

int Amf3Writer::writeStringByText(const QString &s)
{
    int &entry = _surrogateStrings[s];
    if (entry != 0) {
        putU29(static_cast<quint32>(entry - 1) << 1);
        return entry - 1;
    }
    const QByteArray utf8 = s.toUtf8();
    if (utf8.size() >= LengthLimit) {
        fail(QStringLiteral("string too long for AMF3"));
        return -1;
    }
    const int index = _stringCount++;
    entry = index + 1;
    putU29(static_cast<quint32>(utf8.size() << 1) | 1);
    putBytes(utf8.constData(), utf8.size());
    return index;
}

void Amf3Writer::writeListBody(const QVariantList &list, int depth)
{
    if (list.size() >= LengthLimit) {
        fail(QStringLiteral("array too long for AMF3"));
        return;
    }
    // A list of records brings about as many new strings as its records have members: sizing
    // the tables once spares growing them (and hashing every string again) step by step.
    if (!list.isEmpty()) {
        const QVariant &first = list.front();
        const qsizetype perElement = first.typeId() == QMetaType::QVariantMap
                                         ? static_cast<const QVariantMap *>(first.constData())->size()
                                         : 1;
        _strings.reserve(_stringCount + list.size() * perElement);
        _objects.reserve(_objects.size() + list.size());
        if (_temporaries > 0)
            _keepAlive.reserve(_keepAlive.size() + list.size());
    }
    putU29(static_cast<quint32>(list.size() << 1) | 1);
    put(1); // no associative members
    Lookahead ahead(list);
    for (qsizetype i = 0; i < list.size(); ++i) {
        ahead.advance(i);
        if (!write(list[i], depth + 1))
            return;
    }
}

Amf3Writer::Lookahead::Lookahead(const QVariantList &list) : _list(list)
{
    // Element i is walked in slot i % Depth; the first is written at once, unwalked.
    for (qsizetype i = 1; i < Depth && i < list.size(); ++i)
        _walks[i].start(&list[i]);
}

void Amf3Writer::Lookahead::advance(qsizetype i)
{
    const qsizetype next = i + Depth;
    _walks[i % Depth].start(next < _list.size() ? &_list[next] : nullptr);
    if (next + 1 < _list.size())
        prefetchMapData(_list[next + 1]);
    for (Walk &walk : _walks)
        walk.step();
}

void Amf3Writer::Lookahead::Walk::start(const QVariant *element)
{
    walking = element && element->data_ptr().type() == QMetaType::fromType<QVariantMap>();
    if (walking) {
        const auto &map = *static_cast<const QVariantMap *>(element->constData());
        at = map.cbegin();
        end = map.cend();
        walking = at != end;
    }
}

void Amf3Writer::Lookahead::Walk::step()
{
    if (!walking)
        return;
    prefetchText(at.value());
    walking = ++at != end;
#if defined(__GNUC__)
    if (walking)
        __builtin_prefetch(&at.value());
#endif
}

void Amf3Writer::writeDynamicMembers(const QList<std::pair<QString, QVariant>> &members, int depth)
{
    writeTraits(QString(), {}, true, false);
    qsizetype position = 0;
    for (const auto &[name, value] : members) {
        if (!writeMember(name, value, position++, depth))
            return;
    }
    put(1);
}

void Amf3Writer::writeMapMembers(const QVariantMap &map, int depth)
{
    writeTraits(QString(), {}, true, false);
    qsizetype position = 0;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!writeMember(it.key(), it.value(), position++, depth))
            return;
    }
    put(1);
}

bool Amf3Writer::writeMember(const QString &name, const QVariant &value, qsizetype position, int depth)
{
    // An empty name ends the dynamic members, so it cannot be written as one.
    if (name.isEmpty())
        return fail(QStringLiteral("an object member with an empty name has no AMF3 form"));
    // Records of a list share their member names: the same string data as the name in this
    // position last time is the same string, found without hashing it.
    if (position < _recentNames.size() && _recentNames[position].first.constData() == name.constData() &&
        _recentNames[position].first.size() == name.size()) {
        putU29(static_cast<quint32>(_recentNames[position].second) << 1);
    } else {
        const int index = writeString(name);
        // Only a name that owns its data is kept: the copy then holds that data alive, so
        // its address cannot come back with other text.
        if (index >= 0 && name.data_ptr().isMutable()) {
            if (position < _recentNames.size())
                _recentNames[position] = {name, index};
            else
                _recentNames.append({name, index});
        }
    }
    return write(value, depth + 1);
}

void Amf3Writer::writeTraits(const QString &className, const QStringList &sealed, bool dynamic,
                             bool externalizable)
{
    // The traits of anonymous objects come once a map: they skip building the key.
    const bool anonymous = className.isEmpty() && sealed.isEmpty() && dynamic && !externalizable;
    if (anonymous && _anonymousTraits >= 0) {
        putU29((static_cast<quint32>(_anonymousTraits) << 2) | 1);
        return;
    }
    const QString key = className + QChar(u'\x01') + QChar(dynamic ? u'd' : u's') +
                        QChar(externalizable ? u'e' : u'-') + sealed.join(QChar(u'\x01'));
    const auto it = _traits.constFind(key);
    if (it != _traits.cend()) {
        putU29((static_cast<quint32>(*it) << 2) | 1);
        return;
    }
    if (anonymous)
        _anonymousTraits = static_cast<int>(_traits.size());
    _traits.insert(key, static_cast<int>(_traits.size()));
    if (externalizable) {
        putU29(0x07);
        writeString(className);
        return;
    }
    putU29((static_cast<quint32>(sealed.size()) << 4) | (dynamic ? 0x08 : 0) | 0x03);
    writeString(className);
    for (const QString &name : sealed)
        writeString(name);
}

bool Amf3Writer::referenceOrRecord(RefKind kind, const void *key, const QVariant &v)
{
    if (key) {
        int &entry = _objects[{static_cast<int>(kind), key}];
        if (entry != 0) {
            putU29(static_cast<quint32>(entry - 1) << 1);
            return true;
        }
        entry = _objectCount + 1;
        if (_temporaries > 0)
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
