#pragma once

// Building blocks shared by the AMF0 and AMF3 codecs; not part of the public interface.

#include "platform/amf/Amf.h"

#include <QHash>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <array>
#include <deque>
#include <optional>
#include <vector>

namespace platform::amf::detail {

// A read cursor over bytes. The first failure sticks (like QDataStream's status): later reads
// return zero values and advance nothing, so a reader only tests failed() where it loops or
// allocates. Every read checks what remains first.
class Cursor
{
public:
    explicit Cursor(QByteArrayView bytes) : _bytes(bytes) {}

    qsizetype pos() const { return _pos; }
    qsizetype remaining() const { return _bytes.size() - _pos; }
    bool failed() const { return !_error.isEmpty(); }
    const QString &error() const { return _error; }

    // Records `what` with the current offset, unless an earlier failure is already recorded.
    void fail(const QString &what);

    // Fails (and returns false) unless `n` bytes remain; `n` may come straight from the input.
    bool need(qint64 n);

    quint8 u8()
    {
        if (Q_LIKELY(_pos < _bytes.size() && !failed()))
            return static_cast<quint8>(_bytes[_pos++]);
        need(1);
        return 0;
    }
    quint16 u16();
    quint32 u32();
    double f64();
    // AMF3 U29: 1 to 4 bytes, 7 bits in each of the first three, 8 in the fourth.
    quint32 u29()
    {
        // Most U29s in a value are one byte: lengths, references, small integers.
        if (Q_LIKELY(_pos < _bytes.size() && !failed() && !(_bytes[_pos] & 0x80)))
            return static_cast<quint8>(_bytes[_pos++]);
        return longU29();
    }
    // `n` bytes (a view into the input) or an empty view after failing.
    QByteArrayView take(qint64 n);
    // The next byte without taking it, or -1 at the end (or after a failure).
    int peek() const { return failed() || _pos >= _bytes.size() ? -1 : static_cast<quint8>(_bytes[_pos]); }
    // A length or count read from input: fails unless `n` items of at least `minBytes` each can
    // still follow. Call before allocating for them.
    bool fits(qint64 n, qint64 minBytes, const char *what);

private:
    quint32 longU29();

    QByteArrayView _bytes;
    qsizetype _pos = 0;
    QString _error;
};

void putU8(QByteArray &out, quint8 v);
void putU16(QByteArray &out, quint16 v);
void putU32(QByteArray &out, quint32 v);
void putF64(QByteArray &out, double v);
// `v` must be below 2^29.
void putU29(QByteArray &out, quint32 v);
// The bytes putU29 takes for `v`, and the same bytes written at `at` (returns their end).
int u29Size(quint32 v);
char *writeU29(char *at, quint32 v);

// What a QVariant is, as far as the codecs care.
enum class Kind {
    Undefined,
    Null,
    Bool,
    Integer,
    Double,
    String,
    Date,
    Bytes,
    List,
    Sequence,
    Map,
    Hash,
    Collection,
    Typed,
    Unsupported
};
Kind kindOf(const QVariant &v);
// Kind::Sequence is a QStringList or any other registered sequential container (QList<Record>),
// written as a dense array; QVariant::toList() gives its elements.
// For Kind::Integer: the value if it fits in 64 bits signed, else nullopt (write as double).
std::optional<qint64> integerOf(const QVariant &v);
// Milliseconds since the epoch, NaN for an invalid date.
double dateMs(const QDateTime &d);
// The date for milliseconds read from input: UTC, invalid when not finite or out of range.
QDateTime dateFromMs(double ms);
QString depthError();
// `length` UTF-8 bytes from the cursor (invalid sequences become U+FFFD).
QString readUtf8(Cursor &c, qint64 length);

// Decoded strings share a few large blocks instead of taking one allocation each: every string
// is an ordinary QString (null-terminated, copy-on-write) whose data lies in a block that lives
// as long as any string in it. Only the decoding side writes into a block, and only before
// handing a string out, or into a kept full-size block that no string uses any more.
class StringArena
{
public:
    // A string the arena holds, with no reference of its own: it stays valid as long as the
    // arena. A string table holds these, so that a text read once and handed out once takes one
    // reference count step rather than one for the table, one for the value and one to drop the
    // table's.
    struct Held {
        QArrayData *header = nullptr; // null: data that is not counted (as in an empty QString)
        char16_t *data = nullptr;
        qsizetype size = 0;

