/*
 * Turns the completion of a request into an event of the group, with the reply first run through
 * the helper's parse function.
 */
#include "core/webapis/MethodGroup.h"

#include "core/webapis/Service.h"
#include "core/webapis/ServiceRequest.h"
#include "core/webapis/events/ServiceEvent.h"

namespace webapis {

MethodGroup::MethodGroup(Service *service, std::unique_ptr<MethodGroupHelper> helper, QObject *parent)
    : platform::EventDispatcher(parent), _service(service), _helper(std::move(helper))
{}

MethodGroup::~MethodGroup() = default;

void MethodGroup::load(ServiceRequest *request)
{
    request->setParent(this);
    // Listening starts before load(), so the completion can't be missed.
    request->addEventListener(ServiceEvent::COMPLETE, this, [this, request](const platform::Event &) {
        // Deletion is deferred because the request is still dispatching this event and its data is
        // read next.
        request->deleteLater();
        dispatchEvent(ServiceEvent(PARSE_USERS_LOGIN, _helper->parse(request->data(), PARSE_USERS_LOGIN)));
    });
    request->load();
}

} // namespace webapis
