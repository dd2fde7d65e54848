/*
 * Checks the AMF0 codec and the packet format around it against bytes written out by hand. A table
 * of vectors covers the single value types, and separate tests cover what a row cannot show:
 * number types, long strings and tables shared across values. The packet tests then decode a
 * request, encode one and send one through both directions. A thread through all of them is the
 * switch from AMF0 to AMF3, marked by the byte 11, and how long the AMF3 reference tables live:
 * for a whole value or body, but not from one body to the next.
 */
#include "AmfTestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>

using namespace platform::amf;
using amftest::CodecVectors;
using amftest::hex;
using amftest::Point;
using amftest::Vector;

namespace {

// Gives the braces in a row a type, so that the expected value becomes a map inside the QVariant
// and not some other list.
QVariant map(std::initializer_list<std::pair<const QString, QVariant>> members)
{
    return QVariantMap(members);
}

// Several values appear with two encodings, one in a row marked true and one in a row marked
// false: 01 01 and 01 07 both read as true, and the markers 02 and 0c both give "hi". In the row
// where the count is only a hint, the array announces nine members and holds one, so reading has
// to stop at the end mark 00 00 09. The two date rows differ in the last two bytes, the time zone,
// and still give the same 1000 ms.
INSTANTIATE_TEST_SUITE_P(
    Amf0, CodecVectors,
    testing::ValuesIn(amftest::amf0(
        {Vector{"number", "00 3f f0 00 00 00 00 00 00", 1.0, true},
         Vector{"boolean_true", "01 01", true, true}, Vector{"boolean_false", "01 00", false, true},
         Vector{"boolean_nonzero_is_true", "01 07", true, false},
         Vector{"string", "02 00 02 68 69", QStringLiteral("hi"), true},
         Vector{"string_empty", "02 00 00", QString(), true},
         Vector{"object", "03 00 01 61 00 3f f0 00 00 00 00 00 00 00 00 09", map({{"a", 1.0}}), true},
         Vector{"object_empty", "03 00 00 09", QVariantMap(), true},
         Vector{"null", "05", QVariant::fromValue(nullptr), true},
         Vector{"undefined", "06", QVariant(), true},
         // Object 0 is the strict array, object 1 the inner object.
         Vector{"reference", "0a 00 00 00 02 03 00 01 61 01 01 00 00 09 07 00 01",
                QVariantList{map({{"a", true}}), map({{"a", true}})}, false},
         Vector{"ecma_array", "08 00 00 00 01 00 01 61 01 01 00 00 09", map({{"a", true}}), false},
         Vector{"ecma_array_count_is_only_a_hint", "08 00 00 00 09 00 01 61 01 01 00 00 09",
                map({{"a", true}}), false},
         Vector{"strict_array", "0a 00 00 00 02 00 3f f0 00 00 00 00 00 00 02 00 01 78",
                QVariantList{1.0, QStringLiteral("x")}, true},
         Vector{"date", "0b 40 8f 40 00 00 00 00 00 00 00", QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC),
                true},
         Vector{"date_time_zone_ignored", "0b 40 8f 40 00 00 00 00 00 ff c4",
                QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC), false},
         Vector{"long_string", "0c 00 00 00 02 68 69", QStringLiteral("hi"), false},
         Vector{"xml_document", "0f 00 00 00 04 3c 61 2f 3e", QStringLiteral("<a/>"), false},
         Vector{"typed_registered",
                "10 00 05 50 6f 69 6e 74 00 01 78 00 3f f0 00 00 00 00 00 00 00 01 79 00 40 00 00 "
                "00 00 00 00 00 00 00 09",
                QVariant::fromValue(Point{1, 2}), true},
         Vector{"typed_unregistered_reads_as_map", "10 00 03 46 6f 6f 00 01 78 01 01 00 00 09",
                map({{"x", true}}), false},
         Vector{"switch_to_amf3", "11 06 05 68 69", QStringLiteral("hi"), false},
         Vector{"bytes_go_through_amf3", "11 0c 03 07", QByteArray("\x07"), true},
         // Both switched values share one set of AMF3 tables: the second "a" is a string reference.
         Vector{"amf3_tables_shared_within_value", "0a 00 00 00 02 11 06 03 61 11 06 00",
                QVariantList{QStringLiteral("a"), QStringLiteral("a")}, false}})),
    amftest::rowName<Vector>);

// An integer inside AMF3 comes back as the int 5. The same int written by encodeAmf0 becomes an
// AMF0 number, which is a double, and comes back as 5.0, so the type does not survive that round
// trip.
TEST(Amf0Reader, AmfThreeIntegersKeepTheirType)
{
    EXPECT_TRUE(amftest::sameValue(decodeAmf0(hex("11 04 05")).value, 5));
    EXPECT_TRUE(amftest::sameValue(decodeAmf0(encodeAmf0(5).bytes).value, 5.0));
}

TEST(Amf0Writer, LongStringsOverSixtyFourKilobytes)
{
    const QString text(70000, QLatin1Char('x'));
    const EncodeResult e = encodeAmf0(text);
    ASSERT_TRUE(e.ok());
    // The length no longer fits in two bytes, so the long form with a four-byte length is used:
    // 70000 is 00 01 11 70 in hex.
    EXPECT_EQ(e.bytes.left(5), hex("0c 00 01 11 70"));
    EXPECT_EQ(decodeAmf0(e.bytes).value.toString(), text);
    // The other side of the limit: 0xFFFF characters is the largest length two bytes can hold, so
    // the short marker 02 still applies.
    EXPECT_EQ(encodeAmf0(QString(0xFFFF, QLatin1Char('x'))).bytes.left(3), hex("02 ff ff"));
}

