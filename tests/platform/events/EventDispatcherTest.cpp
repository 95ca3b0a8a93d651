/*
 * Checks the order in which a dispatcher calls its listeners, how it identifies them, and what
 * happens when the list changes or a handler throws during a dispatch. The tests register shared
 * listener handles on a local dispatcher, send one event through it, and compare the recorded
 * calls or counters with the expected ones. Handlers write to the test's locals by reference, so
 * those locals must outlive the dispatches. The last test covers how a captured exception is
 * turned into text.
 */
#include "platform/events/EventDispatcher.h"

#include "platform/events/KeyboardEvent.h"
#include "platform/events/UncaughtErrorEvent.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace platform::events;

namespace {

// The listeners hold a pointer to this recorder, so it must stay in place while they can still be
// called. The name is captured by value, which lets callers pass temporaries.
struct Recorder {
    std::vector<std::string> calls;
    ListenerPtr make(const std::string& name) {
        return makeListener([this, name](Event&) { calls.push_back(name); });
    }
};

} // namespace

TEST(EventDispatcher, HigherPriorityFirstThenOrderAdded) {
    EventDispatcher dispatcher;
    Recorder rec;
    dispatcher.addEventListener("tick", rec.make("a0"));
    dispatcher.addEventListener("tick", rec.make("b2"), false, 2);
    dispatcher.addEventListener("tick", rec.make("c0"));
    dispatcher.addEventListener("tick", rec.make("d-1"), false, -1);
    dispatcher.addEventListener("tick", rec.make("e2"), false, 2);
    dispatcher.addEventListener("other", rec.make("x"));
    Event event("tick");
    dispatcher.dispatchEvent(event);
    // Priority 2 comes first, with b2 before e2 because it was added earlier, then the two
    // default-priority listeners in order of adding, then -1. The listener for "other" leaves no
    // entry because the type doesn't match.
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"b2", "e2", "a0", "c0", "d-1"}));
}

// As the application at exit: a dispatcher whose listeners go after the thread's own objects (the spare
// room of the lists among them) have been destroyed.
TEST(EventDispatcher, ListenersRemovedAfterTheThreadsObjectsAreGone) {
    struct LateOwner {
        EventDispatcher dispatcher;
        std::vector<ListenerPtr> listeners;
        // The destructor body runs while both members are still alive, so it can dispatch, remove
        // and add here. The listener added last is left in place, so the dispatcher's own
        // destructor has an entry to release.
        ~LateOwner() {
            Event event("tick");
            dispatcher.dispatchEvent(event);
            for (const ListenerPtr& listener : listeners) {
                dispatcher.removeEventListener("tick", listener);
            }
            dispatcher.addEventListener("tick", makeListener([](Event&) {}));
        }
    };
    int calls = 0;
    std::thread([&calls] {
        // Made before the first list: destroyed after the spare room.
        thread_local LateOwner owner;
        for (int i = 0; i < 8; ++i) {
            owner.listeners.push_back(makeListener([&calls](Event&) { ++calls; }));
            owner.dispatcher.addEventListener("tick", owner.listeners.back());
        }
        // Room for spares in the pools, so that a late give-back would write into it.
        EventDispatcher other;
        // One handle is added and removed repeatedly, so the list goes from empty to one entry and
        // back on each pass.
        const ListenerPtr once = makeListener([](Event&) {});
        for (int i = 0; i < 4; ++i) {
            other.addEventListener("tick", once);
            other.removeEventListener("tick", once);
        }
    }).join();
    // Thread-local objects are destroyed before join() returns, so the late dispatch has finished
    // and the counter can be read without a lock. Its eight increments come from that single
    // dispatch in the destructor.
    EXPECT_EQ(calls, 8);
}

TEST(EventDispatcher, IdentityDecidesDuplicatesAndRemoval) {
    EventDispatcher dispatcher;
    int calls = 0;
    auto fn = [&calls](Event&) { ++calls; };
    auto first = makeListener(fn);
    auto second = makeListener(fn); // same callable, different identity
    dispatcher.addEventListener("tick", first);
    dispatcher.addEventListener("tick", first, false, 5); // duplicate: ignored, priority unchanged
    dispatcher.addEventListener("tick", second);
    Event event("tick");
    dispatcher.dispatchEvent(event);
    // Two calls, not three: the repeated add of the first handle creates no second entry, while
    // the second handle counts separately although it wraps the same callable.
    EXPECT_EQ(calls, 2);

    dispatcher.removeEventListener("tick", first);
    dispatcher.removeEventListener("tick", first, true); // other capture flag: nothing
    dispatcher.removeEventListener("nothing", second);
    dispatcher.dispatchEvent(event);
    // Only the second listener is left, which takes the count from 2 to 3. Removing an absent
    // listener, or one under an unknown type, has no effect and doesn't throw.
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(dispatcher.hasEventListener("tick"));
    dispatcher.removeEventListener("tick", second);
    EXPECT_FALSE(dispatcher.hasEventListener("tick"));
}

