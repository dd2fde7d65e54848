#pragma once

#include "core/webapis/MethodGroup.h"

#include <QVariantList>

#include <functional>

class WP_LoginObject;

namespace webapis::wordpress {

class WPService;
class WPServiceRequest;

// The base of the blog service's seven groups. Every operation builds one request with the
// service's blog id, user name and password of that moment. A call made while the service is not
// connected waits (one per group, the latest) for "WPServiceEventConnected" and is then made
// again, once: if the service is still not connected then, the call is dropped and the service
// announces "WPServiceEventGetUsersBlogs" with a failed login object. Every reply is announced
// as "WPServiceEventGetUsersBlogs" with a login object.
class WPMethodGroup : public MethodGroup
{
    Q_OBJECT
public:
    // The text of the login object of a call dropped because the service did not connect.
    static inline const QString NOT_CONNECTED = QStringLiteral("The blog is not connected.");

    using RequestFunction = std::function<void(const QVariantList &args)>;

    // The group is a child of its service.
    explicit WPMethodGroup(WPService *service);

    WPService *wpService() const;
    qint32 blogId() const;
    QString username() const;
    QString password() const;

    // The call waiting for a connection: the operation and its arguments.
    bool hasWaitingCall() const { return bool(_requestFunction); }
    QVariantList requestArgs() const { return _requestArgs; }

protected:
    WPServiceRequest *makeRequest(const QString &callMethod, const QVariantList &args,
                                  const QString &parseFunction, const QString &eventType);
    // Sends `request` when the service is connected; otherwise keeps `function` with `args` as the
    // waiting call and has the service connect.
    void loadRequest(WPServiceRequest *request, RequestFunction function, const QVariantList &args);
    // Sends `request` at once, connected or not.
    void send(WPServiceRequest *request);

private:
    void processAndDispatch(const WPServiceRequest &request);
    void repeatWaitingCall();
    void announceFailure(const QString &message);
    void announce(const WP_LoginObject &login);

    RequestFunction _requestFunction;
    QVariantList _requestArgs;
    int _connectedListener = 0;
    bool _repeating = false;
};

} // namespace webapis::wordpress
