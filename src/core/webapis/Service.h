#pragma once

#include "platform/events/EventDispatcher.h"

#include <QString>

namespace webapis {

// A web service at a base address; its groups and requests announce their outcomes on it.
class Service : public platform::EventDispatcher
{
    Q_OBJECT
public:
    explicit Service(QObject *parent = nullptr) : platform::EventDispatcher(parent) {}

    QString endpoint() const { return _endpoint; }
    void setEndpoint(const QString &endpoint) { _endpoint = endpoint; }

private:
    QString _endpoint;
};

} // namespace webapis
