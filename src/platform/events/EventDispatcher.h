#pragma once

#include "platform/events/ContextGuard.h"
#include "platform/events/Event.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

namespace platform {

// Dispatches events by their type string to listeners registered for that type. Every listener
// names a context object: when the context is destroyed the listener is dropped, so a reply or
// timer that arrives after its screen has gone reaches nothing.
class EventDispatcher : public QObject
{
    Q_OBJECT
public:
    using Listener = std::function<void(const Event &)>;

    explicit EventDispatcher(QObject *parent = nullptr);
    ~EventDispatcher() override;

    // Returns an id that removeEventListener(id) accepts.
    int addEventListener(const QString &type, const QObject *context, Listener listener);
    void removeEventListener(int id);
    // Removes every listener of `type` registered with `context`.
    void removeEventListener(const QString &type, const QObject *context);
    // Removes every listener registered with `context`.
    void removeAllListeners(const QObject *context);
    bool hasEventListener(const QString &type) const;
    int listenerCount(const QString &type) const;

    // Calls the listeners registered for the event's type at the moment of the call, in the
    // order of registration. A listener may add or remove listeners while it runs.
    void dispatchEvent(const Event &event);
    void dispatchEvent(const QString &type) { dispatchEvent(Event(type)); }

private:
    struct Entry {
        int id = 0;
        QString type;
        ContextGuard guard;
        Listener listener;
    };
    static bool alive(const Entry &e) { return e.guard.alive(); }

    std::vector<Entry> _entries;
    int _nextId = 1;
};

} // namespace platform
