/*
 * Hands type and flags to the base event; theBoard starts empty and is set separately.
 */
#include "events/GotPapersEvent.h"

GotPapersEvent::GotPapersEvent(const QString &type, bool bubbles, bool cancelable)
    : platform::Event(type, bubbles, cancelable)
{}
