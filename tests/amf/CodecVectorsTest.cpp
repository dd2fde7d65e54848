/*
 * Runs each table row through its codec in both directions: the bytes must decode to the value,
 * and the value must encode and decode back to itself.
 */
#include "AmfTestSupport.h"

#include <gtest/gtest.h>

using namespace platform::amf;

namespace amftest {
namespace {

DecodeResult decode(const Vector &row, const QByteArray &bytes)
{
    return row.codec == Codec::Amf3 ? decodeAmf3(bytes) : decodeAmf0(bytes);
}

TEST_P(CodecVectors, Decodes)
{
    const QByteArray bytes = hex(GetParam().bytes);
    const DecodeResult r = decode(GetParam(), bytes);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // A row holds exactly one value, so leftover bytes mean that a length was misread.
    EXPECT_EQ(r.consumed, bytes.size());
    EXPECT_TRUE(sameValue(r.value, GetParam().value))
        << "got " << describe(r.value) << ", want " << describe(GetParam().value);
}

TEST_P(CodecVectors, EncodesOrRoundTrips)
{
    const EncodeResult e =
        GetParam().codec == Codec::Amf3 ? encodeAmf3(GetParam().value) : encodeAmf0(GetParam().value);
    ASSERT_TRUE(e.ok()) << e.error.toStdString();
    if (GetParam().written) {
        EXPECT_EQ(e.bytes.toHex(' ').toStdString(), hex(GetParam().bytes).toHex(' ').toStdString());
    }
    // Reads the writer's own bytes, not the row's, so read-only rows test the writer too.
    const DecodeResult back = decode(GetParam(), e.bytes);
    ASSERT_TRUE(back.ok()) << back.error.toStdString();
    EXPECT_TRUE(sameValue(back.value, GetParam().value)) << describe(back.value);
}

} // namespace
} // namespace amftest
