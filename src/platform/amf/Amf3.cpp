#include "platform/amf/AmfInternal.h"

#include <QDateTime>
#include <QStringList>
#include <QVarLengthArray>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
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

// A QVariant that takes `value` over instead of copying it (QVariant only copies in).
template <typename T> QVariant variantOf(T &&value)
{
    QVariant v(QMetaType::fromType<std::decay_t<T>>());
    *static_cast<std::decay_t<T> *>(v.data()) = std::forward<T>(value);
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
    return index < 0 ? emptyString() : _strings[index];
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

const QString &Amf3Reader::tableString(qsizetype index) const
{
    return index < 0 ? emptyString() : _strings[index];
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
        assoc.insert(_strings[name], value);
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
    return *known;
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
    const Traits &traits = _uniqueTraits[traitsIndex];

    const qsizetype slot = reserveObject();
    QVariant result;
    if (traits.externalizable) {
        if (!wrapsOneValue(traits.className)) {
            _c.fail(QStringLiteral("unsupported externalizable class \"%1\"").arg(traits.className));
            return {};
        }
        result = readValue(depth + 1);
    } else {
        QVarLengthArray<QVariant, 16> sealed;
        sealed.reserve(traits.sealed.size());
        for (qsizetype i = 0; i < traits.sealed.size(); ++i) {
            sealed.append(readValue(depth + 1));
            if (_c.failed())
                return {};
        }
        // Built in key order with the end as the hint, so that no member is searched for.
        std::map<QString, QVariant> members;
        for (const qsizetype i : traits.keyOrder)
            members.emplace_hint(members.end(), traits.sealed[i], std::move(sealed[i]));
        while (traits.dynamic) {
            const qsizetype name = readStringIndex();
            if (_c.failed())
                return {};
            if (name < 0 || _strings[name].isEmpty())
                break;
            QVariant value = readValue(depth + 1);
            if (_c.failed())
                return {};
            // Writers commonly send members in key order, which the end hint makes cheap; a
            // later member of the same name wins.
            const std::size_t before = members.size();
            const auto it = members.try_emplace(members.end(), _strings[name], std::move(value));
            if (members.size() == before)
                it->second = std::move(value);
        }
        const QVariantMap map(std::move(members));
        result = traits.entry ? traits.entry->fromMembers(map) : QVariant(map);
    }
    if (_c.failed())
        return {};
    completeObject(slot, result);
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
        writeString(*static_cast<const QString *>(v.constData()));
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
        const auto &list = *static_cast<const QVariantList *>(v.constData());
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
        const auto &map = *static_cast<const QVariantMap *>(v.constData());
        putU8(_out, Object);
        // Shared copies of a map share their nodes, so the first node tells one instance.
        const void *key = map.isEmpty() ? nullptr : &*map.cbegin();
        if (!referenceOrRecord(RefKind::Map, key, v))
            writeDynamicMembers(map.asKeyValueRange(), depth);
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

void Utf8StringTable::reserve(qsizetype count)
{
    // Only the entries: the slots grow with the strings actually found new, cheaply, since
    // entries keep their hashes, and a table no larger than it must be stays in the cache.
    _entries.reserve(count);
}

int Utf8StringTable::find(QByteArrayView utf8, size_t hash, const QByteArray &out) const
{
    if (_slots.empty())
        return -1;
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t i = hash & mask; _slots[i] != 0; i = (i + 1) & mask) {
        const Entry &entry = _entries[_slots[i] - 1];
        if (entry.hash == hash && entry.length == utf8.size() &&
            std::memcmp(out.constData() + entry.offset, utf8.data(), utf8.size()) == 0)
            return entry.index;
    }
    return -1;
}

void Utf8StringTable::insert(size_t hash, qsizetype offset, qsizetype length, int index)
{
    _entries.push_back({hash, offset, length, index});
    // At most half full, so that probes stay short.
    if (2 * qsizetype(_entries.size()) > qsizetype(_slots.size()))
        rehash(std::max<qsizetype>(16, 2 * qsizetype(_slots.size())));
    else
        place(_entries.size());
}

void Utf8StringTable::place(std::size_t entry)
{
    const std::size_t mask = _slots.size() - 1;
    std::size_t i = _entries[entry - 1].hash & mask;
    while (_slots[i] != 0)
        i = (i + 1) & mask;
    _slots[i] = static_cast<quint32>(entry);
}

void Utf8StringTable::rehash(qsizetype slotCount)
{
    _slots.assign(static_cast<std::size_t>(slotCount), 0);
    for (std::size_t entry = 1; entry <= _entries.size(); ++entry)
        place(entry);
}

int Amf3Writer::writeString(const QString &s)
{
    if (s.isEmpty()) {
        putU29(_out, 1);
        return -1;
    }
    // Converted straight into the output after room for the longest header: at most three
    // bytes a UTF-16 unit, as long as no surrogate comes (those go through QString::toUtf8, which
    // writes a lone one as '?').
    const qsizetype size = s.size();
    if (size < LengthLimit / 3) {
        const qsizetype start = _out.size();
        const int guess = u29Size(static_cast<quint32>(size << 1) | 1);
        _out.resize(start + 4 + 3 * size);
        char *const begin = _out.data() + start + guess;
        char *out = begin;
        const char16_t *in = QStringView(s).utf16();
        const char16_t *const end = in + size;
        bool surrogate = false;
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
                surrogate = true;
                break;
            } else {
                *out++ = static_cast<char>(0xE0 | (c >> 12));
                *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                *out++ = static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        if (!surrogate) {
            const qsizetype length = out - begin;
            const size_t hash = qHashBits(begin, static_cast<size_t>(length), QHashSeed::globalSeed());
            const int known = _strings.find(QByteArrayView(begin, length), hash, _out);
            if (known >= 0) {
                _out.truncate(start);
                putU29(_out, static_cast<quint32>(known) << 1);
                return known;
            }
            const quint32 header = static_cast<quint32>(length << 1) | 1;
            const int headerSize = u29Size(header);
            if (headerSize != guess)
                std::memmove(begin + (headerSize - guess), begin, length);
            writeU29(_out.data() + start, header);
            _out.truncate(start + headerSize + length);
            const int index = _stringCount++;
            _strings.insert(hash, start + headerSize, length, index);
            return index;
        }
        _out.truncate(start);
    }
    int &entry = _surrogateStrings[s];
    if (entry != 0) {
        putU29(_out, static_cast<quint32>(entry - 1) << 1);
        return entry - 1;
    }
    const QByteArray utf8 = s.toUtf8();
    if (utf8.size() >= LengthLimit) {
        fail(QStringLiteral("string too long for AMF3"));
        return -1;
    }
    const int index = _stringCount++;
    entry = index + 1;
    putU29(_out, static_cast<quint32>(utf8.size() << 1) | 1);
    _out.append(utf8);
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
        _keepAlive.reserve(_keepAlive.size() + list.size());
    }
    putU29(_out, static_cast<quint32>(list.size() << 1) | 1);
    putU29(_out, 1); // no associative members
    for (const QVariant &element : list) {
        if (!writeValue(element, depth + 1))
            return;
    }
}

