#pragma once

#include <QObject>
#include <QPointer>

namespace platform {

// The object a callback belongs to, held weakly. A callback given no object always runs; one
// given an object runs only while that object exists, so an answer that arrives after its screen
// has gone reaches nothing.
class ContextGuard
{
public:
    ContextGuard() = default;
    explicit ContextGuard(const QObject *context) : _context(context), _hadContext(context != nullptr) {}

    bool alive() const { return !_hadContext || _context; }
    // The object while it exists; null once it is destroyed (or when none was given).
    const QObject *context() const { return _context; }

private:
    QPointer<const QObject> _context;
    bool _hadContext = false;
};

} // namespace platform
