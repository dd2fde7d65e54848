#pragma once

// One fuzz input through the XML-RPC response decoder. Shared by the libFuzzer target and the
// corpus replay in the test suite.

#include "platform/xmlrpc/XmlRpc.h"

#include <QString>

namespace xmlrpcfuzz {

// False when an invariant broke: a result is a value, a fault is a Fault, a refusal says why and
// carries nothing; and every decoded result, written again and read back, is the same value.
inline bool runOne(QByteArrayView bytes)
{
    using platform::xmlrpc::Response;
    const Response response = platform::xmlrpc::decodeResponse(bytes);
    switch (response.kind) {
    case Response::Malformed:
        return !response.error.isEmpty() && !response.value.isValid();
    case Response::FaultReply:
        return response.error.isEmpty() && platform::xmlrpc::isFault(response.value);
    case Response::Result:
        break;
    }
    if (!response.error.isEmpty() || !response.value.isValid())
        return false;
    const platform::xmlrpc::EncodeResult call =
        platform::xmlrpc::encodeCall(QStringLiteral("m"), {response.value});
    if (!call.ok())
        return false;
    // The call's one parameter as a response of its own.
    QByteArray again = call.bytes;
    const QByteArray head = "<methodCall><methodName>m</methodName><params>";
    const qsizetype at = again.indexOf(head);
    if (at < 0 || !again.endsWith("</methodCall>"))
        return false;
    again.replace(at, head.size(), "<methodResponse><params>");
    again.chop(int(sizeof "</methodCall>") - 1);
    again += "</methodResponse>";
    const Response reread = platform::xmlrpc::decodeResponse(again);
    return reread.kind == Response::Result && reread.value == response.value;
}

} // namespace xmlrpcfuzz
