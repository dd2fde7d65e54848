#include "platform/amf/AmfInternal.h"

#include <QDateTime>
#include <QStringList>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace platform::amf::detail {

void Cursor::fail(const QString &what)
{
    if (_error.isEmpty())
        _error = QStringLiteral("%1 at offset %2").arg(what).arg(_pos);
}

bool Cursor::need(qint64 n)
{
    if (failed())
        return false;
    if (n < 0 || n > remaining()) {
        fail(QStringLiteral("truncated input"));
        return false;
    }
    return true;
}

quint16 Cursor::u16()
{
    if (!need(2))
        return 0;
    const quint16 hi = u8();
    return static_cast<quint16>((hi << 8) | u8());
}

quint32 Cursor::u32()
{
    if (!need(4))
        return 0;
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | u8();
    return v;
}

double Cursor::f64()
{
    if (!need(8))
        return 0;
    quint64 bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = (bits << 8) | u8();
    return std::bit_cast<double>(bits);
}

quint32 Cursor::longU29()
{
    quint32 v = 0;
    for (int i = 0; i < 3; ++i) {
        const quint8 b = u8();
        if (failed())
            return 0;
        v = (v << 7) | (b & 0x7F);
        if (!(b & 0x80))
            return v;
    }
    const quint8 last = u8();
    return failed() ? 0 : (v << 8) | last;
}

QByteArrayView Cursor::take(qint64 n)
{
    if (!need(n))
        return {};
    const QByteArrayView part = _bytes.sliced(_pos, n);
    _pos += n;
    return part;
}

bool Cursor::fits(qint64 n, qint64 minBytes, const char *what)
{
    if (failed())
        return false;
    if (n < 0 || n > remaining() / minBytes) {
        fail(QStringLiteral("%1 exceeds remaining input").arg(QLatin1String(what)));
        return false;
    }
    return true;
}

QString readUtf8(Cursor &c, qint64 length)
{
    if (!c.fits(length, 1, "length"))
        return {};
    return QString::fromUtf8(c.take(length));
}

namespace {

// 64 KiB blocks; a string of more than an eighth of that gets an allocation of its own.
constexpr qsizetype BlockUnits = 32 * 1024;
constexpr qsizetype OwnAllocationUnits = BlockUnits / 8;

bool startsWithByteOrderMark(QByteArrayView utf8)
{
    return utf8.size() >= 3 && utf8[0] == '\xEF' && utf8[1] == '\xBB' && utf8[2] == '\xBF';
}

// Widens the ASCII bytes at the start of `in` into `out`, 16 at a time, and says how many it took:
// it stops at the first byte of 0x80 or more. Most of a question list is ASCII, and the decoder
// takes several instructions a byte on it.
qsizetype widenAscii(QByteArrayView in, char16_t *out)
{
    const char *bytes = in.data();
    const qsizetype n = in.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    auto widen16 = [&](qsizetype at) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + at));
        if (_mm_movemask_epi8(block) != 0)
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + at), _mm_unpacklo_epi8(block, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + at + 8), _mm_unpackhi_epi8(block, zero));
        return true;
    };
    while (i + 16 <= n && widen16(i))
        i += 16;
    // The last few bytes of a longer string: its last 16 again, overlapping what is done.
    if (i < n && n >= 16 && i + 16 > n && widen16(n - 16))
        return n;
    if (i + 8 <= n) {
        const __m128i block = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(bytes + i));
        if (_mm_movemask_epi8(block) == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(block, zero));
            i += 8;
        }
    }
#endif
    for (; i < n && static_cast<unsigned char>(bytes[i]) < 0x80; ++i)
        out[i] = char16_t(bytes[i]);
    return i;
}

// Full-size blocks outlive the decode that filled them: the pool keeps a reference to each, and
// a block whose only reference is the pool's holds no string any more and is filled again. A
// decode after another then writes its strings into memory the process already has, where
// blocks freed after each decode would go back to the system and be mapped (page by page) again.
class BlockPool
{
public:
    struct Block {
        QTypedArrayData<char16_t> *header;
        char16_t *data;
    };

