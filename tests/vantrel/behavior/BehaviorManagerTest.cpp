/*
 * Tests how a BehaviorManager passes messages, attribute access and enabling on to the scripts of
 * its behaviours, using a plain fixture that starts no engine. A test adds behaviours, has
 * initScripts() make their scripts, then sends messages with call() or call2() and compares the
 * answers with the probes' log, which shows what ran and in which order. Later tests end the
 * manager or replace a script in the middle of such a call, so they depend on who holds a
 * reference to what.
 */
#include "com/vantrel/behavior/BehaviorManager.h"

#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/models/Actor.h"
#include "runtime/Error.h"
#include "vantrel/EngineTestSupport.h"
#include "vantrel/behavior/BehaviorTestSupport.h"

#include <gtest/gtest.h>

using namespace behaviortest;
using com::vantrel::behavior::Behavior;
using com::vantrel::behavior::BehaviorManager;
using runtime::Dynamic;
using Lines = std::vector<std::string>;

namespace {

class ManagerTest : public ::testing::Test {
public:
    void SetUp() override {
        registerProbes();
        log().clear();
    }
    // Some tests have already destroyed the manager by the time this runs, so destroy() has to
    // bear being called again. failInit is static and must not stay set for the next test.
    void TearDown() override {
        manager->destroy();
        SceneProbe::failInit = false;
        log().clear();
    }

    // Adds the behaviours and makes their scripts; the log then starts empty.
    void build(std::initializer_list<std::shared_ptr<Behavior>> behaviors) {
        for (const auto& behavior : behaviors) {
            manager->add(behavior);
        }
        manager->initScripts();
        log().clear();
    }

    // Held by pointer so that a test can swap in a new manager for each of its cases.
    std::unique_ptr<BehaviorManager> manager = std::make_unique<BehaviorManager>();
    test::TraceCapture traces;
};

} // namespace

