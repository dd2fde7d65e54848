#include "AmfTestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSize>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/resource.h>
#endif

using namespace platform::amf;
using amftest::CodecVectors;
using amftest::hex;
using amftest::Point;
using amftest::Shelf;
using amftest::Vector;

namespace {

// Wraps the items as a QVariantList inside a QVariant, the type sameValue demands of a decoded
// array.
QVariant list(std::initializer_list<QVariant> items)
{
    return QVariantList(items);
}

// The map sorts its keys, so the order in which a row lists its members has no effect on the value
// or on the bytes expected from the writer.
QVariant map(std::initializer_list<std::pair<const QString, QVariant>> members)
{
    return QVariantMap(members);
}

// The UTC spec matters as much as the instant: sameValue also compares the timeSpec of valid
// dates, and the reader returns UTC.
QVariant utc(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

QVariant point(int x, int y)
{
    return QVariant::fromValue(Point{x, y});
}

// The class name takes 33 bytes, so its inline length header is 33 * 2 + 1 = 67, the 43 seen in
// the hex below.
const QString flexCollection = QStringLiteral("flex.messaging.io.ArrayCollection");

// The last field says whether the writer gives exactly these bytes; with false they are only read,
// and the value still goes out and back in the writer's own form. Integers carry seven bits a
// byte, with the high bit set while more follow, but a fourth byte carries eight: 0x200000 splits
// into 0, 0x40, 0 and 0x00, which gives 80 c0 80 00. Lengths are shifted left by one with the low
// bit set for inline data, so the two bytes of "hi" give 05.
INSTANTIATE_TEST_SUITE_P(
    Markers, CodecVectors,
    testing::Values(
        Vector{"undefined", "00", QVariant(), true}, Vector{"null", "01", QVariant::fromValue(nullptr), true},
        Vector{"false", "02", false, true}, Vector{"true", "03", true, true},
        Vector{"int_zero", "04 00", 0, true}, Vector{"int_7F", "04 7f", 0x7F, true},
        Vector{"int_80", "04 81 00", 0x80, true}, Vector{"int_3FFF", "04 ff 7f", 0x3FFF, true},
        Vector{"int_4000", "04 81 80 00", 0x4000, true}, Vector{"int_1FFFFF", "04 ff ff 7f", 0x1FFFFF, true},
        Vector{"int_200000", "04 80 c0 80 00", 0x200000, true},
        Vector{"int_0FFFFFFF", "04 bf ff ff ff", 0x0FFFFFFF, true},
        Vector{"int_minus_one", "04 ff ff ff ff", -1, true},
        Vector{"int_min", "04 c0 80 80 00", -(1 << 28), true},
        Vector{"double_1_5", "05 3f f8 00 00 00 00 00 00", 1.5, true},
        Vector{"double_2_pow_28", "05 41 b0 00 00 00 00 00 00", double(1 << 28), true},
        Vector{"double_nan", "05 7f f8 00 00 00 00 00 00", std::numeric_limits<double>::quiet_NaN(), true},
        Vector{"string_empty", "06 01", QString(), true},
        Vector{"string_hi", "06 05 68 69", QStringLiteral("hi"), true},
        Vector{"string_utf8", "06 05 c3 a9", QStringLiteral("\u00e9"), true},
        Vector{"string_invalid_utf8", "06 03 ff", QStringLiteral("\ufffd"), false},
        Vector{"xml_document", "07 09 3c 61 2f 3e", QStringLiteral("<a/>"), false},
        Vector{"xml", "0b 09 3c 61 2f 3e", QStringLiteral("<a/>"), false},
        Vector{"date_epoch", "08 01 00 00 00 00 00 00 00 00", utc(0), true},
        Vector{"date_1000ms", "08 01 40 8f 40 00 00 00 00 00", utc(1000), true},
        Vector{"date_nan_is_invalid", "08 01 7f f8 00 00 00 00 00 00", QDateTime(), true},
        Vector{"array_empty", "09 01 01", QVariantList(), true},
        Vector{"array_dense", "09 05 01 04 01 06 03 61", list({1, QStringLiteral("a")}), true},
        Vector{"array_mixed_reads_as_map", "09 03 03 6b 06 03 76 01 04 05",
               map({{"k", QStringLiteral("v")}, {"0", 5}}), false},
        Vector{"bytes", "0c 07 01 02 03", QByteArray("\x01\x02\x03"), true},
        Vector{"bytes_empty", "0c 01", QByteArray(), true},
        Vector{"object_empty", "0a 0b 01 01", QVariantMap(), true},
        Vector{"object_dynamic", "0a 0b 01 03 61 04 01 01", map({{"a", 1}}), true},
        Vector{"object_sealed_and_dynamic_anonymous", "0a 1b 01 03 61 04 01 03 62 04 02 01",
               map({{"a", 1}, {"b", 2}}), false},
        Vector{"typed_registered", "0a 23 0b 50 6f 69 6e 74 03 78 03 79 04 01 04 02", point(1, 2), true},
        Vector{"typed_unregistered_reads_as_map", "0a 13 07 46 6f 6f 03 78 04 01", map({{"x", 1}}), false},
        Vector{"array_collection",
               "0a 07 43 66 6c 65 78 2e 6d 65 73 73 61 67 69 6e 67 2e 69 6f 2e 41 72 72 61 79"
               " 43 6f 6c 6c 65 63 74 69 6f 6e 09 03 01 04 01",
               list({1}), false},
        Vector{"object_proxy",
               "0a 07 3b 66 6c 65 78 2e 6d 65 73 73 61 67 69 6e 67 2e 69 6f 2e 4f 62 6a 65 63 74"
               " 50 72 6f 78 79 0a 0b 01 03 61 04 01 01",
               map({{"a", 1}}), false}),
    amftest::rowName<Vector>);

// A reference is a table index shifted left by one with the low bit clear, so 06 00 is string 0
// and 09 02 is object 1. A reference to traits keeps the object's own inline bit and shifts the
// index by two, so 0a 01 is a new object with traits 0. Dates and byte arrays count in the same
// object table as the array around them. In object_reference_read the two inner lists are built
// separately, so the writer would write both out in full.
INSTANTIATE_TEST_SUITE_P(
    References, CodecVectors,
    testing::Values(
        // The second "a" is string reference 0; names and class names share the table.
        Vector{"string_reference", "09 05 01 06 03 61 06 00",
               list({QStringLiteral("a"), QStringLiteral("a")}), true},
        Vector{"member_name_and_value_share_strings", "0a 0b 01 03 61 06 00 01",
               map({{"a", QStringLiteral("a")}}), true},
        // The second object refers to the traits of the first and to "a" by reference.
        Vector{"trait_reference", "09 05 01 0a 0b 01 03 61 04 01 01 0a 01 00 04 02 01",
               list({map({{"a", 1}}), map({{"a", 2}})}), true},
        Vector{"typed_trait_reference",
               "09 05 01 0a 23 0b 50 6f 69 6e 74 03 78 03 79 04 01 04 02 0a 01 04 03 04 04",
               list({point(1, 2), point(3, 4)}), true},
        // Object 0 is the outer array, object 1 the inner one.
        Vector{"object_reference_read", "09 05 01 09 03 01 04 01 09 02", list({list({1}), list({1})}), false},
        Vector{"date_reference", "09 05 01 08 01 40 8f 40 00 00 00 00 00 08 02", list({utc(1000), utc(1000)}),
               false},
        Vector{"bytes_reference", "09 05 01 0c 03 07 0c 02", list({QByteArray("\x07"), QByteArray("\x07")}),
               false}),
    amftest::rowName<Vector>);

// QStringView measures the text up to its terminating zero, and toString copies it unit by unit.
// Nothing is converted, so a lone surrogate stays in the string as it is.
QString text16(const char16_t *text)
{
    return QStringView(text).toString();
}

// Each copy of the text is joined without a separator, so a piece of spaced hex has to bring its
// own leading space, as " c3 a9" does.
std::string repeated(const std::string &bytes, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += bytes;
    return out;
}

// 40 times U+00E9: 80 bytes of UTF-8, whose length takes a two-byte header where 40 would take one.
const std::string accentedTwice = "09 05 01 06 81 21" + repeated(" c3 a9", 40) + " 06 00";

// Vector keeps only a pointer to its hex, so accentedTwice has to outlive the rows. In an inline
// traits header the number of sealed names starts at bit 4 and bit 3 marks dynamic members: 13 is
// one sealed name, 1b is one plus dynamic members, 23 is two. Traits references shift the index by
// two and set the low bit, so 0a 05 means traits 1 and 0a 09 means traits 2. Dynamic members end
// at a name that reads as empty, whether it is written as 01, as a reference or as a lone
// byte-order mark.
INSTANTIATE_TEST_SUITE_P(
    StringsAndTraits, CodecVectors,
    testing::Values(
        Vector{"string_header_grows_with_its_utf8", accentedTwice.c_str(),
               list({QString(40, QChar(0xE9)), QString(40, QChar(0xE9))}), true},
        Vector{"string_three_byte_utf8_referenced", "09 05 01 06 07 e2 82 ac 06 00",
               list({text16(u"\u20ac"), text16(u"\u20ac")}), true},
        Vector{"string_surrogate_pair_referenced", "09 05 01 06 09 f0 9f 98 80 06 00",
               list({text16(u"\U0001F600"), text16(u"\U0001F600")}), true},
        // Read as QString::fromUtf8 reads: a leading byte-order mark is dropped.
        Vector{"string_leading_byte_order_mark_dropped", "09 05 01 06 09 ef bb bf 61 06 00",
               list({QStringLiteral("a"), QStringLiteral("a")}), false},
        Vector{"string_lone_byte_order_mark_reads_empty", "06 07 ef bb bf", QString(), false},
        // ...but it was sent inline, so it holds reference 0 and "a" reference 1.
        Vector{"string_lone_byte_order_mark_keeps_its_reference", "09 07 01 06 07 ef bb bf 06 03 61 06 02",
               list({QString(), QStringLiteral("a"), QStringLiteral("a")}), false},
        Vector{"member_named_by_referenced_byte_order_mark_ends_members",
               "09 05 01 06 07 ef bb bf 0a 0b 01 03 61 04 01 00", list({QString(), map({{"a", 1}})}), false},
        Vector{"member_named_by_lone_byte_order_mark_ends_members", "0a 0b 01 03 61 04 01 07 ef bb bf",
               map({{"a", 1}}), false},
        // Anonymous sealed objects with their traits written again for each object.
        Vector{"sealed_traits_inline_for_each_object", "09 05 01 0a 13 01 03 61 04 01 0a 13 01 00 04 02",
               list({map({{"a", 1}}), map({{"a", 2}})}), false},
        Vector{"same_traits_header_other_names", "09 05 01 0a 13 01 03 61 04 01 0a 13 01 03 62 04 02",
               list({map({{"a", 1}}), map({{"b", 2}})}), false},
        Vector{"same_names_other_traits_header",
               "09 05 01 0a 13 01 03 61 04 01 0a 1b 01 00 04 02 03 62 04 03 01",
               list({map({{"a", 1}}), map({{"a", 2}, {"b", 3}})}), false},
        // Traits 0 {a}, 1 {b} and 2 {a again} inline, then references to traits 1 and 2.
        Vector{"trait_references_count_repeated_inline_traits",
               "09 0b 01 0a 13 01 03 61 04 01 0a 13 01 03 62 04 02 0a 13 01 00 04 03 0a 05 04 04 0a 09 04 05",
               list({map({{"a", 1}}), map({{"b", 2}}), map({{"a", 3}}), map({{"b", 4}}), map({{"a", 5}})}),
               false},
        Vector{"sealed_repeated_name_last_wins", "0a 23 01 03 61 00 04 01 04 02", map({{"a", 2}}), false},
        // Objects of one traits after the first, which the reader may build from the first one's
        // names: the same names out of key order, other names, a repeated name, a dynamic name
        // over a sealed one, and sealed names that repeat in every object.
        Vector{"dynamic_objects_share_names_out_of_order",
               "09 05 01 0a 0b 01 03 62 04 01 03 61 04 02 01 0a 01 00 04 03 02 04 04 01",
               list({map({{"a", 2}, {"b", 1}}), map({{"a", 4}, {"b", 3}})}), false},
        Vector{"dynamic_objects_other_names_after_the_first",
               "09 05 01 0a 0b 01 03 61 04 01 03 62 04 02 01 0a 01 00 04 03 03 63 04 04 01",
               list({map({{"a", 1}, {"b", 2}}), map({{"a", 3}, {"c", 4}})}), false},
        Vector{"dynamic_repeated_name_after_the_first",
               "09 05 01 0a 0b 01 03 61 04 01 03 62 04 02 01 0a 01 00 04 03 00 04 04 01",
               list({map({{"a", 1}, {"b", 2}}), map({{"a", 4}})}), false},
        Vector{"dynamic_name_over_sealed_after_the_first",
               "09 05 01 0a 1b 01 03 61 04 01 03 62 04 02 01 0a 01 04 03 00 04 04 01",
               list({map({{"a", 1}, {"b", 2}}), map({{"a", 4}})}), false},
        Vector{"sealed_repeated_name_in_every_object",
               "09 05 01 0a 23 01 03 61 00 04 01 04 02 0a 01 04 03 04 04",
               list({map({{"a", 2}}), map({{"a", 4}})}), false},
        Vector{"dynamic_members_out_of_order_later_wins", "0a 0b 01 03 62 04 01 03 61 04 02 00 04 03 01",
               map({{"a", 2}, {"b", 3}}), false},
        Vector{"dynamic_member_overrides_sealed", "0a 1b 01 03 61 04 01 00 04 02 01", map({{"a", 2}}),
               false}),
    amftest::rowName<Vector>);

// Strings read exactly as QString::fromUtf8 reads their bytes, around the ASCII runs the reader
// widens by itself: runs that end inside or right at a block of 16, malformed and cut sequences
// after a run, and a string of a single byte.
TEST(Amf3Reader, StringsReadAsFromUtf8Does)
{
    // The lengths sit on both sides of the 16-byte block: 15 ends inside the first one, 16 fills
    // it, 17 spills one byte over and 40 leaves half a block after two full ones.
    const std::string a15(15, 'a'), a16(16, 'b'), a17(17, 'c'), a40(40, 'd');
    // A hex escape in C++ takes in every hex digit that follows it, so a letter from a to f must
    // not come straight after one; the z in the surrogate case ends its escape. No case is empty,
    // because an empty string would take no place in the string table and the reference written
    // below would then point at nothing.
    const std::vector<std::string> cases = {
        "x",
        a15,
        a16,
        a17,
        a40,
        a16 + "\x7f",
        a16 + "\xc3\xa9" + a16,
        a15 + "\xc3\xa9",
        a16 + "\x80" + a15,             // a continuation byte alone
        a16 + "\xe2\x82",               // a sequence cut short at the end
        a17 + "\xc0\xaf",               // an overlong slash
        a16 + "\xed\xa0\x80z",          // an encoded surrogate
        a16 + "\xf0\x9f\x98\x80" + a16, // a character outside the basic plane
        a16 + "\xef\xbb\xbf" + a16,     // a byte-order mark inside is kept
        "\xff" + a40,
    };
    for (const std::string &utf8 : cases) {
        // A list of the string written inline, then by reference.
        QByteArray bytes("\x09\x05\x01\x06", 4);
        // The header counts UTF-8 bytes, not characters, shifted left with the inline bit set. It
        // fits one byte up to 63 bytes of text; 64 bytes give 129, written as 81 01. Two header
        // bytes hold 14 bits, so a case must stay below 8192 bytes.
        const quint32 header = quint32(utf8.size()) << 1 | 1;
        if (header < 0x80) {
            bytes.append(char(header));
        } else {
            bytes.append(char(0x80 | (header >> 7)));
            bytes.append(char(header & 0x7f));
        }
        bytes.append(utf8.data(), qsizetype(utf8.size()));
        // The length is passed because the second byte is zero and would otherwise end the
        // literal. The two bytes refer to string 0, the one just written inline.
        bytes.append("\x06\x00", 2);
        const DecodeResult d = decodeAmf3(bytes);
        ASSERT_TRUE(d.ok()) << d.error.toStdString();
        // Qt's own conversion supplies the expected text, so the cases need no hand-written
        // results for malformed input.
        const QString expected = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        const QVariantList list = d.value.toList();
        ASSERT_EQ(list.size(), 2);
        EXPECT_EQ(list[0].toString(), expected) << QByteArray::fromStdString(utf8).toHex().toStdString();
        // The second item came from the string table, so this also checks that the table keeps the
        // converted text.
        EXPECT_EQ(list[1].toString(), expected);
    }
}

TEST(Amf3Reader, DecodedStringsAreStringsOfTheirOwn)
{
    // The strings of one decode share storage; each still changes alone.
    DecodeResult d = decodeAmf3(hex("09 07 01 06 0b 61 6c 70 68 61 06 09 62 65 74 61 06 0b 67 61 6d 6d 61"));
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    QString alpha = d.value.toList()[0].toString();
    QString beta = d.value.toList()[1].toString();
    QString gamma = d.value.toList()[2].toString();
    // utf16() promises a terminating zero, which must hold for a string in the middle of shared
    // storage too.
    EXPECT_EQ(beta.utf16()[beta.size()], 0);
    // Beta grows while its neighbours are still in use. If it grew in place it would write over
    // what follows it, which the check of gamma below would show.
    beta.append(QStringLiteral("!"));
    alpha[0] = QChar(u'A');
    EXPECT_EQ(beta, QStringLiteral("beta!"));
    EXPECT_EQ(alpha, QStringLiteral("Alpha"));
    EXPECT_EQ(gamma, QStringLiteral("gamma"));
    // The decoded value still holds the first texts, so changing the copies must not have reached
    // it.
    EXPECT_EQ(d.value.toList()[0].toString(), QStringLiteral("alpha"));
    EXPECT_EQ(d.value.toList()[1].toString(), QStringLiteral("beta"));

    // Once it is the last string of its storage, a string grows, shrinks and moves in place.
    d = {};
    // The text goes from "gamma" to ">gamma", then gets 100 x at the end, loses its first two
    // characters to become "amma" and the x run, and loses that run again in chop(100). The calls
    // touch both ends and the capacity, so a wrong start or size of the storage would show in the
    // result.
    gamma.prepend(QStringLiteral(">"));
    gamma.append(QString(100, QChar(u'x')));
    gamma.remove(0, 2);
    gamma.squeeze();
    gamma.chop(100);
    EXPECT_EQ(gamma, QStringLiteral("amma"));
    EXPECT_EQ(gamma.utf16()[gamma.size()], 0);
}

// `count` distinct ASCII strings of `length` characters, each starting with `tag`, as one AMF3 list.
QByteArray distinctStrings(int count, int length, char tag)
{
    QVariantList strings;
    for (int i = 0; i < count; ++i) {
        QString s = QStringLiteral("%1 %2 ").arg(QLatin1Char(tag)).arg(i);
        s += QString(length - s.size(), QChar(u'a' + i % 26));
        strings.append(s);
    }
    const EncodeResult e = encodeAmf3(strings);
    EXPECT_TRUE(e.ok()) << e.error.toStdString();
    return e.bytes;
}

// The memory of a decoded list's strings, once the list is freed, takes the strings of the next
// decode: that decode has the system map in only a few fresh pages, where without it the C library
// would have handed the freed memory back and the next decode would fault in every page again.
TEST(Amf3Reader, ALaterDecodeWritesItsStringsIntoMemoryAlreadyMapped)
{
#if defined(__GLIBC__)
    // A process of its own, whose allocator has seen nothing else.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // About 4 MB of text as UTF-16: a thousand pages.
    const QByteArray bytes = distinctStrings(2000, 1000, 'x');
    constexpr long textPages = 2000 * 1000 * 2 / 4096;
    const auto pagesMapped = [&] {
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        EXPECT_TRUE(decodeAmf3(bytes).ok());
        getrusage(RUSAGE_SELF, &after);
        return after.ru_minflt - before.ru_minflt;
    };
    EXPECT_EXIT(
        {
            // As the C library starts out: freed memory beyond 128 KiB at the top of the heap goes
            // back to the system, and no blocks freed earlier have raised that bound.
            mallopt(M_MMAP_THRESHOLD, 128 * 1024);
            mallopt(M_TRIM_THRESHOLD, 128 * 1024);
            pagesMapped();
            const long again = pagesMapped();
            std::fprintf(stderr, "pages mapped by the second decode: %ld of %ld\n", again, textPages);
            std::_Exit(again < textPages / 8 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
#else
    GTEST_SKIP() << "counts the GNU C library's handing back of freed memory";
#endif
}

// Strings still held keep their text however many decodes come after, and a string changed after
// its list is gone changes alone.
TEST(Amf3Reader, StringsStillHeldKeepTheirTextAcrossLaterDecodes)
{
    const QByteArray first = distinctStrings(300, 700, 'f');
    const QByteArray second = distinctStrings(300, 700, 's');
    DecodeResult d = decodeAmf3(first);
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    const QVariantList firstList = d.value.toList();
    const QString kept = firstList[150].toString();
    QString changed = firstList[151].toString();
    const QString neighbour = firstList[152].toString();
    d = {};
    const QVariantList firstCopy = decodeAmf3(first).value.toList();
    QVariantList secondList;
    for (int i = 0; i < 3; ++i) {
        secondList = decodeAmf3(second).value.toList();
        ASSERT_EQ(secondList.size(), 300);
    }
    changed.append(QStringLiteral("!"));
    EXPECT_EQ(kept, firstCopy[150].toString());
    EXPECT_EQ(changed, firstCopy[151].toString() + QStringLiteral("!"));
    EXPECT_EQ(neighbour, firstCopy[152].toString());
    EXPECT_TRUE(secondList[150].toString().startsWith(QStringLiteral("s 150 ")));
}

// Strings that take storage of their own (a long one, one after a byte-order mark) serve every
// reference to them, as values and as member names, and outlive the decode with their values.
TEST(Amf3Reader, StringsOutsideSharedStorageServeTheirReferences)
{
    const QString longText = QString(3000, QChar(u'\u00e9')) + QString(3000, QChar(u'z'));
    const QVariantList written{longText, longText, QVariantMap{{longText, 1}}, longText};
    const EncodeResult e = encodeAmf3(written);
    ASSERT_TRUE(e.ok()) << e.error.toStdString();
    // Written once, referenced after.
    ASSERT_LT(e.bytes.size(), 9000 + 40);
    QVariantList read;
    {
        const DecodeResult d = decodeAmf3(e.bytes);
        ASSERT_TRUE(d.ok()) << d.error.toStdString();
        read = d.value.toList();
    }
    EXPECT_EQ(read, written);
    QString changed = read[1].toString();
    changed.append(QStringLiteral("!"));
    EXPECT_EQ(read[0].toString(), longText);
    EXPECT_EQ(read[2].toMap().firstKey(), longText);

    // A byte-order mark dropped from a string's start: inline, then by reference and as a name.
    const DecodeResult d = decodeAmf3(hex("09 07 01 06 09 ef bb bf 61 06 00 0a 0b 01 00 04 01 01"));
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    EXPECT_EQ(d.value, QVariant(list({QStringLiteral("a"), QStringLiteral("a"), map({{"a", 1}})})));
}

TEST(Amf3Writer, LoneSurrogatesAreWrittenAsQuestionMarks)
{
    // The same bytes as "a?", yet a string of its own in the table.
    const QString lone = text16(u"a\xD800");
    const EncodeResult e = encodeAmf3(QVariantList{lone, QStringLiteral("a?"), lone});
    ASSERT_TRUE(e.ok());
    // The third item is 06 00, string 0, because it equals the first. If the table were keyed by
    // the written bytes, the second item would come out as a reference as well.
    EXPECT_EQ(e.bytes.toHex(' ').toStdString(), "09 07 01 06 05 61 3f 06 05 61 3f 06 00");
}

TEST(Amf3Codec, RecordsReadBackWriteTheirOwnBytes)
{
    // Decoded records share their member names; records built here each have their own.
    const QVariant records = list({map({{"a", 1}, {"b", map({{"a", 2}, {"c", QStringLiteral("x")}})}}),
                                   map({{"a", 3}, {"b", map({{"c", QStringLiteral("x")}})}}),
                                   map({{"b", 4}, {"c", QStringLiteral("y")}})});
    // QVariantMap keeps its keys sorted, so the order of members, and with it the numbering of
    // string references, is the same on each run.
    const EncodeResult first = encodeAmf3(records);
    ASSERT_TRUE(first.ok());
    const DecodeResult back = decodeAmf3(first.bytes);
    ASSERT_TRUE(back.ok()) << back.error.toStdString();
    EXPECT_TRUE(amftest::sameValue(back.value, records));
    // Equal values are not enough here: the second encoding must also choose the same references
    // for names that the decoded maps share.
    EXPECT_EQ(encodeAmf3(back.value).bytes.toHex(' ').toStdString(), first.bytes.toHex(' ').toStdString());
}

TEST(Amf3Writer, ReferencesSharedInstances)
{
    const QVariantList inner{1};
    const QVariantMap object{{"a", 1}};
    const QByteArray bytes("\x07");
    // Copying a Qt container into a QVariant shares its data, so each pair in this list is one
    // instance seen twice. The writer then gives the second of each pair as a reference: 09 02, 0a
    // 04 and 0c 06 are objects 1, 2 and 3 shifted left by one.
    const QVariantList outer{inner, inner, object, object, bytes, bytes};
    const EncodeResult e = encodeAmf3(outer);
    ASSERT_TRUE(e.ok());
    // outer = 0, inner = 1, object = 2, bytes = 3
    EXPECT_EQ(e.bytes, hex("09 0d 01 09 03 01 04 01 09 02 0a 0b 01 03 61 04 01 01 0a 04 0c 03 07 0c 06"));
}

TEST(Amf3Writer, EqualButSeparateInstancesAreWrittenTwice)
{
    QVariantList a{1};
    QVariantList b{1};
    // Makes sure b has storage of its own. Lists are matched by instance and not by content, so
    // equal items alone must not turn the second list into a reference.
    b.detach();
    const EncodeResult e = encodeAmf3(QVariantList{a, b});
    ASSERT_TRUE(e.ok());
    EXPECT_EQ(e.bytes, hex("09 05 01 09 03 01 04 01 09 03 01 04 01"));
}

TEST(Amf3Writer, StringListIsAnArrayOfStrings)
{
    // Strings, unlike lists, are matched by content: the two literals are built separately, yet
    // the second becomes 06 00.
    EXPECT_EQ(encodeAmf3(QStringList{"a", "a"}).bytes, hex("09 05 01 06 03 61 06 00"));
}

TEST(Amf3Writer, ListsOfRecordsAreArrays)
{
    amftest::registerTestClasses();
    // The element type has to be registered before this call, since the bytes carry its alias and
    // its two sealed names: header 23 is two names with inline traits.
    const EncodeResult e = encodeAmf3(QVariant::fromValue(QList<Point>{{1, 2}}));
    ASSERT_TRUE(e.ok()) << e.error.toStdString();
    EXPECT_EQ(e.bytes, hex("09 03 01 0a 23 0b 50 6f 69 6e 74 03 78 03 79 04 01 04 02"));
}

TEST(Amf3Writer, IntegersOutsideTwentyNineBitsBecomeDoubles)
{
    // The largest integer form is 2^28 - 1 and the smallest is -2^28, so this value and the next
    // are the first ones outside on either side.
    EXPECT_EQ(encodeAmf3(qint64(1) << 28).bytes, hex("05 41 b0 00 00 00 00 00 00"));
    EXPECT_EQ(encodeAmf3(-(qint64(1) << 28) - 1).bytes, hex("05 c1 b0 00 00 01 00 00 00"));
    // 2^64 - 1 has no exact double, so only the marker byte is compared.
    EXPECT_EQ(encodeAmf3(std::numeric_limits<qulonglong>::max()).bytes.left(1), hex("05"));
    // The value decides the form, not the C++ type: a small 64-bit or unsigned number is still
    // written as an integer.
    EXPECT_EQ(encodeAmf3(qint64(5)).bytes, hex("04 05"));
    EXPECT_EQ(encodeAmf3(5u).bytes, hex("04 05"));
}

TEST(Amf3Writer, ArrayCollectionIsExternalizable)
{
    const EncodeResult e = encodeAmf3(
        QVariantList{QVariant::fromValue(ArrayCollection{{1}}), QVariant::fromValue(ArrayCollection{{2}})});
    ASSERT_TRUE(e.ok());
    const QByteArray name = flexCollection.toUtf8();
    // Only the first collection spells out the class name. The second starts with 0a 01, a new
    // object with traits 0, and goes straight on to the array it wraps.
    QByteArray want = hex("09 05 01 0a 07 43") + name + hex("09 03 01 04 01 0a 01 09 03 01 04 02");
    EXPECT_EQ(e.bytes.toHex(' '), want.toHex(' '));
    const DecodeResult d = decodeAmf3(e.bytes);
    ASSERT_TRUE(d.ok());
    // A collection reads back as the plain list inside it, so the type ArrayCollection does not
    // survive the round trip.
    EXPECT_TRUE(amftest::sameValue(d.value, list({list({1}), list({2})})));
}

TEST(Amf3Writer, RefusesValuesWithoutAnAmfForm)
{
    EXPECT_EQ(encodeAmf3(QVariant::fromValue(QSize(1, 2))).error, "no AMF form for a value of type QSize");
    // An empty name is the mark that ends an object's members, so a member with that name could
    // not be told from the end.
    EXPECT_EQ(encodeAmf3(QVariantMap{{"", 1}}).error, "an object member with an empty name has no AMF3 form");
    QVariant deep = 1;
    for (int i = 0; i < MaxDepth; ++i)
        deep = QVariantList{deep};
    // The loop puts MaxDepth lists around the number, and that depth is already refused. The
    // expected text spells out 64, so it is tied to the value of MaxDepth.
    EXPECT_EQ(encodeAmf3(deep).error, "nesting deeper than 64 levels");
}

TEST(Amf3Codec, NestedTypedRecordsRoundTrip)
{
    amftest::registerTestClasses();
    const Shelf shelf{QStringLiteral("top"), {{1, 2}, {3, 4}, {5, 6}}};
    const QVariantMap stored{{"value", QVariantList{QVariant::fromValue(shelf), QVariant::fromValue(shelf)}}};
    const EncodeResult e = encodeAmf3(stored);
    ASSERT_TRUE(e.ok()) << e.error.toStdString();
    const DecodeResult d = decodeAmf3(e.bytes);
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    const QVariantList back = d.value.toMap().value("value").toList();
    ASSERT_EQ(back.size(), 2);
    // Stops here on a wrong type, because value<Shelf>() would otherwise hand back a default Shelf
    // and hide the cause.
    ASSERT_EQ(back[0].metaType(), QMetaType::fromType<Shelf>());
    EXPECT_EQ(back[0].value<Shelf>(), shelf);
    EXPECT_EQ(back[1].value<Shelf>(), shelf);
    // The Point traits are written once; later points refer to them.
    EXPECT_EQ(e.bytes.count("Point"), 1);
}

TEST(Amf3Codec, MembersBuiltForEachRecordAreNotTakenForOneAnother)
{
    // Each shelf's point list is built afresh while it is written and is gone after it; the next
    // one may be built at the same address, and must still be written as a list of its own.
    amftest::registerTestClasses();
    QVariantList shelves;
    // Each shelf gets points of its own, such as {1, 2} and {2, 3} for shelf 1. A point list
    // wrongly written as a reference to an earlier shelf's list would thus read back with other
    // numbers.
    for (int i = 0; i < 6; ++i)
        shelves.append(
            QVariant::fromValue(Shelf{QStringLiteral("s%1").arg(i), {{i, i + 1}, {i * 2, i * 3}}}));
    const EncodeResult e = encodeAmf3(shelves);
    ASSERT_TRUE(e.ok()) << e.error.toStdString();
    const DecodeResult d = decodeAmf3(e.bytes);
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    const QVariantList back = d.value.toList();
    ASSERT_EQ(back.size(), shelves.size());
    for (qsizetype i = 0; i < back.size(); ++i)
        EXPECT_EQ(back[i].value<Shelf>(), shelves[i].value<Shelf>()) << "shelf " << i;
}

TEST(Amf3Codec, UnregisteredAliasReadsAsMap)
{
    amftest::registerTestClasses();
    const EncodeResult e = encodeAmf3(point(7, 8));
    ClassRegistry::unregisterClass(QStringLiteral("Point"));
    const DecodeResult d = decodeAmf3(e.bytes);
    // The alias is put back before the first assertion, since a failing ASSERT_TRUE leaves the
    // test at once and later tests would find Point missing.
    amftest::registerTestClasses();
    ASSERT_TRUE(d.ok());
    EXPECT_TRUE(amftest::sameValue(d.value, map({{"x", 7}, {"y", 8}})));
}

TEST(Amf3Codec, ConsumedStopsAfterTheValue)
{
    const DecodeResult d = decodeAmf3(hex("04 05 ff ff"));
    ASSERT_TRUE(d.ok());
    // The two trailing bytes are neither read nor reported as an error, so a caller can go on from
    // this offset.
    EXPECT_EQ(d.consumed, 2);
}

TEST(Amf3Codec, DatesReadAsUtc)
{
    const QDateTime local = QDateTime(QDate(2015, 3, 7), QTime(14, 5, 9), Qt::LocalTime);
    const DecodeResult d = decodeAmf3(encodeAmf3(local).bytes);
    ASSERT_TRUE(d.ok());
    // QDateTime compares instants, so this holds in whatever time zone the test runs; the spec
    // needs the check of its own below.
    EXPECT_EQ(d.value.toDateTime(), local);
    EXPECT_EQ(d.value.toDateTime().timeSpec(), Qt::UTC);
}

} // namespace
