/*
 * Checks how Engine tells a list of callbacks: in which order, what happens when a callback
 * changes the list it is called from, which errors are traced or passed on, and which arguments
 * arrive. Most tests build a list of recorders that write their names to a log, run one dispatch
 * and compare the log with the expected order. The callbacks reach the list through a shared
 * Dynamic, so their edits hit the very array being walked. The last part starts the engine to
 * check the focus and sound events, then who keeps a running callback alive.
 */
#include "EngineTestSupport.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/models/Sound.h"
#include "com/vantrel/models/SoundChannel.h"
#include "platform/media/SoundChannel.h"
#include "runtime/Error.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace com::vantrel;
using runtime::Dynamic;

namespace {

// Removes the callback from the list (first occurrence).
void removeFrom(const Dynamic& list, const Dynamic& callback) {
    // Works on the shared array itself, so a dispatch in progress sees the change. The list has to
    // be an array, as the pointer is not checked.
    runtime::Array& entries = *list.ifArray();
    auto at = std::find(entries.begin(), entries.end(), callback);
    // A callback that is not in the list is passed over without an error.
    if (at != entries.end()) {
        entries.erase(at);
    }
}

// Takes the callback out of the list and appends it again.
void moveToEnd(const Dynamic& list, const Dynamic& callback) {
    // The callback must not be a reference to an entry of this same list: erasing shifts the
    // entries, and the reference would then name another one. The tests pass the copies held in
    // Listeners. A callback that was not in the list is simply appended.
    removeFrom(list, callback);
    list.ifArray()->push_back(callback);
}

// Holds what the callbacks of one case share. They capture it by reference, so it must stay in
// place while they can run. a, b and c keep the callbacks alive even after the list has dropped
// them.
struct Listeners {
    std::vector<std::string> log;
    Dynamic list = Dynamic::newArray();
    Dynamic a, b, c;
};

} // namespace

