#pragma once

// One fuzz input through the parsers of outside replies on the gateway's side: the remoting
// reply envelope, the login reply and the assignments reply. Shared by the libFuzzer target and
// the corpus replay in the test suite.

#include "model/HTTPService.h"
#include "model/UserProfileFactory.h"
#include "platform/remoting/RemotingConnection.h"

namespace remotingfuzz {

// False when an invariant broke.
inline bool runOne(QByteArrayView bytes)
{
    using platform::remoting::ReplyOutcome;
    bool held = true;
    const ReplyOutcome outcome = platform::remoting::interpretReply(bytes, QStringLiteral("/1"));
    // Only an answer for the call carries a value.
    if (outcome.kind == ReplyOutcome::BadVersion || outcome.kind == ReplyOutcome::NoAnswer)
        held &= !outcome.value.isValid() && !outcome.detail.isEmpty();

    const QByteArray body = bytes.toByteArray();
    const std::optional<UserProfile> profile = UserProfileFactory().makeAUserFromReply(body);
    if (profile && !profile->registered())
        held &= profile->firstName().isEmpty() && profile->lastName().isEmpty();
    const std::optional<QJsonObject> assignments = HTTPService::parseAssignmentsReply(body);
    if (assignments)
        held &= assignments->value(QStringLiteral("payload")).isArray();
    return held;
}

} // namespace remotingfuzz
