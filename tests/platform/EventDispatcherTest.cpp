/*
 * Exercises a dispatcher's listener bookkeeping: call order within one type, and what happens when
 * a listener, its context object or the dispatcher itself disappears. Each test registers lambdas
 * that capture local variables by reference, dispatches synchronously and then compares what those
 * locals recorded. A context object stands for a listener's lifetime, so its destruction or its
 * removal by pointer ends the listener.
 */
#include "platform/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <memory>

using platform::Event;
using platform::EventDispatcher;

TEST(EventDispatcher, CallsListenersOfTheTypeInOrder)
{
    EventDispatcher d;
    QObject ctx;
    QStringList calls;
    d.addEventListener("FIRED", &ctx, [&](const Event &) { calls << "a"; });
    d.addEventListener("CLICKED", &ctx, [&](const Event &) { calls << "x"; });
    d.addEventListener("FIRED", &ctx, [&](const Event &e) { calls << "b" + e.type(); });
    d.dispatchEvent("FIRED");
    EXPECT_EQ(calls, QStringList({"a", "bFIRED"}));
}

TEST(EventDispatcher, ListenerOfADestroyedContextIsDropped)
{
    EventDispatcher d;
    int calls = 0;
    {
        // The inner scope destroys the context before the dispatch, with no explicit removal call.
        QObject screen;
        d.addEventListener("POPULATE_SECTIONS", &screen, [&](const Event &) { ++calls; });
        EXPECT_TRUE(d.hasEventListener("POPULATE_SECTIONS"));
    }
    d.dispatchEvent("POPULATE_SECTIONS");
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(d.hasEventListener("POPULATE_SECTIONS"));
}

TEST(EventDispatcher, RemovalDuringDispatchAndByContext)
{
    EventDispatcher d;
    QObject a, b;
    int aCalls = 0, bCalls = 0;
    // Declared before registration because the lambda needs its own id, which addEventListener
    // returns only afterwards; capturing by reference lets it read the final value.
    int idA = 0;
    idA = d.addEventListener("T", &a, [&](const Event &) {
        ++aCalls;
        d.removeEventListener(idA);
        d.removeAllListeners(&b); // a later listener removed mid-dispatch is not called
    });
    d.addEventListener("T", &b, [&](const Event &) { ++bCalls; });
    d.dispatchEvent("T");
    d.dispatchEvent("T");
    EXPECT_EQ(aCalls, 1);
    EXPECT_EQ(bCalls, 0);
}

TEST(EventDispatcher, ListenerMayDestroyTheDispatcher)
{
    auto d = std::make_unique<EventDispatcher>();
    QObject ctx;
    int later = 0;
    // Frees the dispatcher while its dispatchEvent is still on the stack, so the loop must notice
    // this before it goes on to the second listener.
    d->addEventListener("T", &ctx, [&](const Event &) { d.reset(); });
    d->addEventListener("T", &ctx, [&](const Event &) { ++later; });
    d->dispatchEvent("T");
    EXPECT_EQ(later, 0);
}
