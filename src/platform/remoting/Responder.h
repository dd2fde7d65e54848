#pragma once

#include "platform/events/ContextGuard.h"

#include <QVariant>

#include <functional>

namespace platform::remoting {

// A reply handler and a fault handler for one remoting call. The handlers may belong to a screen
// that is gone when the reply arrives: with a context object, neither runs once the context has
// been destroyed.
class Responder
{
public:
    using Handler = std::function<void(const QVariant &)>;

    Responder() = default;
    Responder(const QObject *context, Handler result, Handler fault);

    bool isNull() const { return !_result && !_fault; }
    // True while the handlers may run: no context was given, or it still exists.
    bool alive() const { return _guard.alive(); }

    void result(const QVariant &value) const;
    void fault(const QVariant &info) const;

private:
    ContextGuard _guard;
    Handler _result;
    Handler _fault;
};

} // namespace platform::remoting
