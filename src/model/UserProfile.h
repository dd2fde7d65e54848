/*
 * A plain value type for a member's account details; a new one has empty texts and counts as
 * unregistered until a setter says otherwise.
 */
#pragma once

#include <QMetaType>
#include <QString>

// The member who logged in last. Holds no password.
class UserProfile
{
public:
    QString email() const { return _email; }
    void setEmail(const QString &v) { _email = v; }
    QString username() const { return _username; }
    void setUsername(const QString &v) { _username = v; }
    bool registered() const { return _registered; }
    void setRegistered(bool v) { _registered = v; }
    QString firstName() const { return _firstName; }
    void setFirstName(const QString &v) { _firstName = v; }
    QString lastName() const { return _lastName; }
    void setLastName(const QString &v) { _lastName = v; }

    // Compares all five fields, and a field added later joins the comparison by itself.
    bool operator==(const UserProfile &) const = default;

private:
    QString _email;
    QString _username;
    bool _registered = false;
    QString _firstName;
    QString _lastName;
};

// Lets a profile be stored in a QVariant.
Q_DECLARE_METATYPE(UserProfile)