TEST_F(ManagerTest, ShoutsAndSays) {
    // Each row builds its behaviours and sends its message itself. result is the manager's answer,
    // with null for none, and log lists the calls the probes saw, in order.
    const struct {
        const char* name;
        std::function<Dynamic(ManagerTest&)> run;
        Dynamic result;
        Lines log;
    } cases[] = {
        {"a shout calls A, skips the disabled B and forwards to C, which lacks the method",
         [](ManagerTest& t) {
             t.build({behaviorOf("A", "scripts.SceneProbe"), behaviorOf("B", "scripts.SceneProbe", false),
                      behaviorOf("C", "scripts.Silent")});
             return t.manager->call("_customEvent_hit", Dynamic::newArray());
         },
         "A",
         {"hit A"}},
        {"a text error in the first still lets the second run; the first forwards the name",
         [](ManagerTest& t) {
             auto a = behaviorOf("A", "scripts.SceneProbe");
             t.build({a, behaviorOf("B", "scripts.SceneProbe")});
             // failHit belongs to a single script, so A throws while B, of the same class, does
             // not. It can be set only after build(), which makes the script.
             scriptOf(*a).failHit = true;
             return t.manager->call("_customEvent_hit", Dynamic::newArray());
         },
         "B",
         {"hit A", "forward A _customEvent_hit", "hit B"}},
        {"a field named as a message is not called",
         [](ManagerTest& t) {
             t.build({behaviorOf("A", "scripts.SceneProbe")});
             // _energy exists on the probe, but as data. The shout treats it like a name the
             // script lacks and forwards it.
             return t.manager->call("_energy", Dynamic::newArray());
         },
         nullptr,
         {"forward A _energy"}},
        {"the arguments reach the method",
         [](ManagerTest& t) {
             t.build({behaviorOf("A", "scripts.SceneProbe")});
             // call2() sends to one behaviour by name, where call() goes through the enabled ones.
             // The probe's count answers 4 + 1 = 5 and logs nothing.
             return t.manager->call2("A", "_customEvent_count", Dynamic::newArray({4}));
         },
         5,
         {}},
        {"a say to a disabled behaviour returns nothing and calls nothing",
         [](ManagerTest& t) {
             t.build({behaviorOf("A", "scripts.SceneProbe", false)});
             return t.manager->call2("A", "_customEvent_hit", Dynamic::newArray());
         },
         nullptr,
         {}},
        {"a say that raises a text error forwards and returns nothing",
         [](ManagerTest& t) {
             auto a = behaviorOf("A", "scripts.SceneProbe");
             t.build({a});
             scriptOf(*a).failHit = true;
             return t.manager->call2("A", "_customEvent_hit", Dynamic::newArray());
         },
         nullptr,
         {"hit A", "forward A _customEvent_hit"}},
        {"of two behaviours with one name both get shouts",
         [](ManagerTest& t) {
             t.build({behaviorOf("A", "scripts.SceneProbe"), behaviorOf("A", "scripts.SceneProbe")});
             return t.manager->call("_customEvent_hit", Dynamic::newArray());
         },
         "A",
         {"hit A", "hit A"}},
        {"an unknown behaviour and a destroyed manager answer nothing",
         [](ManagerTest& t) {
             t.build({behaviorOf("A", "scripts.SceneProbe")});
             const Dynamic unknown = t.manager->call2("X", "_customEvent_hit", Dynamic::newArray());
             t.manager->destroy();
             EXPECT_FALSE(t.manager->hasBehavior("A"));
             // The row has room for one result, so the answer for the unknown name is passed on
             // only if the destroyed manager answered null too. Otherwise 1 comes out and the
             // comparison with null fails.
             return t.manager->call("_customEvent_hit", Dynamic::newArray()) == nullptr ? unknown
                                                                                        : Dynamic(1);
         },
         nullptr,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows reuse the names A and B, so each one needs an empty manager.
        manager = std::make_unique<BehaviorManager>();
        EXPECT_EQ(c.run(*this), c.result);
        EXPECT_EQ(log(), c.log);
        // Nothing is reported for a dropped message.
        EXPECT_TRUE(traces.lines().empty());
        manager->destroy();
        log().clear();
    }
}

TEST_F(ManagerTest, AttributesByNameAndField) {
    auto movement = behaviorOf("Movement", "scripts.SceneProbe");
    build({movement});
    scriptOf(*movement)._energy = 7;
    EXPECT_EQ(manager->getAttribute("Movement", "energy"), 7);
    EXPECT_EQ(manager->getAttribute("Movement", "_energy"), 7);
    // An unknown field reads as nothing; an unknown behaviour is reported.
    EXPECT_EQ(manager->getAttribute("Movement", "_nothing"), nullptr);
    EXPECT_EQ(manager->getAttribute("Other", "_energy"), nullptr);
    EXPECT_TRUE(traces.contains("Warning: Behavior does not exist - Other"));

    std::vector<std::string> heard;
    scriptOf(*movement).addPropertyChangeListener("_energy", "", test::recorder(heard, "energy"));
    try {
        // Writing is stricter than reading: getAttribute() found the value under energy, but
        // setAttribute() wants the field name and throws. As nothing is written, the listener
        // stays silent.
        manager->setAttribute("Movement", "energy", 3);
        ADD_FAILURE() << "an attribute name was written as a field";
    } catch (const runtime::TextError& error) {
        EXPECT_EQ(error.text(), "Invalid field:energy");
    }
    EXPECT_TRUE(heard.empty());
    manager->setAttribute("Movement", "_energy", 3);
    EXPECT_EQ(scriptOf(*movement)._energy, 3);
    // The recorder puts its label before the new value, so a single write of 3 is heard as the
    // single line energy:3.
    EXPECT_EQ(heard, (Lines{"energy:3"}));
}

TEST_F(ManagerTest, SaysAndAttributesReachTheLaterOfOneName) {
    auto first = behaviorOf("A", "scripts.SceneProbe");
    auto later = behaviorOf("A", "scripts.SceneProbe");
    build({first, later});
    // Different values show which behaviour is reached: a read of 2 can only come from the later
    // one. They are set on the scripts directly, because the name A no longer leads to the first.
    scriptOf(*first)._energy = 1;
    scriptOf(*later)._energy = 2;
    EXPECT_EQ(manager->getAttribute("A", "_energy"), 2);
    manager->setAttribute("A", "_energy", 5);
    EXPECT_EQ(scriptOf(*first)._energy, 1);
    EXPECT_EQ(scriptOf(*later)._energy, 5);
    EXPECT_EQ(manager->call2("A", "_customEvent_count", Dynamic::newArray({1})), 2);
}

TEST_F(ManagerTest, ADisabledBehaviourRunsItsInitOnceOnItsFirstEnable) {
    auto waiting = behaviorOf("W", "scripts.SceneProbe", false);
    manager->add(behaviorOf("A", "scripts.SceneProbe"));
    manager->add(waiting);
    manager->initScripts();
    // W has a script by now as well, but its init is held back because it is disabled.
    EXPECT_EQ(log(), (Lines{"init A"}));
    ASSERT_NE(waiting->script, nullptr);
    EXPECT_FALSE(waiting->script->scriptInit);
    EXPECT_FALSE(manager->isBehaviorEnabled("W"));

    // The first enable runs the init and sets scriptInit; the second finds it done, so only one
    // "init W" is logged.
    manager->enableBehavior("W");
    manager->disableBehavior("W");
    manager->enableBehavior("W");
    EXPECT_EQ(log(), (Lines{"init A", "init W"}));
    EXPECT_TRUE(waiting->script->scriptInit);
    EXPECT_TRUE(manager->isBehaviorEnabled("W"));

    // A failing init is reported in two lines, leaves the behaviour enabled and runs again next time.
    auto failing = behaviorOf("F", "scripts.SceneProbe", false);
    manager->add(failing);
    // F joins after initScripts() has run, so its script is made by hand. The true leaves the init
    // for enableBehavior() to run.
    failing->initScript(true);
    SceneProbe::failInit = true;
    manager->enableBehavior("F");
    EXPECT_TRUE(traces.contains("Error in when created for behavior: F"));
    EXPECT_TRUE(traces.contains("boom"));
    EXPECT_TRUE(manager->isBehaviorEnabled("F"));
    EXPECT_FALSE(failing->script->scriptInit);
    SceneProbe::failInit = false;
    manager->enableBehavior("F");
    EXPECT_TRUE(failing->script->scriptInit);
    EXPECT_FALSE(manager->hasBehavior("nobody"));
    // Enabling an unknown name has to do nothing; an exception here would fail the test.
    manager->enableBehavior("nobody");
}

TEST_F(ManagerTest, AShoutKeepsItsBehaviourAliveWhenTheOwnerEnds) {
    // A's handler destroys the manager, as an actor's death does: the shout stops, nothing dangles.
    auto a = behaviorOf("A", "scripts.SceneProbe");
    build({a, behaviorOf("B", "scripts.SceneProbe")});
    auto& script = scriptOf(*a);
    // The listener captures the fixture and not a. Holding a would keep the behaviour alive and
    // defeat the purpose of the test.
    script.addPropertyChangeListener("_energy", "", runtime::Dynamic::newFunction([this](runtime::Args) {
                                         manager->destroy();
                                         return runtime::Dynamic();
                                     }));
    a.reset();
    // The write sets off the listener, so the manager is destroyed while its own setAttribute() is
    // still at work on A. The shout after it finds no behaviour left and answers null.
    manager->setAttribute("A", "_energy", 1);
    EXPECT_EQ(manager->call("_customEvent_hit", Dynamic::newArray()), nullptr);
}

TEST_F(ManagerTest, AShoutOutlivesTheEndOfItsOwnerAndNewScripts) {
    // A's handler gives A a new script, as reusing a pooled actor does, then ends the owner; the old
    // script finishes its call and the shout stops there.
    auto a = behaviorOf("A", "scripts.SceneProbe");
    build({a, behaviorOf("B", "scripts.SceneProbe")});
    // A weak pointer lets the test watch the first script without prolonging its life.
    std::weak_ptr<com::vantrel::behavior::Script> old = a->script;
    scriptOf(*a).onHit = [this, a] {
        // Replaces the script whose handler is running. The true skips the new script's init, so
        // no init line joins the log. The handler holds a and sits in the old script, so that hold
        // on A ends together with the old script.
        a->initScript(true);
        manager->destroy();
    };
    a.reset();
    EXPECT_EQ(manager->call("_customEvent_hit", Dynamic::newArray()), "A");
    EXPECT_EQ(log(), (Lines{"hit A"}));
    // The shout kept the old script only for the length of the call: its answer came back, B was
    // not hit, and nothing holds the script afterwards.
    EXPECT_TRUE(old.expired());
}

TEST_F(ManagerTest, ToInternalNameUsesTheClassMap) {
    auto actor = std::make_shared<com::vantrel::models::Actor>();
    auto own = behaviorOf("Movement", "scripts.ActorProbe", true, actor);
    // This test uses the actor's own manager and not the fixture's, so it destroys that one itself
    // at the end.
    actor->behaviors->add(own);
    actor->behaviors->initScripts();
    const auto& script = *own->script;
    // Actor and energy are translated to field names. A name without a mapping comes back
    // unchanged, which covers both the field name _energy and unknown.
    const struct {
        const char* name;
        const char* internal;
    } cases[] = {{"Actor", "actor"}, {"_energy", "_energy"}, {"energy", "_energy"}, {"unknown", "unknown"}};
    for (const auto& c : cases) {
        EXPECT_EQ(script.toInternalName(c.name), c.internal) << c.name;
    }

    // disableThisBehavior from an actor behaviour disables it in its actor's manager.
    EXPECT_EQ(actor->behaviors->call("_customEvent_count", Dynamic::newArray()), 1);
    own->script->disableThisBehavior();
    EXPECT_FALSE(actor->behaviors->isBehaviorEnabled("Movement"));
    // The same shout answered 1 before the disabling, so null shows that the script is no longer
    // called.
    EXPECT_EQ(actor->behaviors->call("_customEvent_count", Dynamic::newArray()), nullptr);
    actor->behaviors->destroy();
}
