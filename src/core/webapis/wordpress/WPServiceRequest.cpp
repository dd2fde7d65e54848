/*
 * Runs one XML-RPC call per load() and reports its end through a single event type, whether or not
 * a value came back. load() clears the last outcome, takes address and timeout afresh from the
 * service and posts the call; the call's signals then fill either _data or _failure before
 * complete() dispatches.
 */
#include "core/webapis/wordpress/WPServiceRequest.h"

#include "core/webapis/events/ServiceEvent.h"
#include "core/webapis/wordpress/WPService.h"
#include "platform/xmlrpc/XmlRpcCall.h"

namespace webapis::wordpress {

WPServiceRequest::WPServiceRequest(WPService *service, QString callMethod, QVariantList args,
                                   QString parseFunction, QString eventType, QObject *parent)
    : platform::EventDispatcher(parent), _service(service), _callMethod(std::move(callMethod)),
      _args(std::move(args)), _parseFunction(std::move(parseFunction)), _eventType(std::move(eventType))
{}

WPServiceRequest::~WPServiceRequest() = default;

void WPServiceRequest::load()
{
    // Made once and kept, so that a second load() does not connect the handlers again and announce
    // one result twice.
    if (!_call) {
        _call = new platform::xmlrpc::XmlRpcCall(_service ? _service->web() : nullptr, this);
        QObject::connect(_call, &platform::xmlrpc::XmlRpcCall::result, this, [this](const QVariant &value) {
            _data = value;
            complete();
        });
        QObject::connect(_call, &platform::xmlrpc::XmlRpcCall::failed, this, [this](const QString &message) {
            _failure = message;
            complete();
        });
    }
    _data.clear();
    _failure.clear();
    _call->setEndpoint(_service ? _service->endpoint() : QString());
    _call->setDestination(WPService::XML_RPC);
    if (_service)
        _call->setTimeout(_service->timeout());
    _call->call(_callMethod, _args);
}

// After a transport failure the event carries an invalid value; failure() holds the reason.
void WPServiceRequest::complete()
{
    dispatchEvent(ServiceEvent(ServiceEvent::COMPLETE, _data));
}

} // namespace webapis::wordpress
