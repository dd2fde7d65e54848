#pragma once

#include "platform/events/EventDispatcher.h"

#include <QPointer>
#include <QString>
#include <QVariant>

namespace platform::remoting {
class WebClient;
}

namespace webapis {

// A plain request of an address: load() announces "serviceEventLoad" with the loader, fetches
// the address with the application's safe request defaults and, when the loader is done, keeps
// the loaded text in `data` (none when the fetch failed) and announces "serviceEventComplete"
// with the loader.
class ServiceRequest : public platform::EventDispatcher
{
    Q_OBJECT
public:
    static constexpr int TimeoutMs = 10000;

    explicit ServiceRequest(QString method, QObject *parent = nullptr);

    QString method() const { return _method; }
    QString parseFunction() const { return _parseFunction; }
    void setParseFunction(const QString &name) { _parseFunction = name; }
    QString eventType() const { return _eventType; }
    void setEventType(const QString &type) { _eventType = type; }
    QVariant data() const { return _data; }

    void load();

private:
    platform::remoting::WebClient *_web = nullptr;
    QString _method;
    QString _parseFunction;
    QString _eventType;
    QVariant _data;
};

} // namespace webapis