template <typename Members> void Amf3Writer::writeDynamicMembers(const Members &members, int depth)
{
    writeTraits(QString(), {}, true, false);
    qsizetype position = 0;
    for (const auto &[name, value] : members) {
        // An empty name ends the dynamic members, so it cannot be written as one.
        if (name.isEmpty()) {
            fail(QStringLiteral("an object member with an empty name has no AMF3 form"));
            return;
        }
        // Records of a list share their member names: the same string data as the name in this
        // position last time is the same string, found without hashing it.
        if (position < _recentNames.size() && _recentNames[position].first.constData() == name.constData() &&
            _recentNames[position].first.size() == name.size()) {
            putU29(_out, static_cast<quint32>(_recentNames[position].second) << 1);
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
        ++position;
        if (!writeValue(value, depth + 1))
            return;
    }
    putU29(_out, 1);
}

void Amf3Writer::writeTraits(const QString &className, const QStringList &sealed, bool dynamic,
                             bool externalizable)
{
    // The traits of anonymous objects come once a map: they skip building the key.
    const bool anonymous = className.isEmpty() && sealed.isEmpty() && dynamic && !externalizable;
    if (anonymous && _anonymousTraits >= 0) {
        putU29(_out, (static_cast<quint32>(_anonymousTraits) << 2) | 1);
        return;
    }
    const QString key = className + QChar(u'\x01') + QChar(dynamic ? u'd' : u's') +
                        QChar(externalizable ? u'e' : u'-') + sealed.join(QChar(u'\x01'));
    const auto it = _traits.constFind(key);
    if (it != _traits.cend()) {
        putU29(_out, (static_cast<quint32>(*it) << 2) | 1);
        return;
    }
    if (anonymous)
        _anonymousTraits = static_cast<int>(_traits.size());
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
