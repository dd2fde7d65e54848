#pragma once

#include <QString>

namespace platform {

// An event of the dispatcher: its type is one of the system's own strings ("POPULATE_SECTIONS",
// "FIRED"...). Events that carry data derive from it.
class Event
{
public:
    explicit Event(QString type, bool bubbles = false, bool cancelable = false)
        : _type(std::move(type)), _bubbles(bubbles), _cancelable(cancelable)
    {}
    virtual ~Event() = default;
    Event(const Event &) = default;
    Event &operator=(const Event &) = default;

    const QString &type() const { return _type; }
    bool bubbles() const { return _bubbles; }
    bool cancelable() const { return _cancelable; }

private:
    QString _type;
    bool _bubbles = false;
    bool _cancelable = false;
};

} // namespace platform
