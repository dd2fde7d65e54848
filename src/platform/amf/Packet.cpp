/*
 * Reads and writes whole AMF packets: a version, counted headers, then counted messages, each
 * holding one framed value. Decoding runs on a single cursor whose first failure sticks, so errors
 * are gathered at the end instead of after each read. Encoding appends to one buffer and stops at
 * the first part that cannot be written. Each value gets its own reader or writer, so references
 * do not reach from one value into another.
 */
#include "platform/amf/AmfInternal.h"

namespace platform::amf {

namespace {

constexpr int AvmPlusMarker = 0x11;
// The smallest header: an empty name (2 bytes of length), the flag, the value's length and a lone
// marker, 8 bytes in all.
constexpr qint64 HeaderMinBytes = 2 + 1 + 4 + 1;
constexpr qint64 MessageMinBytes = 2 + 2 + 4 + 1;

QString readShortString(detail::Cursor &c)
{
    return detail::readUtf8(c, c.u16());
}

// One header or body value with fresh tables; the length before it is not trusted.
QVariant readFramedValue(detail::Cursor &c, bool &amf3)
{
    // Read only to step over it: the value's own markers decide where it ends.
    c.u32();
    // The marker is peeked at, not taken, because the AMF0 reader must still see it to switch to
    // AMF3.
    amf3 = c.peek() == AvmPlusMarker;
    detail::Amf0Reader reader(c);
    return reader.readValue(1);
}

bool putShortString(QByteArray &out, const QString &s, QString &error)
{
    const QByteArray utf8 = s.toUtf8();
    // The limit counts UTF-8 bytes, not characters, since that is what the 16-bit length holds.
    if (utf8.size() > 0xFFFF) {
        error = QStringLiteral("name too long for the packet");
        return false;
    }
    detail::putU16(out, static_cast<quint16>(utf8.size()));
    out.append(utf8);
    return true;
}

bool putFramedValue(QByteArray &out, const QVariant &value, bool amf3, QString &error)
{
    // An AMF3 body starts with the switch marker, which the length written below therefore counts
    // too.
    const EncodeResult body = amf3
                                  ? detail::encodeOne<detail::Amf3Writer>(value, QByteArray(1, AvmPlusMarker))
                                  : detail::encodeOne<detail::Amf0Writer>(value);
    if (!body.ok()) {
        error = body.error;
        return false;
    }
    detail::putU32(out, static_cast<quint32>(body.bytes.size()));
    out.append(body.bytes);
    return true;
}

} // namespace

PacketResult decodePacket(QByteArrayView bytes)
{
    detail::Cursor c(bytes);
    PacketResult result;
    result.packet.version = c.u16();
    const quint16 headerCount = c.u16();
    // Three headers, for example, need at least 24 more bytes; a larger count than the input can
    // hold fails before the loop.
    if (c.fits(headerCount, HeaderMinBytes, "header count")) {
        for (quint16 i = 0; i < headerCount && !c.failed(); ++i) {
            Header header;
            header.name = readShortString(c);
            header.mustUnderstand = c.u8() != 0;
            header.value = readFramedValue(c, header.amf3);
            result.packet.headers.append(header);
        }
    }
    // After a failure above this reads as 0 and fits() returns false, so no message is read.
    const quint16 messageCount = c.u16();
    if (c.fits(messageCount, MessageMinBytes, "message count")) {
        for (quint16 i = 0; i < messageCount && !c.failed(); ++i) {
            Message message;
            message.target = readShortString(c);
            message.response = readShortString(c);
            message.body = readFramedValue(c, message.amf3);
            result.packet.messages.append(message);
        }
    }
    if (!c.failed() && c.remaining() > 0)
        c.fail(QStringLiteral("bytes left after the packet"));
    // A packet read in part is dropped whole; the caller gets an empty one with the first error.
    if (c.failed())
        return {Packet(), c.error()};
    return result;
}

EncodeResult encodePacket(const Packet &packet)
{
    // Both counts are narrowed to 16 bits below, so a larger one would wrap.
    if (packet.headers.size() > 0xFFFF || packet.messages.size() > 0xFFFF)
        return {QByteArray(), QStringLiteral("too many headers or messages for one packet")};
    QByteArray out;
    QString error;
    detail::putU16(out, packet.version);
    detail::putU16(out, static_cast<quint16>(packet.headers.size()));
    for (const Header &header : packet.headers) {
        if (!putShortString(out, header.name, error))
            return {QByteArray(), error};
        detail::putU8(out, header.mustUnderstand ? 1 : 0);
        if (!putFramedValue(out, header.value, header.amf3, error))
            return {QByteArray(), error};
    }
    detail::putU16(out, static_cast<quint16>(packet.messages.size()));
    for (const Message &message : packet.messages) {
        if (!putShortString(out, message.target, error) || !putShortString(out, message.response, error) ||
            !putFramedValue(out, message.body, message.amf3, error))
            return {QByteArray(), error};
    }
    return {out, QString()};
}

} // namespace platform::amf
