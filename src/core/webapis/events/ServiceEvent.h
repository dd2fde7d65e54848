#pragma once

#include "platform/events/Event.h"

#include <QVariant>

namespace webapis {

// An event of the blog-service client with the value it carries.
class ServiceEvent : public platform::Event
{
public:
    static inline const QString LOAD = QStringLiteral("serviceEventLoad");
    static inline const QString COMPLETE = QStringLiteral("serviceEventComplete");

    explicit ServiceEvent(const QString &type, QVariant data = {}, bool bubbles = false,
                          bool cancelable = false)
        : platform::Event(type, bubbles, cancelable), _data(std::move(data))
    {}

    QVariant data() const { return _data; }

    // The data of `event` when it is a ServiceEvent, else none.
    static QVariant dataOf(const platform::Event &event)
    {
        const auto *service = dynamic_cast<const ServiceEvent *>(&event);
        return service ? service->data() : QVariant();
    }

private:
    QVariant _data;
};

} // namespace webapis