        bool isEmpty() const { return size == 0; }
        QStringView view() const { return QStringView(data, size); }
        // An ordinary QString sharing the data.
        QString toString() const
        {
            if (header)
                header->ref();
            return QString(QStringPrivate(static_cast<QTypedArrayData<char16_t> *>(header), data, size));
        }
    };

    StringArena() = default;
    StringArena(const StringArena &) = delete;
    StringArena &operator=(const StringArena &) = delete;
    ~StringArena();

    // `utf8` as a string, exactly as QString::fromUtf8 reads it. `remaining` is how many input
    // bytes are left after it, which bounds what later strings can need, so that a small input
    // gets a small block.
    Held make(QByteArrayView utf8, qsizetype remaining);

private:
    // The blocks filled before the current one, each with the arena's reference.
    std::vector<QTypedArrayData<char16_t> *> _filled;
    // Strings that are not in a block (long ones, and those that start with a byte-order mark).
    QList<QString> _own;
    QTypedArrayData<char16_t> *_block = nullptr;
    char16_t *_free = nullptr;
    qsizetype _left = 0;
    // It reads what follows an ASCII run too, where a byte-order mark is an ordinary character;
    // a string that starts with one never reaches it.
    QStringDecoder _decoder{QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
};

class Amf3Reader
{
public:
    explicit Amf3Reader(Cursor &cursor) : _c(cursor) {}

    // Assumes the cursor is on a marker; leaves it after the value. `depth` is the level of this
    // value (the top level is 1).
    QVariant readValue(int depth);

private:
    struct Traits {
        QString className;
        QStringList sealed;
        bool dynamic = false;
        bool externalizable = false;
        // Looked up once per traits, not per object.
        const ClassRegistry::Entry *entry = nullptr;
        // Sealed members in key order, each name once (the last of equal names wins, as a
        // later member overwrites an earlier one): objects of these traits are built in order.
        QList<qsizetype> keyOrder;
        // The members of the object of these traits read last, when no two of its names were the
        // same: the string indices of its dynamic names as read, its map with every value unset,
        // and for each key in order the value that goes there (sealed values first, then the
        // dynamic ones as read). A list's objects mostly share their names, and a copy of the
        // map takes no name comparison: an object with the same names is filled in.
        struct Shape {
            QVarLengthArray<qsizetype, 16> dynamicNames;
            QVariantMap map;
            QList<qsizetype> sources;
        };
        std::optional<Shape> shape;
        int shapesMade = 0;
    };
    // Inline traits are told apart by their header and the string-table indices of their names,
    // so that traits written again for every object are read into one Traits.
    struct TraitsKey {
        quint32 head = 0;
        QVarLengthArray<qsizetype, 16> names; // class name first; -1 for an empty string
        friend bool operator==(const TraitsKey &a, const TraitsKey &b)
        {
            return a.head == b.head && a.names == b.names;
        }
        friend size_t qHash(const TraitsKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.head, qHashRange(key.names.cbegin(), key.names.cend()));
        }
    };

    // A string, through the string table; its table index (or -1 for the empty string, which
    // is never in the table) for readStringIndex.
    QString readString();
    qsizetype readStringIndex();
    QString tableString(qsizetype index) const;
    QVariant readArray(int depth);
    QVariant readObject(int depth);
    // The members of a non-externalizable object, as a map (or the registered class's value).
    QVariant readMembers(Traits &traits, int depth);
    Traits::Shape shapeOf(const Traits &traits, const QVarLengthArray<qsizetype, 16> &dynamicNames,
                          const QVariantMap &map) const;
    qsizetype readTraits(quint32 head);
    QVariant readDate();
    QVariant readBytes();
    QVariant readXml();
    // Handles the reference form of U29O/U29A/...; returns the flag-shifted value for an inline
    // value or nullopt for a reference (whose target is put in `ref`).
    std::optional<quint32> inlineOrReference(QVariant &ref);
    qsizetype reserveObject();
    void completeObject(qsizetype slot, const QVariant &value);

