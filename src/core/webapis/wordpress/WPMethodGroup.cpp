/*
 * Carries a call from an operation to the service's announcement. A request goes out if the
 * service is connected; otherwise the operation itself is stored, the service is told to connect,
 * and the operation runs again on the CONNECTED event. A finished request is turned into a login
 * object, failed or successful, which the service dispatches.
 */
#include "core/webapis/wordpress/WPMethodGroup.h"

#include "core/webapis/events/ServiceEvent.h"
#include "core/webapis/wordpress/WPMethodGroupHelper.h"
#include "core/webapis/wordpress/WPService.h"
#include "core/webapis/wordpress/WPServiceRequest.h"
#include "core/webapis/wordpress/events/WPServiceEvent.h"
#include "model/WP_LoginObject.h"
#include "platform/xmlrpc/XmlRpc.h"

namespace webapis::wordpress {

WPMethodGroup::WPMethodGroup(WPService *service)
    : MethodGroup(service, std::make_unique<WPMethodGroupHelper>(), service)
{}

WPService *WPMethodGroup::wpService() const
{
    // The cast holds because the constructor takes nothing but a WPService.
    return static_cast<WPService *>(service());
}

qint32 WPMethodGroup::blogId() const
{
    return wpService() ? wpService()->blogId() : 0;
}

QString WPMethodGroup::username() const
{
    return wpService() ? wpService()->username() : QString();
}

QString WPMethodGroup::password() const
{
    return wpService() ? wpService()->password() : QString();
}

WPServiceRequest *WPMethodGroup::makeRequest(const QString &callMethod, const QVariantList &args,
                                             const QString &parseFunction, const QString &eventType)
{
    // Nothing is sent yet; loadRequest() or send() takes the request over and disposes of it.
    return new WPServiceRequest(wpService(), callMethod, args, parseFunction, eventType, this);
}

void WPMethodGroup::loadRequest(WPServiceRequest *request, RequestFunction function, const QVariantList &args)
{
    WPService *service = wpService();
    if (service && service->connected()) {
        send(request);
        return;
    }
    // The repeated operation builds a new request, so it carries the blog id and credentials of
    // that later moment.
    delete request;
    if (!service)
        return;
    if (_repeating) {
        // The call's one repeat after a connection attempt: no further attempt of its own.
        announceFailure(NOT_CONNECTED);
        return;
    }
    _requestFunction = std::move(function);
    _requestArgs = args;
    // One listener serves the group however often the waiting call is replaced: after getPage(3)
    // and getPage(7), only the call for page 7 is repeated. It is in place before connect() runs,
    // so the event cannot be missed.
    if (!_connectedListener)
        _connectedListener = service->addEventListener(
            WPServiceEvent::CONNECTED, this, [this](const platform::Event &) { repeatWaitingCall(); });
    if (!service->connecting())
        service->connect();
}

void WPMethodGroup::send(WPServiceRequest *request)
{
    request->addEventListener(ServiceEvent::COMPLETE, this, [this, request](const platform::Event &) {
        // Deletion is deferred, as the request is still dispatching this event and is read on the
        // next line.
        request->deleteLater();
        processAndDispatch(*request);
    });
    request->load();
}

void WPMethodGroup::repeatWaitingCall()
{
    if (WPService *service = wpService())
        service->removeEventListener(_connectedListener);
    _connectedListener = 0;
    // Emptied before the call, so hasWaitingCall() is already false while the operation runs.
    const RequestFunction function = std::exchange(_requestFunction, {});
    const QVariantList args = std::exchange(_requestArgs, {});
    if (!function)
        return;
    // While this is set, loadRequest() fails an unconnected call instead of storing it, which
    // would start one connection attempt after another.
    _repeating = true;
    function(args);
    _repeating = false;
}

void WPMethodGroup::processAndDispatch(const WPServiceRequest &request)
{
    // A failed request has to be caught before the fault check, since any reply that is not a
    // fault counts as success.
    if (!request.failure().isEmpty()) {
        announceFailure(request.failure());
        return;
    }
    const QVariant reply = request.data();
    WP_LoginObject login;
    // A fault fails with its text; any other reply succeeds, a struct whose `name` is "Error"
    // included, since only a fault value is an XML-RPC fault.
    if (platform::xmlrpc::isFault(reply)) {
        login.setSuccess(false);
        login.setFailMessage(reply.value<platform::xmlrpc::Fault>().faultString);
    } else {
        login.setSuccess(true);
        login.setUser(WPUser(reply));
    }
    announce(login);
}

void WPMethodGroup::announceFailure(const QString &message)
{
    WP_LoginObject login;
    login.setSuccess(false);
    login.setFailMessage(message);
    announce(login);
}

void WPMethodGroup::announce(const WP_LoginObject &login)
{
    if (WPService *service = wpService())
        service->dispatchEvent(WPServiceEvent(WPServiceEvent::GET_USERS_BLOGS, QVariant::fromValue(login)));
}

} // namespace webapis::wordpress
