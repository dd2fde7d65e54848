#pragma once

#include "model/UserProfile.h"

#include <QJsonValue>

#include <optional>

// Builds the member profile from a parsed login reply.
class UserProfileFactory
{
public:
    // A refusal (`error` set) gives an unregistered profile without names; `customer_subscriptions`
    // gives a registered one, its names taken from the object form or, without `subscriptions`,
    // from the list form (element 0's first name, element 1's last name). Anything else, a list
    // shorter than two or names that are not texts, gives no profile.
    std::optional<UserProfile> makeAUser(const QJsonValue &reply) const;
    // The same from the reply's body; a body that is not a JSON object gives no profile.
    std::optional<UserProfile> makeAUserFromReply(const QByteArray &body) const;
};