    Cursor &_c;
    StringArena _arena;
    QList<StringArena::Held> _strings;
    // The traits table as the input numbers it, each entry an index into _uniqueTraits.
    QList<qsizetype> _traits;
    std::deque<Traits> _uniqueTraits;
    QHash<TraitsKey, qsizetype> _traitsByKey;
    // The inline traits read last, and their index into _uniqueTraits (-1: none yet).
    TraitsKey _lastInlineKey;
    qsizetype _lastInline = -1;
    // Objects read so far, for references; a slot stays unset while its object is still being
    // read (a reference to one is refused, since QVariant values cannot form cycles).
    QList<QVariant> _objects;
    QList<bool> _complete;
};

// Reference keys: the kind keeps a list's buffer and a byte array's buffer apart.
enum class RefKind { List = 1, Map, Bytes };

// The writer's table of strings written inline, found again by their UTF-8 bytes, which stay in
// the output: a string is read once (while it is converted), and its bytes are hashed while
// still in the cache. A slot holds the hash beside the entry number, so that a probe reads an
// entry only when the hashes agree, and growing the table reads neither entries nor strings.
class Utf8StringTable
{
public:
    void reserve(qsizetype count);
    // The table index of `utf8` (whose hash is `hash`), or -1. Entries' offsets are into `output`.
    int find(QByteArrayView utf8, size_t hash, const char *output) const;
    // Records the bytes at `offset` in the output as string `index`.
    void insert(size_t hash, qsizetype offset, qsizetype length, int index);

private:
    struct Entry {
        qsizetype offset;
        qsizetype length;
        int index;
    };
    struct Slot {
        quint32 hash;
        quint32 entry; // entry number + 1; 0: empty
    };
    static quint32 slotHash(size_t hash) { return static_cast<quint32>(hash ^ (quint64(hash) >> 32)); }
    void place(Slot slot);
    void rehash(qsizetype slotCount);

    std::vector<Entry> _entries;
    std::vector<Slot> _slots;
};

class Amf3Writer
{
public:
    // Whether the values given to writeValue stay alive and unchanged until the writer is gone.
    // Then the addresses of their data cannot be taken by other data meanwhile, and a value
    // recorded for references needs no copy to hold its data.
    enum class Values { Lasting, MayBeTemporary };

    explicit Amf3Writer(QByteArray &out, Values values = Values::Lasting);

    // Appends `v`; returns false (with error() set) when some part has no AMF3 form. After a
    // failure the output holds a partial value and is to be dropped.
    bool writeValue(const QVariant &v, int depth);
    const QString &error() const { return _error; }

private:
    bool write(const QVariant &v, int depth);
    // Returns the string's table index (-1 for the empty string, which has none).
    int writeString(const QString &s);
    // Strings with surrogates, or too long to convert in place: found by their text.
    int writeStringByText(const QString &s);
    void writeListBody(const QVariantList &list, int depth);
    // An anonymous object's traits, then its members in the order given, then the end.
    void writeDynamicMembers(const QList<std::pair<QString, QVariant>> &members, int depth);
    void writeMapMembers(const QVariantMap &map, int depth);
    // `position`: the member's place in its object.
    bool writeMember(const QString &name, const QVariant &value, qsizetype position, int depth);
    // Writes the traits of an object, inline or as a reference to the same traits written before.
    void writeTraits(const QString &className, const QStringList &sealed, bool dynamic, bool externalizable);
    // Every complex value takes the next object index. When `key` (the shared data of `v`) was
    // written before, writes the reference to it and returns true; a null key is never referenced.
    bool referenceOrRecord(RefKind kind, const void *key, const QVariant &v);
    bool fail(const QString &what);

    // Walks the members of the maps that come next in a list, asking for each node and each
    // string value's text ahead of writing them. The nodes of one map can only be found one
    // after another, each read waiting for the one before; the maps a few elements ahead are
    // walked a step each in turn, so that their reads overlap, and by the time a map is written
    // its nodes and texts are in the cache.
    class Lookahead
    {
    public:
        explicit Lookahead(const QVariantList &list);
        // Called as element `i` is about to be written.
        void advance(qsizetype i);

