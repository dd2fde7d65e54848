/*
 * Keeps listeners in one list in order of registration and calls those whose type matches an
 * event. Each entry holds its context weakly, so entries of destroyed objects are skipped at once
 * and erased at the next dispatch. Ids rise by one per registration and are what a running
 * dispatch uses to find its listeners again.
 */
#include "platform/events/EventDispatcher.h"

#include <algorithm>

namespace platform {

EventDispatcher::EventDispatcher(QObject *parent) : QObject(parent)
{}

EventDispatcher::~EventDispatcher() = default;

int EventDispatcher::addEventListener(const QString &type, const QObject *context, Listener listener)
{
    Entry e;
    e.id = _nextId++;
    e.type = type;
    e.guard = ContextGuard(context);
    e.listener = std::move(listener);
    _entries.push_back(std::move(e));
    return _entries.back().id;
}

void EventDispatcher::removeEventListener(int id)
{
    std::erase_if(_entries, [id](const Entry &e) { return e.id == id; });
}

void EventDispatcher::removeEventListener(const QString &type, const QObject *context)
{
    // A guard whose object is gone also reports null, so a null `context` matches those entries as
    // well as the ones registered without an object.
    std::erase_if(_entries, [&](const Entry &e) { return e.type == type && e.guard.context() == context; });
}

void EventDispatcher::removeAllListeners(const QObject *context)
{
    std::erase_if(_entries, [&](const Entry &e) { return e.guard.context() == context; });
}

bool EventDispatcher::hasEventListener(const QString &type) const
{
    return listenerCount(type) > 0;
}

int EventDispatcher::listenerCount(const QString &type) const
{
    return int(std::count_if(_entries.begin(), _entries.end(),
                             [&](const Entry &e) { return e.type == type && alive(e); }));
}

void EventDispatcher::dispatchEvent(const Event &event)
{
    std::erase_if(_entries, [this](const Entry &e) { return !alive(e); });
    // Ids are collected instead of iterators because a listener may change _entries and invalidate
    // them. A listener added during the dispatch waits for the next one; one removed before its
    // turn is not found and is skipped.
    std::vector<int> ids;
    for (const Entry &e : _entries)
        if (e.type == event.type())
            ids.push_back(e.id);
    // Guard against this dispatcher being destroyed by a listener.
    QPointer<EventDispatcher> self(this);
    for (int id : ids) {
        if (!self)
            return;
        auto it = std::find_if(_entries.begin(), _entries.end(), [id](const Entry &e) { return e.id == id; });
        if (it == _entries.end() || !alive(*it))
            continue;
        Listener call = it->listener; // the listener may remove itself while it runs
        call(event);
    }
}

} // namespace platform