// The byte array and both collections have no AMF0 form here and each switch to AMF3 with their
// own 11. The tables must outlive these switches, or the second collection would have to spell out
// its class again.
TEST(Amf0Writer, BytesAndCollectionsShareTheAmf3Tables)
{
    const EncodeResult e =
        encodeAmf0(QVariantList{QByteArray("\x07"), QVariant::fromValue(ArrayCollection{{1}}),
                                QVariant::fromValue(ArrayCollection{{2}})});
    ASSERT_TRUE(e.ok());
    // The second collection refers to the externalizable traits written for the first.
    EXPECT_TRUE(e.bytes.endsWith(hex("11 0a 01 09 03 01 04 02"))) << e.bytes.toHex(' ').toStdString();
}

// A request as the remoting client sends it and a reply as a gateway returns it.
TEST(Packet, DecodesHandWrittenRequest)
{
    // The header's length is ff ff ff ff, meaning unknown, while the message gives its real length
    // of 7, the bytes from 11 to 61. Only the message body starts with the switch byte 11, so its
    // amf3 flag is set and the header's is not.
    const QByteArray bytes = hex("00 03 00 01 00 01 68 01 ff ff ff ff 01 01"
                                 "00 01 00 03 53 2e 6d 00 02 2f 31 00 00 00 07 11 09 03 01 06 03 61");
    const PacketResult r = decodePacket(bytes);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.packet.version, 3);
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(r.packet.headers.size(), 1);
    EXPECT_EQ(r.packet.headers[0].name, "h");
    EXPECT_TRUE(r.packet.headers[0].mustUnderstand);
    EXPECT_FALSE(r.packet.headers[0].amf3);
    EXPECT_TRUE(amftest::sameValue(r.packet.headers[0].value, true));
    ASSERT_EQ(r.packet.messages.size(), 1);
    EXPECT_EQ(r.packet.messages[0].target, "S.m");
    EXPECT_EQ(r.packet.messages[0].response, "/1");
    EXPECT_TRUE(r.packet.messages[0].amf3);
    EXPECT_TRUE(amftest::sameValue(r.packet.messages[0].body, QVariantList{QStringLiteral("a")}));
}

TEST(Packet, EncodesWithLengthsAndFreshTablesPerBody)
{
    // Version and amf3 are left at their defaults, which the expected bytes show to be version 3
    // and AMF3 bodies.
    Packet p;
    p.messages.append({QStringLiteral("S.m"), QStringLiteral("/1"), QVariantList{QStringLiteral("a")}});
    p.messages.append({QStringLiteral("S.n"), QStringLiteral("/2"), QVariantList{QStringLiteral("a")}});
    const EncodeResult e = encodePacket(p);
    // Both sides are compared as spaced hex, so a failure prints readable bytes.
    ASSERT_TRUE(e.ok());
    // The second body writes "a" inline again: each body starts with empty AMF3 tables.
    EXPECT_EQ(e.bytes.toHex(' '), hex("00 03 00 00 00 02"
                                      "00 03 53 2e 6d 00 02 2f 31 00 00 00 07 11 09 03 01 06 03 61"
                                      "00 03 53 2e 6e 00 02 2f 32 00 00 00 07 11 09 03 01 06 03 61")
                                      .toHex(' '));
}

TEST(Packet, RoundTripsAmf0AndAmf3Bodies)
{
    // Has to come before the packet is decoded: an object of an unregistered class reads as a
    // plain map, and the Point would not compare equal.
    amftest::registerTestClasses();
    Packet p;
    // Version 0 together with one AMF3 and one AMF0 body shows that the encoding is chosen for
    // each message and not by the packet's version.
    p.version = 0;
    p.headers.append({QStringLiteral("Credentials"), false, map({{"userid", QStringLiteral("u")}}), false});
    p.messages.append(
        {QStringLiteral("/1/onResult"), QStringLiteral("null"),
         QVariantList{QVariant::fromValue(Point{1, 2}), map({{"SECTION", QStringLiteral("Rivers")}})}, true});
    p.messages.append({QStringLiteral("/2/onStatus"), QStringLiteral("null"),
                       map({{"faultString", QStringLiteral("no")}}), false});
    const EncodeResult e = encodePacket(p);
    ASSERT_TRUE(e.ok());
    const PacketResult r = decodePacket(e.bytes);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.packet.version, 0);
    ASSERT_EQ(r.packet.headers.size(), 1);
    EXPECT_TRUE(amftest::sameValue(r.packet.headers[0].value, p.headers[0].value));
    ASSERT_EQ(r.packet.messages.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(r.packet.messages[i].target, p.messages[i].target);
        EXPECT_EQ(r.packet.messages[i].response, p.messages[i].response);
        // The flag is checked apart from the body, since both encodings can give equal values.
        EXPECT_EQ(r.packet.messages[i].amf3, p.messages[i].amf3);
        EXPECT_TRUE(amftest::sameValue(r.packet.messages[i].body, p.messages[i].body))
            << amftest::describe(r.packet.messages[i].body);
    }
}

// With the length ff ff ff ff the reader cannot rely on a byte count and has to find the end of
// the body from the value itself.
TEST(Packet, UnknownLengthIsAccepted)
{
    const PacketResult r = decodePacket(hex("00 03 00 00 00 01 00 01 74 00 01 72 ff ff ff ff 11 04 05"));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // value(0) gives an empty message if the list is empty, so a lost message fails the comparison
    // instead of indexing out of range.
    EXPECT_TRUE(amftest::sameValue(r.packet.messages.value(0).body, 5));
}

} // namespace