    private:
        struct Walk {
            QVariantMap::const_iterator at;
            QVariantMap::const_iterator end;
            bool walking = false;
            // Walks `element` if it is a map, else nothing.
            void start(const QVariant *element);
            void step();
        };
        // How many elements ahead are walked: each gets this many steps before it is written.
        static constexpr int Depth = 8;
        const QVariantList &_list;
        std::array<Walk, Depth> _walks;
    };

    // The output: the bytes before _used are written; _out is grown ahead of them and cut back
    // to _used when writeValue returns, so that each write is a store after one size check.
    // room(n) is where the next n bytes go; it stays valid until the next call of room().
    char *room(qsizetype n)
    {
        if (Q_UNLIKELY(_capacity - _used < n))
            grow(n);
        return _data + _used;
    }
    void grow(qsizetype n);
    void put(quint8 v) { *room(1) = static_cast<char>(v), ++_used; }
    void putU29(quint32 v) { _used = writeU29(room(4), v) - _data; }
    void putF64(double v);
    void putBytes(const char *bytes, qsizetype n);

    QByteArray &_out;
    char *_data = nullptr;
    qsizetype _used = 0;
    qsizetype _capacity = 0;
    // Strings written inline take the next index; most are found by their bytes, those with
    // surrogates by their text (table index + 1; 0: not yet written).
    int _stringCount = 0;
    Utf8StringTable _strings;
    size_t _seed = 0;
    QHash<QString, int> _surrogateStrings;
    QHash<QString, int> _traits;
    int _anonymousTraits = -1;
    // The member names last written at each position of an object, with their table indices.
    QList<std::pair<QString, int>> _recentNames;
    // Object index + 1 of each referenceable value written.
    QHash<std::pair<int, const void *>, int> _objects;
    // Above zero while the value being written may be a temporary (as the values built for a
    // typed record are): what is recorded for references is then kept alive here, so that its
    // address cannot be reused by a later temporary.
    int _temporaries = 0;
    QList<QVariant> _keepAlive;
    int _objectCount = 0;
    QString _error;
};

class Amf0Reader
{
public:
    explicit Amf0Reader(Cursor &cursor) : _c(cursor) {}

    // Assumes the cursor is on a marker; leaves it after the value.
    QVariant readValue(int depth);

private:
    QVariantMap readMembers(int depth);
    qsizetype reserveObject();

    Cursor &_c;
    QList<std::optional<QVariant>> _objects;
    // Made at the first AMF3 switch marker; its tables then last for the whole AMF0 value.
    std::optional<Amf3Reader> _amf3;
};

class Amf0Writer
{
public:
    explicit Amf0Writer(QByteArray &out) : _out(out) {}

    bool writeValue(const QVariant &v, int depth);
    const QString &error() const { return _error; }

private:
    bool writeMembers(const QList<std::pair<QString, QVariant>> &members, int depth);
    bool writeSwitched(const QVariant &v, int depth);
    bool fail(const QString &what);

    QByteArray &_out;
    std::optional<Amf3Writer> _amf3;
    QString _error;
};

// One value with fresh tables, through Amf3Reader or Amf0Reader.
template <typename Reader> DecodeResult decodeOne(QByteArrayView bytes)
{
    Cursor cursor(bytes);
    Reader reader(cursor);
    QVariant value = reader.readValue(1);
    if (cursor.failed())
        return {QVariant(), cursor.error(), 0};
    return {std::move(value), QString(), cursor.pos()};
}

// One value with fresh tables, through Amf3Writer or Amf0Writer, appended to `prefix`.
template <typename Writer> EncodeResult encodeOne(const QVariant &value, QByteArray prefix = {})
{
    Writer writer(prefix);
    if (!writer.writeValue(value, 1))
        return {QByteArray(), writer.error()};
    return {prefix, QString()};
}

// Members of a map or hash in key order, for writing.
QList<std::pair<QString, QVariant>> membersOf(const QVariant &v);

} // namespace platform::amf::detail
