/*
 * Turns a login reply into a UserProfile. makeAUserFromReply parses the bytes and hands the object
 * to makeAUser, which tells a refusal from a subscription reply and reads the names. An empty
 * optional means a malformed reply, which differs from an unregistered profile. Email and username
 * are left empty here.
 */
#include "model/UserProfileFactory.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A JSON null counts the same as a missing member.
bool present(const QJsonValue &v)
{
    return !v.isNull() && !v.isUndefined();
}

// A name member: missing or null reads as no name; any other non-text makes the reply malformed.
std::optional<QString> name(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (!present(v))
        return QString();
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

} // namespace

std::optional<UserProfile> UserProfileFactory::makeAUser(const QJsonValue &reply) const
{
    if (!reply.isObject())
        return std::nullopt;
    const QJsonObject o = reply.toObject();
    UserProfile profile;
    // Checked first, so a reply with both an error and subscriptions is a refusal.
    if (present(o.value(QStringLiteral("error")))) {
        profile.setRegistered(false);
        return profile;
    }
    const QJsonValue subs = o.value(QStringLiteral("customer_subscriptions"));
    if (!present(subs))
        return std::nullopt;

    std::optional<QString> first;
    std::optional<QString> last;
    if (subs.isObject() && present(subs.toObject().value(QStringLiteral("subscriptions")))) {
        first = name(subs.toObject(), QStringLiteral("first_name"));
        last = name(subs.toObject(), QStringLiteral("last_name"));
    } else {
        // toArray gives an empty list for a non-array, so the size can be asked before the type is
        // known to fit.
        const QJsonArray list = subs.toArray();
        if (!subs.isArray() || list.size() < 2 || !list[0].isObject() || !list[1].isObject())
            return std::nullopt;
        first = name(list[0].toObject(), QStringLiteral("first_name"));
        last = name(list[1].toObject(), QStringLiteral("last_name"));
    }
    // An absent name arrives here as an empty string and passes; only a name of the wrong type
    // stops the profile.
    if (!first || !last)
        return std::nullopt;
    profile.setRegistered(true);
    profile.setFirstName(*first);
    profile.setLastName(*last);
    return profile;
}

std::optional<UserProfile> UserProfileFactory::makeAUserFromReply(const QByteArray &body) const
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return makeAUser(doc.object());
}