TEST(EventDispatcher, SnapshotRuleDuringDispatch) {
    EventDispatcher dispatcher;
    Recorder rec;
    auto later = rec.make("later");
    auto added = rec.make("added");
    // Declared before the lambda is built because the handler captures this variable by reference
    // and reads the handle when it runs.
    ListenerPtr self;
    self = makeListener([&](Event&) {
        rec.calls.push_back("self");
        dispatcher.removeEventListener("tick", self); // removes itself, as the root object's handler does
        dispatcher.removeEventListener("tick", later);
        dispatcher.addEventListener("tick", added, false, 10);
    });
    auto after = rec.make("after");
    dispatcher.addEventListener("tick", self);
    dispatcher.addEventListener("tick", later);
    dispatcher.addEventListener("tick", after);

    Event event("tick");
    dispatcher.dispatchEvent(event);
    // A listener removed during the dispatch is skipped even though its turn had not come, and one
    // added during it waits, whatever its priority. Removing the running listener doesn't make the
    // dispatcher miss the next one.
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"self", "after"}));

    rec.calls.clear();
    dispatcher.dispatchEvent(event);
    // The listener added at priority 10 now runs ahead of the one at the default priority.
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"added", "after"}));
}

TEST(EventDispatcher, RemovedAndReaddedDuringDispatchWaitsForNext) {
    EventDispatcher dispatcher;
    Recorder rec;
    auto target = rec.make("target");
    bool juggled = false;
    auto juggler = makeListener([&](Event&) {
        // The swap happens once. Repeating it on the second dispatch would replace the target's
        // entry again and keep it from being called.
        if (!juggled) {
            juggled = true;
            dispatcher.removeEventListener("tick", target);
            dispatcher.addEventListener("tick", target);
        }
    });
    dispatcher.addEventListener("tick", juggler);
    dispatcher.addEventListener("tick", target);
    Event event("tick");
    dispatcher.dispatchEvent(event);
    // Adding the same handle again makes a new entry, which doesn't revive the removed one for the
    // dispatch in progress.
    EXPECT_TRUE(rec.calls.empty());
    dispatcher.dispatchEvent(event);
    EXPECT_EQ(rec.calls.size(), 1u);
}

TEST(EventDispatcher, ExceptionsPropagateAndTargetsAreSet) {
    EventDispatcher dispatcher;
    EventDispatcher* seen = nullptr;
    dispatcher.addEventListener("tick", makeListener([&](Event& e) {
                                    seen = e.currentTarget();
                                    throw std::logic_error("boom");
                                }));
    Event event("tick");
    EXPECT_THROW(dispatcher.dispatchEvent(event), std::logic_error);
    EXPECT_EQ(seen, &dispatcher);
    // The target is still set after the exception has left dispatchEvent, so a caller that catches
    // it can read where the event was sent.
    EXPECT_EQ(event.target(), &dispatcher);
}

TEST(EventDispatcher, PreventDefaultOnlyForCancelable) {
    EventDispatcher dispatcher;
    dispatcher.addEventListener("tick", makeListener([](Event& e) { e.preventDefault(); }));
    Event plain("tick");
    // The return value is true unless the default was prevented; on an event that isn't
    // cancelable, preventDefault() changes nothing.
    EXPECT_TRUE(dispatcher.dispatchEvent(plain));
    Event cancelable("tick", false, true);
    EXPECT_FALSE(dispatcher.dispatchEvent(cancelable));
    EXPECT_TRUE(cancelable.isDefaultPrevented());
}

TEST(EventDispatcher, TypedListenersSeeTheSubclass) {
    EventDispatcher dispatcher;
    int code = 0;
    dispatcher.addEventListener(KeyboardEvent::KEY_DOWN,
                                makeListener<KeyboardEvent>([&](KeyboardEvent& e) { code = e.keyCode(); }));
    KeyboardEvent event(KeyboardEvent::KEY_DOWN, 65);
    dispatcher.dispatchEvent(event);
    EXPECT_EQ(code, 65);
}

TEST(EventDispatcher, CaptureListenersAreKeptApartAndNotCalled) {
    EventDispatcher dispatcher;
    int calls = 0;
    auto fn = makeListener([&](Event&) { ++calls; });
    dispatcher.addEventListener("tick", fn, true);
    // The capture flag is part of a listener's identity, so this is a new entry and not a
    // duplicate. Treated as a duplicate it would give 0 calls, and calling both entries would give
    // 2.
    dispatcher.addEventListener("tick", fn, false);
    Event event("tick");
    dispatcher.dispatchEvent(event);
    EXPECT_EQ(calls, 1);
}

TEST(UncaughtErrorEvent, TextOfThrownValues) {
    // A standard exception yields its what() text, a thrown string yields itself, and a null
    // exception pointer yields "null" instead of being rethrown.
    EXPECT_EQ(UncaughtErrorEvent::textOf(std::make_exception_ptr(std::runtime_error("bad"))), "bad");
    EXPECT_EQ(UncaughtErrorEvent::textOf(std::make_exception_ptr(std::string("text"))), "text");
    EXPECT_EQ(UncaughtErrorEvent::textOf(nullptr), "null");
    UncaughtErrorEvent event(UncaughtErrorEvent::UNCAUGHT_ERROR, true, true,
                             std::make_exception_ptr(std::runtime_error("bad")));
    EXPECT_EQ(event.text(), "bad");
    EXPECT_TRUE(event.cancelable());
}
