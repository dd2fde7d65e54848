/*
 * Fetches the address held in `_method` and reports through two events, one once the request is
 * sent and one when the reply is in.
 */
#include "core/webapis/ServiceRequest.h"

#include "core/webapis/events/ServiceEvent.h"
#include "platform/remoting/WebClient.h"

#include <memory>

namespace webapis {

ServiceRequest::ServiceRequest(QString method, QObject *parent)
    : platform::EventDispatcher(parent), _web(new platform::remoting::WebClient(this)), _method(std::move(method))
{}

void ServiceRequest::load()
{
    platform::remoting::WebRequest request;
    // Strict mode makes a malformed address an invalid QUrl instead of quietly correcting it.
    request.url = QUrl(_method, QUrl::StrictMode);
    request.idleTimeoutMs = TimeoutMs;
    // The loader is the sent request, known once send() returns; its reply always comes later.
    auto loader = std::make_shared<QVariant>();
    QObject *sent = _web->send(request, this, [this, loader](const platform::remoting::WebResult &reply) {
        // Stored before the event goes out, so listeners can read it; a failed fetch also clears
        // the text of an earlier load.
        _data = reply.ok() ? QVariant(QString::fromUtf8(reply.body)) : QVariant();
        dispatchEvent(ServiceEvent(ServiceEvent::COMPLETE, *loader));
    });
    *loader = QVariant::fromValue(sent);
    dispatchEvent(ServiceEvent(ServiceEvent::LOAD, *loader));
}

} // namespace webapis
