#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The account a blog reply stands for: its level is the reply's `name` member.
class WPUser
{
public:
    WPUser() = default;
    // `accountLevel` is the reply's `name` member as text; none when the reply has no such member
    // or it is not a plain value.
    explicit WPUser(const QVariant &reply)
    {
        if (reply.typeId() != QMetaType::QVariantMap)
            return;
        const QVariant name = reply.toMap().value(QStringLiteral("name"));
        switch (name.typeId()) {
        case QMetaType::QString:
        case QMetaType::Int:
        case QMetaType::Double:
        case QMetaType::Bool:
            _accountLevel = name.toString();
            break;
        default:
            break;
        }
    }

    QString accountLevel() const { return _accountLevel; }

private:
    QString _accountLevel;
};

Q_DECLARE_METATYPE(WPUser)