// The walk tells each entry it reaches once, however the callbacks change the list: a callback taken out
// before its turn is not told, one moved ahead is told at its new place only, one listed twice at each entry.
TEST(DispatchTest, EachEntryIsToldAtMostOnceWhileCallbacksChangeTheList) {
    const struct {
        const char* name;
        // Builds A, B and C into the list; the callbacks may change it.
        std::function<void(Listeners&)> build;
        // The names in the order they are told, with a callback told twice appearing twice.
        std::vector<std::string> expected;
    } cases[] = {
        {"A removes itself",
         [](Listeners& l) {
             // The list becomes B, C. B has slid into slot 0, so a walk that simply went on to
             // slot 1 would miss it.
             l.a = test::recorder(l.log, "A", [&l](runtime::Args) { removeFrom(l.list, l.a); });
         },
         {"A", "B", "C"}},
        // Departs from the rule as first written, which skipped C here.
        {"B removes A",
         [](Listeners& l) {
             // C slides from slot 2 to slot 1, the slot of the running callback, and must still be
             // told.
             l.b = test::recorder(l.log, "B", [&l](runtime::Args) { removeFrom(l.list, l.a); });
         },
         {"A", "B", "C"}},
        {"B removes A and itself",
         [](Listeners& l) {
             // Only C is left, now at slot 0, two places before where the walk expected it.
             l.b = test::recorder(l.log, "B", [&l](runtime::Args) {
                 removeFrom(l.list, l.a);
                 removeFrom(l.list, l.b);
             });
         },
         {"A", "B", "C"}},
        {"B removes C",
         [](Listeners& l) {
             l.b = test::recorder(l.log, "B", [&l](runtime::Args) { removeFrom(l.list, l.c); });
         },
         {"A", "B"}},
        {"an appended callback runs in the same dispatch",
         [](Listeners& l) {
             l.a = test::recorder(l.log, "A", [&l](runtime::Args) {
                 // The list has three entries only the first time, so D is appended once. The walk
                 // has to see the new length to reach it.
                 if (l.list.length() == 3) {
                     l.list.push(test::recorder(l.log, "D"));
                 }
             });
         },
         {"A", "B", "C", "D"}},
        {"a text error is traced and the next runs",
         [](Listeners& l) {
             // B is in the expected log because a recorder writes its name before it runs the
             // extra body, which here throws.
             l.b = test::recorder(l.log, "B", [](runtime::Args) { throw runtime::TextError("bad B"); });
         },
         {"A", "B", "C"}},
        {"an empty entry counts as a text error", [](Listeners& l) { l.b = Dynamic(); }, {"A", "C"}},
        {"A removes B",
         [](Listeners& l) {
             l.a = test::recorder(l.log, "A", [&l](runtime::Args) { removeFrom(l.list, l.b); });
         },
         {"A", "C"}},
        {"A removes itself and B",
         [](Listeners& l) {
             // Both the running entry and the one after it go, which leaves C at slot 0.
             l.a = test::recorder(l.log, "A", [&l](runtime::Args) {
                 removeFrom(l.list, l.a);
                 removeFrom(l.list, l.b);
             });
         },
         {"A", "C"}},
        // A callback that moves to the end is not told again there, and the walk goes on behind its old
        // place.
        {"A moves itself to the end",
         [](Listeners& l) {
             // The list becomes B, C, A. The walk goes on with B at slot 0 and passes over A at
             // the end, since it has been told.
             l.a = test::recorder(l.log, "A", [&l](runtime::Args) { moveToEnd(l.list, l.a); });
         },
         {"A", "B", "C"}},
        {"B moves itself to the end",
         [](Listeners& l) {
             l.b = test::recorder(l.log, "B", [&l](runtime::Args) { moveToEnd(l.list, l.b); });
         },
         {"A", "B", "C"}},
        {"C moves itself to the end",
         [](Listeners& l) {
             // C is last already, so the list looks the same afterwards; it must not be taken for
             // a new entry and told again.
             l.c = test::recorder(l.log, "C", [&l](runtime::Args) { moveToEnd(l.list, l.c); });
         },
         {"A", "B", "C"}},
        {"B moves A to the end",
         [](Listeners& l) {
             l.b = test::recorder(l.log, "B", [&l](runtime::Args) { moveToEnd(l.list, l.a); });
         },
         {"A", "B", "C"}},
        {"A removes B and moves itself to the end",
         [](Listeners& l) {
             // The list becomes C, A: B is lost before its turn, and A has had its own.
             l.a = test::recorder(l.log, "A", [&l](runtime::Args) {
                 removeFrom(l.list, l.b);
                 moveToEnd(l.list, l.a);
             });
         },
         {"A", "C"}},
        {"A moves B to the end",
         [](Listeners& l) {
             // B has not been told yet, so it keeps its turn at the new place behind C.
             l.a = test::recorder(l.log, "A", [&l](runtime::Args) { moveToEnd(l.list, l.b); });
         },
         {"A", "C", "B"}},
        // A second entry is a callback listed twice, told at each entry.
        {"A appends itself once more",
         [](Listeners& l) {
             l.a = test::recorder(l.log, "A", [&l](runtime::Args) {
                 // Without the check the second A would append a third, and the walk would never
                 // end.
                 if (l.list.length() == 3) {
                     l.list.push(l.a);
                 }
             });
         },
         {"A", "B", "C", "A"}},
        // A callback written into a slot is told there, also in place of the running callback.
        {"B replaces itself in its slot",
         [](Listeners& l) {
             // The list becomes A, D, C. D is new in slot 1, so the walk has to look at that slot
             // again before it goes on to C.
             l.b = test::recorder(
                 l.log, "B", [&l](runtime::Args) { (*l.list.ifArray())[1] = test::recorder(l.log, "D"); });
         },
         {"A", "B", "D", "C"}},
        {"A replaces B in its slot",
         [](Listeners& l) {
             l.a = test::recorder(
                 l.log, "A", [&l](runtime::Args) { (*l.list.ifArray())[1] = test::recorder(l.log, "D"); });
         },
         {"A", "D", "C"}},
        {"C replaces itself in its slot",
         [](Listeners& l) {
             // Slot 2 is the last one, so the walk may not end before it has looked there again.
             l.c = test::recorder(
                 l.log, "C", [&l](runtime::Args) { (*l.list.ifArray())[2] = test::recorder(l.log, "D"); });
         },
         {"A", "B", "C", "D"}},
        // As with a move, a callback already told is passed over where the walk finds it again.
        {"B puts A in its own slot",
         [](Listeners& l) {
             // The list becomes A, A, C. The A in slot 1 has been told, so the next one told is C.
             l.b = test::recorder(l.log, "B", [&l](runtime::Args) { (*l.list.ifArray())[1] = l.a; });
         },
         {"A", "B", "C"}},
        {"B replaces itself and moves on to the end",
         [](Listeners& l) {
             l.b = test::recorder(l.log, "B", [&l](runtime::Args) {
                 // The log has two names when B runs in its normal turn, so the change is made
                 // just once. The list becomes A, D, C, B: D is told in the slot, and B at the end
                 // is passed over.
                 if (l.log.size() == 2) {
                     (*l.list.ifArray())[1] = test::recorder(l.log, "D");
                     l.list.push(l.b);
                 }
             });
         },
         {"A", "B", "D", "C"}},
        {"A inserts before itself",
         [](Listeners& l) {
             l.a = test::recorder(l.log, "A", [&l](runtime::Args) {
                 if (l.list.length() == 3) {
                     // X lands at slot 0, behind the walk, and is not told. A, B and C each move
                     // up one slot, and A must not be told again at slot 1.
                     l.list.ifArray()->insert(l.list.ifArray()->begin(), test::recorder(l.log, "X"));
                 }
             });
         },
         {"A", "B", "C"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TraceCapture traces;
        Listeners l;
        l.a = test::recorder(l.log, "A");
        l.b = test::recorder(l.log, "B");
        l.c = test::recorder(l.log, "C");
        // Runs after the plain recorders are made and before the list is, so that the list takes
        // up whichever callback the case has replaced.
        c.build(l);
        l.list = Dynamic::newArray({l.a, l.b, l.c});
        Engine::invokeListeners(l.list);
        EXPECT_EQ(l.log, c.expected);
    }
}

// A dispatch nested in a callback tells the list afresh; the outer one still tells each of its callbacks
// once when the callback moves itself on.
TEST(DispatchTest, ANestedDispatchLeavesTheOuterWalkAlone) {
    Listeners l;
    bool nested = false;
    l.a = test::recorder(l.log, "A", [&l, &nested](runtime::Args) {
        // The flag is set before the inner dispatch, which tells A again; otherwise A would start
        // dispatches without end.
        if (!nested) {
            nested = true;
            Engine::invokeListeners(l.list);
            moveToEnd(l.list, l.a);
        }
    });
    l.b = test::recorder(l.log, "B");
    l.c = test::recorder(l.log, "C");
    l.list = Dynamic::newArray({l.a, l.b, l.c});
    Engine::invokeListeners(l.list);
    // The first A is the outer call, then A, B, C come from the inner one. After that the list is
    // B, C, A, and the outer walk tells B and C but not A again.
    EXPECT_EQ(l.log, (std::vector<std::string>{"A", "A", "B", "C", "B", "C"}));
}

// Where A changes its list, the walk goes on the same way whether A stands alone, first, last or between
// two others: those around it are told as they would be without the change, and what A's change adds is
// told at A's place or at the end.
TEST(DispatchTest, ACallbackThatChangesItsListIsFollowedWhereverItStands) {
    // A's index in the list.
    const auto slotOf = [](Listeners& l) {
        // Looked up at the time of the change, as A stands at slot 0 or 1 depending on whether P
        // comes before it.
        runtime::Array& entries = *l.list.ifArray();
        return std::find(entries.begin(), entries.end(), l.a) - entries.begin();
    };
    const struct {
        const char* name;
        std::function<void(Listeners&)> body;
        // Told at A's place, then behind every other callback.
        std::vector<std::string> atItsPlace;
        std::vector<std::string> atTheEnd;
        // The line that must be traced, or null where none is checked.
        const char* traced;
    } cases[] = {
        {"removes itself", [](Listeners& l) { removeFrom(l.list, l.a); }, {"A"}, {}, nullptr},
        {"appends one", [](Listeners& l) { l.list.push(test::recorder(l.log, "B")); }, {"A"}, {"B"}, nullptr},
        {"inserts one before itself",
         [&](Listeners& l) {
             runtime::Array& entries = *l.list.ifArray();
             // A itself moves up one slot by this, while the new entry lands behind the walk and
             // is never told.
             entries.insert(entries.begin() + slotOf(l), test::recorder(l.log, "X"));
         },
         {"A"},
         {},
         nullptr},
        {"replaces itself",
         [&](Listeners& l) { (*l.list.ifArray())[slotOf(l)] = test::recorder(l.log, "D"); },
         {"A", "D"},
         {},
         nullptr},
        {"appends one and throws a text",
         [](Listeners& l) {
             // The entry is added before the throw, so the error must not keep the walk from
             // reaching it.
             l.list.push(test::recorder(l.log, "B"));
             throw runtime::TextError("bad A");
         },
         {"A"},
         {"B"},
         "Engine.invokeListeners: bad A"},
    };
    const struct {
        const char* name;
        bool before;
        bool behind;
    } places[] = {
        {"alone", false, false}, {"first", false, true}, {"last", true, false}, {"between", true, true}};
    for (const auto& c : cases) {
        for (const auto& place : places) {
            SCOPED_TRACE(std::string(c.name) + ", " + place.name);
            test::TraceCapture traces;
            Listeners l;
            bool first = true;
            l.a = test::recorder(l.log, "A", [&](runtime::Args) {
                // The body runs on A's first call only, so an A told twice by mistake would show
                // in the log without changing the list again.
                if (first) {
                    first = false;
                    c.body(l);
                }
            });
            // Put together in the order of the walk: P, what is told at A's place, Q, then what
            // was added at the end. Replacing itself between the two gives P, A, D, Q; appending
            // gives P, A, Q, B.
            std::vector<std::string> expected;
            if (place.before) {
                l.list.push(test::recorder(l.log, "P"));
                expected.push_back("P");
            }
            l.list.push(l.a);
            expected.insert(expected.end(), c.atItsPlace.begin(), c.atItsPlace.end());
            if (place.behind) {
                l.list.push(test::recorder(l.log, "Q"));
                expected.push_back("Q");
            }
            expected.insert(expected.end(), c.atTheEnd.begin(), c.atTheEnd.end());
            Engine::invokeListeners(l.list);
            EXPECT_EQ(l.log, expected);
            if (c.traced) {
                EXPECT_TRUE(traces.contains(c.traced));
            }
        }
    }
}

TEST(DispatchTest, ErrorsOtherThanTextsReachTheCaller) {
    test::TraceCapture traces;
    std::vector<std::string> log;
    Dynamic list = Dynamic::newArray(
        {test::recorder(log, "A", [](runtime::Args) { throw std::runtime_error("data fault"); }),
         test::recorder(log, "B")});
    // Only text errors are held back by the walk. This one leaves the dispatch at once, so B is
    // not told.
    EXPECT_THROW(Engine::invokeListeners(list), std::runtime_error);
    EXPECT_EQ(log, std::vector<std::string>{"A"});

    Dynamic empty =
        Dynamic::newArray({test::recorder(log, "E", [](runtime::Args) { throw runtime::TextError(""); })});
    EXPECT_THROW(Engine::invokeListeners(empty), runtime::TextError);

    Dynamic texts = Dynamic::newArray(
        {test::recorder(log, "T", [](runtime::Args) { throw runtime::TextError("oops"); })});
    // The call returns normally, and the trace names the variant that was called.
    Engine::invokeListeners2(texts, 1);
    EXPECT_TRUE(traces.contains("Engine.invokeListeners2: oops"));
}

TEST(DispatchTest, CallbacksGetTheValuesAndTheList) {
    Dynamic seen;
    std::vector<std::string> log;
    Dynamic list = Dynamic::newArray();
    list.push(test::recorder(log, "A", [&seen](runtime::Args args) { seen = args.back(); }));
    // Five values and the list make the six arguments. The recorder writes down the values but not
    // the list, so the list is caught separately through args.back().
    Engine::invokeListeners6(list, 1, "two", 3.5, true, Dynamic());
    EXPECT_EQ(log, std::vector<std::string>{"A:1,two,3.5,true,null"});
    EXPECT_EQ(seen, list);
}

TEST(DispatchTest, KeptArgumentsFollowTheValueAndTheListAndSurviveNesting) {
    std::vector<std::string> log;
    // One set of arguments is reused for all the calls below, so anything left over from an
    // earlier call would show up in the log.
    ListenerCall kept;
    Dynamic field = Dynamic::newArray({test::recorder(log, "A")});
    Engine::dispatchKept(kept, 1, field, "invokeListeners2");
    // The value changes from an int to a double, so the kept argument has to take over the type
    // too.
    Engine::dispatchKept(kept, 2.5, field, "invokeListeners2");
    // A callback replaces the list it is called from: the walk goes on over the old one, the next call
    // takes the new one.
    field = Dynamic::newArray(
        {test::recorder(log, "R",
                        [&](runtime::Args) { field = Dynamic::newArray({test::recorder(log, "N")}); }),
         test::recorder(log, "S")});
    // R puts a new list into field while the old one is being walked. S is still told with x, so
    // the walk must hold on to the old list by itself.
    Engine::dispatchKept(kept, "x", field, "invokeListeners2");
    Engine::dispatchKept(kept, "y", field, "invokeListeners2");
    // A call nested through the same arguments leaves the outer call's values alone.
    Dynamic inner = Dynamic::newArray({test::recorder(log, "I")});
    // O starts a second dispatch through the same kept arguments while the outer one is using
    // them. P, told after that, must still get "outer" and not "inner".
    Dynamic outer =
        Dynamic::newArray({test::recorder(log, "O",
                                          [&](runtime::Args) {
                                              Engine::dispatchKept(kept, "inner", inner, "invokeListeners2");
                                          }),
                           test::recorder(log, "P")});
    Engine::dispatchKept(kept, "outer", outer, "invokeListeners2");
    // The mark must be cleared once the outermost call is done, or later calls would find the
    // arguments still in use.
    EXPECT_FALSE(kept.busy);
    EXPECT_EQ(log, (std::vector<std::string>{"A:1", "A:2.5", "R:x", "S:x", "N:y", "O:outer", "I:inner",
                                             "P:outer"}));
}

using EngineEventsTest = test::EngineTest;

TEST_F(EngineEventsTest, FocusChangesAreToldOnce) {
    start();
    std::vector<std::string> log;
    engine->whenFocusChangedListeners.push(test::recorder(log, "focus"));
    engine->onFocusLost();
    engine->onFocusLost();
    engine->onFocus();
    engine->onFocus();
    // The value is true when focus is lost and false when it comes back. The repeated calls change
    // nothing and are not told.
    EXPECT_EQ(log, (std::vector<std::string>{"focus:true", "focus:false"}));
}

TEST_F(EngineEventsTest, FinishedSoundTellsTheSoundThenTheChannel) {
    start();
    std::vector<std::string> log;
    // A reference into the engine's own channel, so the callback below sees its state at the
    // moment it is told.
    models::SoundChannel& channel = *engine->channels[3];
    auto sound = std::make_shared<models::Sound>(200, "splash", false, false, 0, 1, "ogg", -1);
    channel.currentSound = sound;
    channel.currentClip = std::make_shared<platform::media::SoundChannel>(nullptr);
    (*engine->soundListeners)[sound] = Dynamic::newArray({test::recorder(log, "sound", [&](runtime::Args) {
        // The recorder has already written "sound" by now, so this second entry shows whether the
        // clip was let go before or after the listeners are told.
        log.push_back(channel.currentClip ? "still playing" : "freed");
    })});
    (*engine->channelListeners)[3] = Dynamic::newArray({test::recorder(log, "channel")});
    engine->soundFinished(3);
    EXPECT_EQ(log, (std::vector<std::string>{"sound", "freed", "channel"}));

    models::SoundChannel& quiet = *engine->channels[4];
    quiet.currentSound = std::make_shared<models::Sound>(201, "drip", false, false, 0, 1, "ogg", -1);
    quiet.currentClip = std::make_shared<platform::media::SoundChannel>(nullptr);
    // This test registers no listeners for the second sound or its channel; the clip has to be
    // released all the same.
    engine->soundFinished(4);
    EXPECT_EQ(quiet.currentClip, nullptr);
}

// The list is the only owner of the callback, and the callback erases its own entry while it runs.
// The dispatch has to keep it alive until it returns, then let it go.
TEST(DispatchTest, ACallbackOnlyTheListHoldsMayTakeItselfOut) {
    using Make = std::function<std::shared_ptr<runtime::Function>(runtime::Function::Body)>;
    const struct {
        const char* name;
        // Both ways of making a function object are tried, as the dispatch must hold on to either
        // kind.
        Make make;
    } cases[] = {
        {"made by the runtime",
         [](runtime::Function::Body body) { return runtime::Function::make(std::move(body)); }},
        {"made elsewhere",
         [](runtime::Function::Body body) { return std::make_shared<runtime::Function>(std::move(body)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        // Watches the captured state without owning it, so it tells when the callback has been
        // destroyed.
        std::weak_ptr<int> capture;
        // Starts as true, so the check below also fails if the callback is never run.
        bool freedDuringCall = true;
        Dynamic list = Dynamic::newArray();
        {
            // The block ends the test's own hold on the state, which leaves the copy inside the
            // callback as the only one.
            auto state = std::make_shared<int>(1);
            capture = state;
            list.push(Dynamic(c.make([&, state](runtime::Args args) {
                runtime::Array& entries = *args.back().ifArray();
                // Drops the list's hold on the running callback. If that were the last one, the
                // captures used in the next lines would be gone.
                entries.erase(entries.begin());
                freedDuringCall = capture.expired();
                log.push_back("A" + std::to_string(*state));
                return Dynamic();
            })));
        }
        list.push(test::recorder(log, "B"));
        Engine::invokeListeners(list);
        EXPECT_EQ(log, (std::vector<std::string>{"A1", "B"}));
        EXPECT_FALSE(freedDuringCall);
        // Nothing may keep the callback after the dispatch, or each callback taken out this way
        // would leak what it captured.
        EXPECT_TRUE(capture.expired());
    }
}
