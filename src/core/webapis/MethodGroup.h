#pragma once

#include "core/webapis/MethodGroupHelper.h"
#include "core/webapis/Service.h"
#include "platform/events/EventDispatcher.h"

#include <QPointer>

#include <memory>

namespace webapis {

class ServiceRequest;

// A group of a service's remote operations, with the helper that parses their replies.
class MethodGroup : public platform::EventDispatcher
{
    Q_OBJECT
public:
    static inline const QString PARSE_USERS_LOGIN = QStringLiteral("parseUsersLogin");

    MethodGroup(Service *service, std::unique_ptr<MethodGroupHelper> helper, QObject *parent = nullptr);
    ~MethodGroup() override;

    Service *service() const { return _service; }
    MethodGroupHelper *helper() const { return _helper.get(); }

    // Listens for the request's completion, then loads it; on completion the group announces the
    // helper's "parseUsersLogin" result under that type. The group owns the request from here on.
    void load(ServiceRequest *request);

private:
    QPointer<Service> _service;
    std::unique_ptr<MethodGroupHelper> _helper;
};

} // namespace webapis
