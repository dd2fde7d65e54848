#pragma once

// AMF0 and AMF3 values on QVariant.
//
// Value model (both directions):
//   undefined             invalid QVariant()
//   null                  QVariant::fromValue(nullptr)
//   boolean               bool
//   integer               int (AMF3 integer, 29-bit signed). Written: any integral type inside
//                         [-2^28, 2^28 - 1] as an AMF3 integer, anything larger as a double.
//   double                double (AMF0 numbers always read back as double)
//   string                QString (invalid UTF-8 reads as U+FFFD replacement characters). The
//                         strings read from one value share storage blocks of up to 64 KiB
//                         (each still an ordinary QString). A small block goes with its last
//                         string; full-size ones are kept by the thread that read them (8 MiB at
//                         most) and filled again by a later decode once no string uses them.
//   date                  QDateTime, read as UTC from milliseconds since the epoch; a date whose
//                         time is not a finite number in the ECMAScript range reads as an invalid
//                         QDateTime, and an invalid QDateTime is written with a NaN time
//   ByteArray             QByteArray (AMF3; in AMF0 written through the AMF3 switch marker)
//   XML, XMLDocument      QString (read only)
//   array                 QVariantList (dense). QStringList and other sequential containers of
//                         writable values (QList<Record> of a registered record) are written as
//                         arrays and read back as QVariantList.
//                         An AMF3 array with a non-empty associative part reads as a QVariantMap
//                         holding the associative members plus the dense elements under the keys
//                         "0", "1", ... (a dense element wins over an associative member of the
//                         same name).
//   anonymous object      QVariantMap (written dynamic, no sealed members; QVariantHash is written
//                         the same way). Anonymous objects read back as QVariantMap whatever their
//                         sealed/dynamic layout.
//   typed object          a C++ value type registered in ClassRegistry. An object whose class
//                         name is not registered reads back as a plain QVariantMap.
//   ArrayCollection       "flex.messaging.io.ArrayCollection" (and "flex.messaging.io.ArrayList",
//                         "flex.messaging.io.ObjectProxy", which also wrap one value) read back as
//                         the wrapped value; platform::amf::ArrayCollection writes one. Any other
//                         externalizable class is a decode error: its body has no length.
//   Vector, Dictionary    decode errors.
//
// AMF0 reads ECMA arrays as QVariantMap and strict arrays as QVariantList.
//
// Hostile input is a decode error, never a crash: lengths and counts are checked against the
// bytes that remain before anything is allocated, every reference index is bounds-checked, and
// values nest at most MaxDepth levels (the top-level value is level 1).

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <utility>

namespace platform::amf {

inline constexpr int MaxDepth = 64;

struct DecodeResult {
    QVariant value;
    QString error;          // empty on success; otherwise says what failed and at which offset
    qsizetype consumed = 0; // bytes taken by the value (on success)
    bool ok() const { return error.isEmpty(); }
};

struct EncodeResult {
    QByteArray bytes;
    QString error; // e.g. a value type that has no AMF form
    bool ok() const { return error.isEmpty(); }
};

// The list collection of the Flex toolkit: written as the externalizable
// "flex.messaging.io.ArrayCollection" wrapping `source`; reads back as a plain QVariantList.
struct ArrayCollection {
    QVariantList source;
    friend bool operator==(const ArrayCollection &a, const ArrayCollection &b)
    {
        return a.source == b.source;
    }
};

// Class aliases for typed records. Registered once at start-up, before anything is read or written;
// not thread-safe (everything runs on the GUI thread).
class ClassRegistry
{
public:
    // Sealed members in the order they are written.
    using Members = QList<std::pair<QString, QVariant>>;
    // `value` is always of the registered type.
    using ToMembers = std::function<Members(const QVariant &value)>;
    // Gets every member read (sealed and dynamic); must cope with missing or mistyped ones, since
    // they come from outside. Members that are themselves typed records arrive already built (a
    // list of registered records is a QVariantList of them).
    using FromMembers = std::function<QVariant(const QVariantMap &members)>;

    struct Entry {
        QString alias;
        QMetaType type;
        ToMembers toMembers;
        FromMembers fromMembers;
    };

    // Registering an alias or a type again replaces the earlier entry.
    static void registerClass(const QString &alias, QMetaType type, ToMembers toMembers,
                              FromMembers fromMembers);

    template <typename T>
    static void registerType(const QString &alias, std::function<Members(const T &)> toMembers,
                             std::function<T(const QVariantMap &)> fromMembers)
    {
        registerClass(
            alias, QMetaType::fromType<T>(),
            [toMembers](const QVariant &v) { return toMembers(v.value<T>()); },
            [fromMembers](const QVariantMap &m) { return QVariant::fromValue(fromMembers(m)); });
    }

    static void unregisterClass(const QString &alias);

    // Null when nothing is registered under the alias / type. The pointer stays valid until that
    // entry is replaced or unregistered.
    static const Entry *forAlias(const QString &alias);
    static const Entry *forType(QMetaType type);
};

// One AMF3 value from the start of `bytes`, with fresh reference tables. Bytes after the value are
// left alone (see DecodeResult::consumed).
DecodeResult decodeAmf3(QByteArrayView bytes);
// One AMF3 value, emitting string, trait and object references (lists, maps and byte arrays that
// share their data are written once and then referenced).
EncodeResult encodeAmf3(const QVariant &value);

// One AMF0 value; the AMF3 switch marker (0x11) inside it reads an AMF3 value, with AMF3 tables
// shared across the whole AMF0 value.
DecodeResult decodeAmf0(QByteArrayView bytes);
// One AMF0 value. QByteArray and ArrayCollection, which AMF0 has no form for, go through the AMF3
// switch marker; strings over 65535 UTF-8 bytes become long strings.
EncodeResult encodeAmf0(const QVariant &value);

// The AMF0 remoting packet (the HTTP body of a gateway request or reply).
struct Header {
    QString name;
    bool mustUnderstand = false;
    QVariant value;
    bool amf3 = false; // written as 0x11 + AMF3 instead of AMF0
};

struct Message {
    QString target;   // request: "Service.method"; reply: the request's response URI + "/onResult"
    QString response; // request: "/1", "/2", ...; reply: "null"
    QVariant body;    // request: the argument list; reply: the result or fault
    // Written as 0x11 + AMF3 with fresh AMF3 tables (the form the gateway uses); false writes AMF0.
    // Reading sets it when the body starts with the switch marker.
    bool amf3 = true;
};

struct Packet {
    quint16 version = 3;
    QList<Header> headers;
    QList<Message> messages;
};

struct PacketResult {
    Packet packet;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Every header and body is read with fresh AMF0 and AMF3 tables. The u32 length before a value
// may be 0xFFFFFFFF (unknown) and is not trusted: the value itself says where it ends. Bytes left
// after the last message are an error.
PacketResult decodePacket(QByteArrayView bytes);
EncodeResult encodePacket(const Packet &packet);

} // namespace platform::amf

Q_DECLARE_METATYPE(platform::amf::ArrayCollection)