    BlockPool() = default;
    BlockPool(const BlockPool &) = delete;
    BlockPool &operator=(const BlockPool &) = delete;
    ~BlockPool()
    {
        for (const Block &block : _blocks) {
            if (!block.header->deref())
                QTypedArrayData<char16_t>::deallocate(block.header);
        }
    }

    // A block of BlockUnits with one reference for the caller.
    Block take()
    {
        const std::size_t count = _blocks.size();
        for (std::size_t n = 0; n < count; ++n) {
            const std::size_t i = (_next + n) % count;
            // Acquire: the writes of the thread that dropped the last string come before ours.
            if (_blocks[i].header->ref_.loadAcquire() == 1) {
                _next = i + 1;
                _blocks[i].header->ref();
                return _blocks[i];
            }
        }
        auto [header, data] = QTypedArrayData<char16_t>::allocate(BlockUnits);
        Q_CHECK_PTR(header);
        if (_blocks.size() < MaxBlocks) {
            header->ref();
            _blocks.push_back({header, data});
            _next = 0;
        }
        return {header, data};
    }

private:
    // 8 MiB at most kept: more than a large list's text.
    static constexpr std::size_t MaxBlocks = 128;
    std::vector<Block> _blocks;
    std::size_t _next = 0;
};

BlockPool &blockPool()
{
    thread_local BlockPool pool;
    return pool;
}

} // namespace

StringArena::~StringArena()
{
    if (_block)
        _filled.push_back(_block);
    for (QTypedArrayData<char16_t> *block : _filled) {
        if (!block->deref())
            QTypedArrayData<char16_t>::deallocate(block);
    }
}

StringArena::Held StringArena::make(QByteArrayView utf8, qsizetype remaining)
{
    // UTF-8 never takes fewer bytes than UTF-16 units, so a string needs at most one unit a
    // byte, and one for its terminator. QString::fromUtf8 drops a leading byte-order mark, which
    // the decoder keeps.
    const qsizetype need = utf8.size() + 1;
    if (utf8.isEmpty() || need > OwnAllocationUnits || startsWithByteOrderMark(utf8)) {
        _own.append(QString::fromUtf8(utf8));
        QStringPrivate &own = _own.back().data_ptr();
        return {own.d_ptr(), own.data(), own.size};
    }
    if (need > _left) {
        if (_block)
            _filled.push_back(_block);
        // Every later string comes with at least one length byte, so what remains of the input
        // bounds what the rest of the decode can ask for.
        const qsizetype capacity = std::min(BlockUnits, need + remaining);
        if (capacity == BlockUnits) {
            const BlockPool::Block block = blockPool().take();
            _block = block.header;
            _free = block.data;
        } else {
            auto [header, data] = QTypedArrayData<char16_t>::allocate(capacity);
            Q_CHECK_PTR(header);
            _block = header;
            _free = data;
        }
        _left = capacity;
    }
    // An ASCII byte is a whole character, so the decoder takes the rest from the first other byte
    // just as it would have read it in place.
    const qsizetype ascii = widenAscii(utf8, _free);
    char16_t *end = _free + ascii;
    if (ascii < utf8.size())
        end = reinterpret_cast<char16_t *>(
            _decoder.appendToBuffer(reinterpret_cast<QChar *>(end), utf8.sliced(ascii)));
    *end = u'\0';
    const Held held{_block, _free, end - _free};
    _free = end + 1;
    _left -= held.size + 1;
    return held;
}

QList<std::pair<QString, QVariant>> membersOf(const QVariant &v)
{
    QList<std::pair<QString, QVariant>> members;
    if (v.metaType().id() == QMetaType::QVariantHash) {
        const QVariantHash hash = v.toHash();
        QStringList keys = hash.keys();
        keys.sort();
        for (const QString &k : std::as_const(keys))
            members.append({k, hash.value(k)});
    } else {
        const QVariantMap map = v.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            members.append({it.key(), it.value()});
    }
    return members;
}

