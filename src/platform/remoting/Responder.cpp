/*
 * Runs the handler that fits a reply, provided the context guard still reports alive and that
 * handler was set; otherwise the value is dropped silently.
 */
#include "platform/remoting/Responder.h"

namespace platform::remoting {

Responder::Responder(const QObject *context, Handler result, Handler fault)
    : _guard(context), _result(std::move(result)), _fault(std::move(fault))
{}

void Responder::result(const QVariant &value) const
{
    if (alive() && _result)
        _result(value);
}

void Responder::fault(const QVariant &info) const
{
    if (alive() && _fault)
        _fault(info);
}

} // namespace platform::remoting
