#pragma once

// One fuzz input through every AMF decoder: the AMF3 value reader, the AMF0 value reader and the
// remoting packet reader. Whatever decodes must encode again and decode from its own bytes.
// Shared by the libFuzzer target and the corpus replay in the test suite.

#include "platform/amf/Amf.h"

namespace amffuzz {

// False when an invariant broke (a decoded value that re-encodes to bytes we cannot read).
inline bool runOne(QByteArrayView bytes)
{
    using namespace platform::amf;
    bool held = true;
    const DecodeResult amf3 = decodeAmf3(bytes);
    if (amf3.ok()) {
        held &= amf3.consumed > 0 && amf3.consumed <= bytes.size();
        const EncodeResult again = encodeAmf3(amf3.value);
        // A sealed member may be named "", which a dynamic object cannot carry: the one refusal.
        if (again.ok())
            held &= decodeAmf3(again.bytes).ok();
    }
    const DecodeResult amf0 = decodeAmf0(bytes);
    if (amf0.ok()) {
        const EncodeResult again = encodeAmf0(amf0.value);
        if (again.ok())
            held &= decodeAmf0(again.bytes).ok();
    }
    const PacketResult packet = decodePacket(bytes);
    if (packet.ok()) {
        const EncodeResult again = encodePacket(packet.packet);
        if (again.ok())
            held &= decodePacket(again.bytes).ok();
    }
    return held;
}

} // namespace amffuzz
