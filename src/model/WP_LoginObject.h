#pragma once

#include "model/WPUser.h"

#include <QMetaType>
#include <QString>

// What a blog-service reply became: a user when it succeeded, the failure's text when it did not.
class WP_LoginObject
{
public:
    bool success() const { return _success; }
    void setSuccess(bool success) { _success = success; }
    WPUser user() const { return _user; }
    void setUser(const WPUser &user) { _user = user; }
    QString failMessage() const { return _failMessage; }
    void setFailMessage(const QString &failMessage) { _failMessage = failMessage; }

private:
    bool _success = false;
    WPUser _user;
    QString _failMessage;
};

Q_DECLARE_METATYPE(WP_LoginObject)
