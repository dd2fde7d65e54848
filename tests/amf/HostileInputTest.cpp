/*
 * Feeds broken AMF3, AMF0 and packet bytes to the decoders and expects one exact error text per
 * input, offset included. A table row holds the decoder, the bytes and the text; decodeError
 * passes the bytes to that decoder, and a single parameterised test compares what comes back. The
 * nested array builders supply both sides of the depth limit: 65 levels in the tables must fail,
 * while 64 levels in the limit tests must read. The last test checks that a reference to a large
 * list shares its data.
 */
#include "AmfTestSupport.h"

#include <gtest/gtest.h>

using namespace platform::amf;
using amftest::hex;

namespace {

enum class Decoder { Amf3, Amf0, Packet };

struct Hostile {
    const char *name;
    Decoder decoder;
    QByteArray bytes;
    // Compared in full with the decoder's message, so a change of wording or of the reported
    // offset fails the row.
    const char *error;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Hostile. Without it a failing row would be printed as raw bytes.
void PrintTo(const Hostile &row, std::ostream *os)
{
    *os << row.name;
}

// Reduces the decoders' results to their error text, so that one test body serves the three
// tables. Checks in here have to be EXPECT ones: a fatal ASSERT returns void and does not compile
// in a function with a return value.
QString decodeError(Decoder decoder, const QByteArray &bytes)
{
    switch (decoder) {
    case Decoder::Amf3: {
        const DecodeResult r = decodeAmf3(bytes);
        // A failed decode must not hand out a half-read value or report progress: consumed is 0
        // however far into the input the error offset lies.
        EXPECT_FALSE(r.value.isValid());
        EXPECT_EQ(r.consumed, 0);
        return r.error;
    }
    case Decoder::Amf0:
        return decodeAmf0(bytes).error;
    case Decoder::Packet:
        return decodePacket(bytes).error;
    }
    return {};
}

// `levels` arrays inside one another, the innermost empty.
QByteArray nestedAmf3Arrays(int levels)
{
    // Each level takes three bytes: the array marker, 03 for an inline array with one dense
    // element, and 01, the empty key that ends the named part. Level n therefore starts at 3 * (n
    // - 1), which puts level 65 at offset 192. Pass at least 1, since the innermost array is
    // appended in any case.
    return hex("09 03 01").repeated(levels - 1) + hex("09 01 01");
}

// The AMF0 form spends five bytes a level, a marker and a four-byte count, so level 65 starts at
// 64 * 5 = 320.
QByteArray nestedAmf0Arrays(int levels)
{
    return hex("0a 00 00 00 01").repeated(levels - 1) + hex("0a 00 00 00 00");
}

class HostileInput : public testing::TestWithParam<Hostile>
{
};

TEST_P(HostileInput, IsACleanError)
{
    // As a std::string the text is compared by content with the row's C string, and a mismatch
    // prints readably.
    EXPECT_EQ(decodeError(GetParam().decoder, GetParam().bytes).toStdString(), GetParam().error);
}

// Lengths and counts sit above flag bits: 09 in string_longer_than_input is 4 << 1 | 1, a length
// of 4 with one byte left. In dense_count_huge, bf ff ff ff reads as 0x0fffffff, so 0x07ffffff
// elements are claimed with one byte left after the empty key. trait_reference_past_end defines
// one set of traits, then asks for index 1 (05 >> 2). nesting_through_objects opens level 1 in
// five bytes and further levels in three, so level 65 starts at 5 + 63 * 3 = 194.
INSTANTIATE_TEST_SUITE_P(
    Amf3, HostileInput,
    testing::Values(
        Hostile{"empty", Decoder::Amf3, QByteArray(), "truncated input at offset 0"},
        Hostile{"u29_truncated", Decoder::Amf3, hex("04 ff ff"), "truncated input at offset 3"},
        Hostile{"double_truncated", Decoder::Amf3, hex("05 3f f0 00"), "truncated input at offset 1"},
        Hostile{"string_longer_than_input", Decoder::Amf3, hex("06 09 61"),
                "length exceeds remaining input at offset 2"},
        Hostile{"string_length_huge", Decoder::Amf3, hex("06 ff ff ff ff"),
                "length exceeds remaining input at offset 5"},
        Hostile{"string_reference_out_of_range", Decoder::Amf3, hex("06 00"),
                "string reference out of range at offset 2"},
        Hostile{"member_name_reference_out_of_range", Decoder::Amf3, hex("0a 0b 01 02 04 01 01"),
                "string reference out of range at offset 4"},
        Hostile{"object_reference_out_of_range", Decoder::Amf3, hex("0a 02"),
                "object reference out of range at offset 2"},
        Hostile{"array_reference_to_itself", Decoder::Amf3, hex("09 03 01 09 00"),
                "reference to an object still being read at offset 5"},
        Hostile{"trait_reference_out_of_range", Decoder::Amf3, hex("0a 01"),
                "trait reference out of range at offset 2"},
        Hostile{"trait_reference_past_end", Decoder::Amf3, hex("09 05 01 0a 0b 01 01 0a 05"),
                "trait reference out of range at offset 9"},
        Hostile{"dense_count_huge", Decoder::Amf3, hex("09 bf ff ff ff 01 01"),
                "count exceeds remaining input at offset 6"},
        Hostile{"sealed_count_huge", Decoder::Amf3, hex("0a bf ff ff f3 01"),
                "count exceeds remaining input at offset 6"},
        Hostile{"bytes_longer_than_input", Decoder::Amf3, hex("0c 09 01"),
                "length exceeds remaining input at offset 2"},
        Hostile{"xml_longer_than_input", Decoder::Amf3, hex("0b 7f"),
                "length exceeds remaining input at offset 2"},
        Hostile{"object_member_value_missing", Decoder::Amf3, hex("0a 0b 01 03 61"),
                "truncated input at offset 5"},
        Hostile{"dynamic_object_unterminated", Decoder::Amf3, hex("0a 0b 01"), "truncated input at offset 3"},
        Hostile{"array_element_missing", Decoder::Amf3, hex("09 05 01 04 01"), "truncated input at offset 5"},
        Hostile{"date_truncated", Decoder::Amf3, hex("08 01 00 00"), "truncated input at offset 2"},
        Hostile{"unknown_marker", Decoder::Amf3, hex("12"), "unknown AMF3 marker 0x12 at offset 1"},
        Hostile{"vector_int", Decoder::Amf3, hex("0d 01 00"), "unsupported AMF3 marker 0x0d at offset 1"},
        Hostile{"dictionary", Decoder::Amf3, hex("11 01 00"), "unsupported AMF3 marker 0x11 at offset 1"},
        Hostile{"unknown_externalizable", Decoder::Amf3, hex("0a 07 07 46 6f 6f 04 01"),
                "unsupported externalizable class \"Foo\" at offset 6"},
        Hostile{"externalizable_with_sealed_members", Decoder::Amf3, hex("0a 17 01"),
                "externalizable traits with sealed members at offset 3"},
        Hostile{"nesting_65_levels", Decoder::Amf3, nestedAmf3Arrays(65),
                "nesting deeper than 64 levels at offset 192"},
        Hostile{"value_at_level_65", Decoder::Amf3, hex("09 03 01").repeated(64) + hex("04 01"),
                "nesting deeper than 64 levels at offset 192"},
        Hostile{"nesting_through_objects", Decoder::Amf3,
                hex("0a 0b 01 03 61") + hex("0a 01 00").repeated(70),
                "nesting deeper than 64 levels at offset 194"}),
    amftest::rowName<Hostile>);

// In nesting_across_the_switch, chopping five bytes leaves 39 open arrays in 195 bytes, and the
// switch marker 11 takes one more. The AMF3 arrays start at 196 as level 40, so level 65 is the
// 26th of them, at 196 + 25 * 3 = 271. In date_truncated the eight-byte time is complete but one
// byte of the two-byte zone is missing, hence offset 9.
INSTANTIATE_TEST_SUITE_P(
    Amf0, HostileInput,
    testing::Values(
        Hostile{"empty", Decoder::Amf0, QByteArray(), "truncated input at offset 0"},
        Hostile{"string_longer_than_input", Decoder::Amf0, hex("02 00 05 61"),
                "length exceeds remaining input at offset 3"},
        Hostile{"long_string_huge", Decoder::Amf0, hex("0c ff ff ff ff"),
                "length exceeds remaining input at offset 5"},
        Hostile{"strict_array_count_huge", Decoder::Amf0, hex("0a ff ff ff ff 05"),
                "count exceeds remaining input at offset 5"},
        Hostile{"reference_out_of_range", Decoder::Amf0, hex("07 00 00"),
                "object reference out of range at offset 3"},
        Hostile{"reference_to_itself", Decoder::Amf0, hex("03 00 01 61 07 00 00"),
                "reference to an object still being read at offset 7"},
        Hostile{"object_end_missing", Decoder::Amf0, hex("03 00 00 05"),
                "missing object end marker at offset 4"},
        Hostile{"object_unterminated", Decoder::Amf0, hex("03 00 01 61 05"), "truncated input at offset 5"},
        Hostile{"lone_object_end", Decoder::Amf0, hex("09"),
                "object end marker outside an object at offset 1"},
        Hostile{"movie_clip", Decoder::Amf0, hex("04"), "unsupported AMF0 marker 0x04 at offset 1"},
        Hostile{"record_set", Decoder::Amf0, hex("0e"), "unsupported AMF0 marker 0x0e at offset 1"},
        Hostile{"unknown_marker", Decoder::Amf0, hex("12"), "unknown AMF0 marker 0x12 at offset 1"},
        Hostile{"date_truncated", Decoder::Amf0, hex("0b 00 00 00 00 00 00 00 00 00"),
                "truncated input at offset 9"},
        Hostile{"nesting_65_levels", Decoder::Amf0, nestedAmf0Arrays(65),
                "nesting deeper than 64 levels at offset 320"},
        // The AMF3 value inside counts its levels on from the AMF0 ones.
        Hostile{"nesting_across_the_switch", Decoder::Amf0,
                nestedAmf0Arrays(40).chopped(5) + hex("11") + nestedAmf3Arrays(30),
                "nesting deeper than 64 levels at offset 271"},
        Hostile{"bad_amf3_after_switch", Decoder::Amf0, hex("11 06 00"),
                "string reference out of range at offset 3"}),
    amftest::rowName<Hostile>);

// Offsets count from the start of the packet, even inside a body: in body_truncated the string's
// length of 4 has been read by offset 19, where two bytes are left. body_missing declares a body
// length of zero, yet a value is still expected at offset 16.
INSTANTIATE_TEST_SUITE_P(
    Packet, HostileInput,
    testing::Values(Hostile{"empty", Decoder::Packet, QByteArray(), "truncated input at offset 0"},
                    Hostile{"header_count_huge", Decoder::Packet, hex("00 03 ff ff 00 00"),
                            "header count exceeds remaining input at offset 4"},
                    Hostile{"message_count_huge", Decoder::Packet, hex("00 03 00 00 ff ff 00"),
                            "message count exceeds remaining input at offset 6"},
                    Hostile{"target_longer_than_input", Decoder::Packet,
                            hex("00 03 00 00 00 01 00 ff 00 00 00 00 00 00 00"),
                            "length exceeds remaining input at offset 8"},
                    Hostile{"body_missing", Decoder::Packet,
                            hex("00 03 00 00 00 01 00 01 74 00 01 72 00 00 00 00"),
                            "truncated input at offset 16"},
                    Hostile{"body_truncated", Decoder::Packet,
                            hex("00 03 00 00 00 01 00 01 74 00 01 72 00 00 00 05 11 06 09 61 61"),
                            "length exceeds remaining input at offset 19"},
                    Hostile{"bytes_after_the_packet", Decoder::Packet, hex("00 03 00 00 00 00 00"),
                            "bytes left after the packet at offset 6"}),
    amftest::rowName<Hostile>);

TEST(HostileInputLimits, SixtyFourLevelsStillRead)
{
    // The limit is inclusive. Together with the nesting_65_levels rows this pins it from both
    // sides, for both formats.
    EXPECT_TRUE(decodeAmf3(nestedAmf3Arrays(64)).ok());
    EXPECT_TRUE(decodeAmf0(nestedAmf0Arrays(64)).ok());
}

// Many references to one large list share its data instead of copying it.
TEST(HostileInputLimits, ReferencesDoNotMultiplyMemory)
{
    // [L, ref L] where L holds 0x2000 integers.
    const QByteArray bytes = hex("09 05 01 09 81 80 01 01") + hex("04 01").repeated(0x2000) + hex("09 02");
    // The bytes 81 80 01 read as 0x4001, which is 0x2000 << 1 | 1. The closing 09 02 is a
    // reference to index 1, because the outer list takes index 0 before its elements are read.
    const DecodeResult r = decodeAmf3(bytes);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    const QVariantList outer = r.value.toList();
    // Fatal, because the lines below index both elements.
    ASSERT_EQ(outer.size(), 2);
    EXPECT_EQ(outer[1].toList().size(), 0x2000);
    // Equal data pointers show that both lists use one buffer, which equal contents would not.
    EXPECT_EQ(outer[0].toList().constData(), outer[1].toList().constData());
}

} // namespace
