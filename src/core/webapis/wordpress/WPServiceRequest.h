#pragma once

#include "platform/events/EventDispatcher.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace platform::xmlrpc {
class XmlRpcCall;
}

namespace webapis::wordpress {

class WPService;

// One remote call of the blog service. load() posts `callMethod` with `args` to the service's
// endpoint followed by "xmlrpc.php"; when the call is over it keeps the decoded reply (a result,
// or a fault value) in `data`, or the transport failure's text in `failure`, and announces
// "serviceEventComplete" with `data`.
class WPServiceRequest : public platform::EventDispatcher
{
    Q_OBJECT
public:
    WPServiceRequest(WPService *service, QString callMethod, QVariantList args, QString parseFunction = {},
                     QString eventType = {}, QObject *parent = nullptr);
    ~WPServiceRequest() override;

    WPService *service() const { return _service; }
    QString callMethod() const { return _callMethod; }
    QVariantList args() const { return _args; }
    QString parseFunction() const { return _parseFunction; }
    QString eventType() const { return _eventType; }
    QVariant data() const { return _data; }
    // Why the call got no XML-RPC reply; empty when it got one.
    QString failure() const { return _failure; }

    void load();

private:
    void complete();

    QPointer<WPService> _service;
    QString _callMethod;
    QVariantList _args;
    QString _parseFunction;
    QString _eventType;
    QVariant _data;
    QString _failure;
    platform::xmlrpc::XmlRpcCall *_call = nullptr;
};

} // namespace webapis::wordpress