void putU8(QByteArray &out, quint8 v)
{
    out.append(static_cast<char>(v));
}

void putU16(QByteArray &out, quint16 v)
{
    putU8(out, v >> 8);
    putU8(out, v & 0xFF);
}

void putU32(QByteArray &out, quint32 v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        putU8(out, (v >> shift) & 0xFF);
}

void putF64(QByteArray &out, double v)
{
    const auto bits = std::bit_cast<quint64>(v);
    for (int shift = 56; shift >= 0; shift -= 8)
        putU8(out, (bits >> shift) & 0xFF);
}

void putU29(QByteArray &out, quint32 v)
{
    char bytes[4];
    out.append(bytes, writeU29(bytes, v) - bytes);
}

int u29Size(quint32 v)
{
    return v < 0x80 ? 1 : v < 0x4000 ? 2 : v < 0x200000 ? 3 : 4;
}

char *writeU29(char *at, quint32 v)
{
    if (v < 0x80) {
        *at++ = static_cast<char>(v);
    } else if (v < 0x4000) {
        *at++ = static_cast<char>((v >> 7) | 0x80);
        *at++ = static_cast<char>(v & 0x7F);
    } else if (v < 0x200000) {
        *at++ = static_cast<char>((v >> 14) | 0x80);
        *at++ = static_cast<char>(((v >> 7) & 0x7F) | 0x80);
        *at++ = static_cast<char>(v & 0x7F);
    } else {
        *at++ = static_cast<char>(((v >> 22) & 0x7F) | 0x80);
        *at++ = static_cast<char>(((v >> 15) & 0x7F) | 0x80);
        *at++ = static_cast<char>(((v >> 8) & 0x7F) | 0x80);
        *at++ = static_cast<char>(v & 0xFF);
    }
    return at;
}

Kind kindOf(const QVariant &v)
{
    if (!v.isValid())
        return Kind::Undefined;
    switch (v.metaType().id()) {
    case QMetaType::Nullptr:
        return Kind::Null;
    case QMetaType::Bool:
        return Kind::Bool;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return Kind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Double;
    case QMetaType::QString:
        return Kind::String;
    case QMetaType::QDateTime:
        return Kind::Date;
    case QMetaType::QByteArray:
        return Kind::Bytes;
    case QMetaType::QVariantList:
        return Kind::List;
    case QMetaType::QStringList:
        return Kind::Sequence;
    case QMetaType::QVariantMap:
        return Kind::Map;
    case QMetaType::QVariantHash:
        return Kind::Hash;
    default:
        break;
    }
    if (v.metaType() == QMetaType::fromType<ArrayCollection>())
        return Kind::Collection;
    if (ClassRegistry::forType(v.metaType()))
        return Kind::Typed;
    if (v.canConvert<QVariantList>())
        return Kind::Sequence;
    return Kind::Unsupported;
}

std::optional<qint64> integerOf(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::ULongLong || v.metaType().id() == QMetaType::ULong) {
        const qulonglong u = v.toULongLong();
        if (u > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return static_cast<qint64>(u);
    }
    return v.toLongLong();
}

double dateMs(const QDateTime &d)
{
    if (!d.isValid())
        return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(d.toMSecsSinceEpoch());
}

QDateTime dateFromMs(double ms)
{
    // The ECMAScript time range: +-100 000 000 days around the epoch.
    constexpr double limit = 8.64e15;
    if (!std::isfinite(ms) || std::fabs(ms) > limit)
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::trunc(ms)), Qt::UTC);
}

QString depthError()
{
    return QStringLiteral("nesting deeper than %1 levels").arg(MaxDepth);
}

} // namespace platform::amf::detail
