/*
 * Checks how behaviours are made from game data and how their scripts can be reached afterwards.
 * The first test goes the whole way, from definitions and an actor type in gameFiles through
 * start() and Engine::initBehaviors to the fields of the probe scripts. Several others take a
 * shortcut through made(), which builds one Behavior from a few attributes and initialises it.
 * Results are read from the script fields, from the captured traces and from the probes' log,
 * which is shared between tests and therefore cleared by the fixture. The last tests cover
 * scene-wide access, groups, pausing and lookup by name.
 */
#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Attribute.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/BehaviorInstance.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/graphics/Handle.h"
#include "com/vantrel/io/AttributeValues.h"
#include "com/vantrel/io/jom/Typedefs.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "com/vantrel/models/actor/Group.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "jom/io/JomDynamicList.h"
#include "jom/io/JomReader.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/PhWorld.h"
#include "runtime/Bytes.h"
#include "vantrel/EngineTestSupport.h"
#include "vantrel/behavior/BehaviorTestSupport.h"
#include "vantrel/io/DataTestSupport.h"

#include <gtest/gtest.h>

using namespace behaviortest;
using namespace com::vantrel;
using behavior::Behavior;
using behavior::BehaviorInstance;
using behavior::BehaviorManager;
using datatest::array;
using datatest::map;
using runtime::Dynamic;
using Lines = std::vector<std::string>;

namespace {

// The name serves as the full name too, and the default is null, so a value that a test finds in a
// script comes from the instance data or from the attribute's type.
Dynamic attributeDef(int id, const char* name, const char* type, bool hidden = false) {
    return map({{"id", id},
                {"name", name},
                {"fullname", name},
                {"type", type},
                {"defaultValue", nullptr},
                {"hidden", hidden}});
}

// Each definition carries the same four attributes, so instance data can refer to them by ID: 0
// energy, 1 list, 2 word, 3 map. Only word is hidden by its own flag; event marks the whole
// definition as an attached event, which hides the others as well.
Dynamic definition(int id, const char* name, const char* classname, const char* type, bool event = false) {
    return map(
        {{"id", id},
         {"name", name},
         {"classname", classname},
         {"type", type},
         {"attachedEvent", event},
         {"attributes", array({attributeDef(0, "energy", "int"), attributeDef(1, "list", "list"),
                               attributeDef(2, "word", "text", true), attributeDef(3, "map", "map")})}});
}

// Ties an instance to its definition by ID: snippet(2, ...) on an actor type uses definition(2,
// ...). The properties are an array of value() maps, whose IDs refer to the attributes of that
// definition.
Dynamic snippet(int id, Dynamic properties) {
    return map({{"id", id}, {"enabled", true}, {"properties", properties}});
}

Dynamic value(int id, const char* type, Dynamic stored) {
    return map({{"id", id}, {"type", type}, {"value", stored}});
}

class BehaviorDataTest : public test::EngineTest {
public:
    // The log is cleared last, so a test that compares the whole log starts from an empty one
    // whatever the setup wrote.
    void SetUp() override {
        test::EngineTest::SetUp();
        registerProbes();
        log().clear();
    }
    // The behaviours are destroyed while the engine they were built with is still up, so the base
    // TearDown comes last. Each actor put in actors must have a manager, as the loop calls into
    // it. failInit is static and outlives a test: left true, it would make the inits of later
    // ActorProbe scripts fail.
    void TearDown() override {
        for (const auto& actor : actors) {
            actor->behaviors->destroy();
        }
        actors.clear();
        log().clear();
        ActorProbe::failInit = false;
        test::EngineTest::TearDown();
    }

    // Enters the actor for TearDown, which destroys its behaviours. The vector also keeps the
    // actor alive: a Behavior refers to its parent weakly, so it would lose an owner that nobody
    // else holds.
    std::shared_ptr<models::Actor> newActor() {
        actors.push_back(std::make_shared<models::Actor>());
        return actors.back();
    }

    // A behaviour of the owner with the attributes, made and initialised (`disableInit` as given).
    std::shared_ptr<Behavior> made(const std::string& classname, std::initializer_list<Dynamic> attributes,
                                   const std::shared_ptr<models::Actor>& owner = nullptr,
                                   bool disableInit = false, const std::string& type = "") {
        // The table is keyed by the attribute's ID as text, so attribute(2, "energy", ...) is
        // stored under "2". IDs within one call must differ, or the later attribute takes the
        // place of the earlier.
        auto table = std::make_shared<runtime::Map>();
        for (const Dynamic& a : attributes) {
            table->set(std::to_string(a.objectAs<behavior::Attribute>()->ID), a);
        }
        // Without an explicit type the class name decides: scripts.ActorProbe gives "actor", and
        // any other name, such as the unknown scripts.Y, gives "scene". The owner plays no part in
        // this, which lets a test put an actor behaviour on the scene simply by passing no owner.
        const std::string kind = !type.empty() ? type : classname == "scripts.ActorProbe" ? "actor" : "scene";
        auto b =
            std::make_shared<Behavior>(owner, engine, 1, "B", classname, true, false, table, kind, false);
        // Makes the script and writes its attributes. With disableInit true the script's own init
        // is left out and scriptInit stays false.
        b->initScript(disableInit);
        return b;
    }

    std::vector<std::shared_ptr<models::Actor>> actors;
};

} // namespace

TEST_F(BehaviorDataTest, BehavioursFromDataInDataOrder) {
    gameFiles->behaviors(
        datatest::listOf("JomSnippetDef", array({definition(1, "Mover", "scripts.ActorProbe", "actor"),
                                                 definition(2, "Shooter", "scripts.ActorProbe", "actor"),
                                                 definition(3, "Sheet", "scripts.ActorProbe", "actor", true),
                                                 definition(4, "Score", "scripts.SceneProbe", "scene"),
                                                 definition(5, "Waves", "scripts.SceneProbe", "scene")})));
    // The actor type lists its snippets as 2, 1, 3 while the definitions stand as 1, 2, 3, so the
    // init order checked below has to come from the instance list. Snippet 2 also carries a value
    // for the hidden word and one for ID 9, which no definition has.
    gameFiles->resources(array({datatest::record(
        "JomActorType", {{"id", 7},
                         {"eventSnippetID", -1},
                         {"snippets", array({snippet(2, array({value(0, "int", 4), value(2, "text", "hidden"),
                                                               value(9, "int", 1)})),
                                             snippet(1, array({value(1, "list", array({1, "two"}))})),
                                             snippet(3, array({value(0, "int", 5)}))})}})}));
    start();
    auto type = std::dynamic_pointer_cast<models::actor::ActorType>(Data::get()->resources.get(7));
    ASSERT_NE(type, nullptr);

    // The scene's: one disabled instance, one unknown ID.
    auto sceneValues = std::make_shared<runtime::Map>();
    // Of the four entries only 5 gives a behaviour. Entry 4 is disabled and is not even added to
    // the manager, 99 matches no definition and is traced, and x holds text instead of an instance
    // and is passed over.
    sceneValues->set("5", std::make_shared<BehaviorInstance>(5, nullptr));
    auto disabled = std::make_shared<BehaviorInstance>(4, nullptr);
    disabled->enabled = false;
    sceneValues->set("4", disabled);
    sceneValues->set("99", std::make_shared<BehaviorInstance>(99, nullptr));
    sceneValues->set("x", Dynamic("not an instance"));
    BehaviorManager scene;
    // The last argument decides when the scripts are initialised. True runs the inits within this
    // call, so Waves is logged at once; false, used for the actor below, leaves them to a later
    // initScripts(), so the log does not grow until then.
    Engine::initBehaviors(scene, sceneValues, nullptr, engine, true);

    auto actor = newActor();
    actor->behaviors = std::make_shared<BehaviorManager>();
    Engine::initBehaviors(*actor->behaviors, type->behaviorValues, actor, engine, false);
    EXPECT_EQ(log(), (Lines{"init Waves"}));
    actor->behaviors->initScripts();

    EXPECT_EQ(log(), (Lines{"init Waves", "init Shooter", "init Mover", "init Sheet"}));
    EXPECT_TRUE(traces->contains("Non-Existent Behavior ID (Init): 99"));
    EXPECT_FALSE(scene.hasBehavior("Score"));
    ASSERT_EQ(scene.getBehaviors().size(), 1u);
    EXPECT_EQ(scene.getBehaviors()[0]->parent.lock(), nullptr);
    EXPECT_FALSE(scene.getBehaviors()[0]->drawable);

    const auto& made = actor->behaviors->getBehaviors();
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0]->parent.lock(), actor);
    auto& shooter = scriptOf<ActorProbe>(*made[0]);
    EXPECT_EQ(shooter.actor, actor);
    // The value 4 stored for ID 0 arrives in _energy: the attribute is called energy in the data,
    // and the field of the probe carries an underscore.
    EXPECT_EQ(shooter._energy, 4);
    // Hidden: never written; an attribute the definition lacks is ignored.
    EXPECT_EQ(shooter._word, nullptr);
    EXPECT_EQ(shooter._list, nullptr);
    auto& mover = scriptOf<ActorProbe>(*made[1]);
    EXPECT_EQ(mover._list.toString(), "[1,two]");
    // Snippet 1 has no value for energy and the default is null, so the field ends at 0.
    EXPECT_EQ(mover._energy, 0);
    // An event sheet: every attribute hidden, its lists and maps made empty but never written.
    auto& sheet = scriptOf<ActorProbe>(*made[2]);
    EXPECT_TRUE(made[2]->isEvent);
    // The snippet does store 5 for energy, but the attribute is hidden here, so the field stays at
    // 0.
    EXPECT_EQ(sheet._energy, 0);
    EXPECT_EQ(sheet._list, nullptr);
    // The empty containers are found in the behaviour's attribute table, keyed by ID as text, and
    // not in the script, whose _list is still null.
    EXPECT_EQ(made[2]->attributes->get("1").objectAs<behavior::Attribute>()->value.length(), 0);
    EXPECT_TRUE(made[2]->attributes->get("3").objectAs<behavior::Attribute>()->value.isMap());
    for (const auto& b : made) {
        EXPECT_TRUE(b->script->scriptInit) << b->name;
    }
    // The scene's manager is a local that the loop in TearDown does not know, so it is destroyed
    // here.
    scene.destroy();
}

TEST_F(BehaviorDataTest, AttributeValuesByType) {
    gameFiles->resources(array({datatest::record("JomActorType", {{"id", 7}, {"eventSnippetID", -1}})}));
    start();
    auto type = Data::get()->resources.get(7);
    ASSERT_NE(type, nullptr);
    auto owner = newActor();
    auto zero = newActor();
    // An empty actor value looks for the actor with ID 0, so one is entered here for the target
    // attribute to find. It is removed further down to get the other outcome.
    engine->allActors.set(0, zero);
    auto stored = Dynamic::newArray({1, "a"});

    // Resource 7 is an actor type, so the actortype attribute finds it while the font attribute
    // with the same ID gets null. The sound ID -1 gives null as well. The group is stored as the
    // text "1" and still resolves to group 1.
    auto first = made("scripts.ActorProbe",
                      {attribute(1, "type", "actortype", 7), attribute(2, "font", "font", 7),
                       attribute(3, "sound", "sound", -1), attribute(4, "list", "list", stored),
                       attribute(5, "map", "map", ""), attribute(6, "target", "actor", nullptr),
                       attribute(7, "energy", "number", 2.5), attribute(8, "group", "actorgroup", "1")},
                      owner);
    auto& script = scriptOf<ActorProbe>(*first);
    EXPECT_EQ(script._type.objectAs<runtime::Object>(), type);
    EXPECT_EQ(script._font, nullptr);
    EXPECT_EQ(script._sound, nullptr);
    // Comparing the array pointers tests identity and comparing the text tests contents: the
    // script holds a copy, so adding to its list leaves the stored one as it was.
    EXPECT_NE(script._list.ifArray(), stored.ifArray());
    EXPECT_EQ(script._list.toString(), "[1,a]");
    EXPECT_EQ(script._map.length(), 0);
    EXPECT_EQ(script._target, zero);
    EXPECT_EQ(script._energy, 2.5);
    EXPECT_EQ(script._group, Dynamic(engine->getGroup(1)));

    // Two scripts made from one stored list, or from an empty one, get lists of their own.
    auto sharedList = attribute(4, "list", "list", stored);
    auto emptyList = attribute(5, "map", "list", nullptr);
    auto second = made("scripts.ActorProbe", {sharedList, emptyList}, owner);
    auto third = made("scripts.ActorProbe", {sharedList, emptyList}, owner);
    auto& two = scriptOf<ActorProbe>(*second);
    auto& three = scriptOf<ActorProbe>(*third);
    EXPECT_NE(two._list.ifArray(), three._list.ifArray());
    EXPECT_EQ(two._list.toString(), three._list.toString());
    // The declared type picks the container, not the name: _map receives a list here because its
    // attribute is of type list.
    ASSERT_TRUE(two._map.isArray());
    EXPECT_NE(two._map.ifArray(), three._map.ifArray());

    // "thisactor" is the owner; without any actor of ID 0 an empty actor value is none.
    engine->allActors.remove(0);
    auto fourth = made("scripts.ActorProbe", {attribute(6, "target", "actor", "thisactor")}, owner);
    EXPECT_EQ(scriptOf<ActorProbe>(*fourth)._target, owner);
    auto fifth = made("scripts.ActorProbe", {attribute(6, "target", "actor", nullptr)}, owner);
    EXPECT_EQ(scriptOf<ActorProbe>(*fifth)._target, nullptr);

    // An attribute named "actor" on an actor behaviour is never written, whatever the map says.
    log().clear();
    made("scripts.ActorProbe", {attribute(1, "actor", "actor", 5), attribute(2, "Actor", "text", "x")},
         owner);
    // The class map turns the name Actor into the field name actor, which is refused with a trace
    // that quotes both names. The attribute already named actor is skipped without a trace.
    EXPECT_TRUE(traces->contains("Could not init attribute: Actor - Invalid field:actor"));
    EXPECT_FALSE(traces->contains("Could not init attribute: actor - Invalid field:actor"));
}

TEST_F(BehaviorDataTest, ASceneAttributeGivesTheGamesSceneEntry) {
    start();
    auto& scenes = models::GameModel::get()->scenes;
    // The scenes belong to the shared GameModel and outlive this test, so they are copied here and
    // put back at the end. The checks in between are EXPECTs, which do not leave the function on
    // failure, so the restoring line is still reached.
    const auto kept = scenes;
    const auto shop = std::make_shared<models::Scene>(4, "Shop");
    const auto first = std::make_shared<models::Scene>(0, "First");
    scenes[4] = shop;
    scenes[0] = first;
    // A scene value comes wrapped in a Handle. Anything else reads as null here, so a wrong kind
    // of value fails the comparison instead of being dereferenced.
    const auto sceneOf = [](const Dynamic& value) {
        const auto handle = value.objectAs<graphics::Handle<models::Scene>>();
        return handle ? handle->object : nullptr;
    };
    const auto real = [](Dynamic value) {
        behavior::Attribute attribute(1, "next", "Next", {}, "scene", {}, false);
        attribute.value = std::move(value);
        return attribute.getRealValue();
    };
    EXPECT_EQ(sceneOf(real(4)), shop);
    EXPECT_EQ(sceneOf(real("4")), shop);
    // A null value counts as scene ID 0, just as an empty actor value looks for actor 0. An ID
    // without an entry, such as 99, gives null and does not fall back to scene 0.
    EXPECT_EQ(sceneOf(real(nullptr)), first);
    EXPECT_TRUE(real(99).isNull());

    // Converted once: the same value comes back.
    behavior::Attribute attribute(1, "next", "Next", {}, "scene", {}, false);
    attribute.value = 4;
    const Dynamic once = attribute.getRealValue();
    EXPECT_EQ(attribute.getRealValue().objectPtr(), once.objectPtr());
    scenes = kept;
}

TEST_F(BehaviorDataTest, ASelfContainingStoredListIsRefused) {
    start();
    // Reading the self-containing list gets through. The refusal comes later, while the script's
    // attributes are written: each script gets a copy of its stored list, and copying a cycle
    // without a depth limit would never end.
    auto cycle = runtime::Bytes::fromFile(VANTREL_FIXTURES "/jom/cycle.jom");
    ASSERT_NE(cycle, nullptr);
    auto reader = std::make_shared<jom::io::JomReader>(io::jom::Typedefs::get(), false, true);
    reader->readData(cycle);
    auto stored = io::AttributeValues::readList(reader->getRoot().objectAs<jom::io::JomDynamicList>().get());
    auto b =
        made("scripts.SceneProbe", {attribute(1, "list", "list", stored), attribute(2, "energy", "int", 3)});
    auto& script = scriptOf(*b);
    EXPECT_EQ(script._list, nullptr);
    // Only the refused attribute is lost; energy is still written.
    EXPECT_EQ(script._energy, 3);
    bool refused = false;
    for (const auto& line : traces->lines()) {
        // rfind with position 0 can match only at the start of the line, so this is a prefix test.
        // The limit that follows in the message is left open, and changing it does not break the
        // test.
        refused |= line.rfind("Could not init attribute: list - jom: values nested deeper than", 0) == 0;
    }
    EXPECT_TRUE(refused);
}

TEST_F(BehaviorDataTest, FailuresAreTracedAndTheRestGoesOn) {
    start();
    auto owner = newActor();
    // Each row makes one behaviour, gives the trace it must leave, and says whether it ends with a
    // placeholder script and whether its init completed. make takes the fixture as an argument, so
    // the lambdas can call made() without capturing this.
    const struct {
        const char* name;
        std::function<std::shared_ptr<Behavior>(BehaviorDataTest&)> make;
        std::string trace;
        bool placeholder;
        bool initialised;
    } cases[] = {
        {"a field the class lacks",
         [](BehaviorDataTest& t) {
             return t.made("scripts.SceneProbe",
                           {attribute(1, "nope", "int", 1), attribute(2, "energy", "int", 3)});
         },
         "Could not init attribute: nope - Invalid field:nope", false, true},
        {"an unknown class",
         [](BehaviorDataTest& t) { return t.made("scripts.Y", {attribute(2, "energy", "int", 3)}); },
         "Could not init Behavior: B with scripts.Y", true, false},
        {"an actor behaviour on the scene",
         [](BehaviorDataTest& t) { return t.made("scripts.ActorProbe", {}); },
         "Actor behavior B failed to init because parent is scene.  Open and save the scene to resolve this "
         "error.",
         true, false},
        {"a scene behaviour on an actor",
         [owner](BehaviorDataTest& t) { return t.made("scripts.SceneProbe", {}, owner); },
         "Scene behavior B failed to init because parent is actor.  Open and save the actor to resolve this "
         "error.",
         true, false},
        {"a text error in the when-created code",
         [owner](BehaviorDataTest& t) {
             // The flag is raised only around made(), which runs the init, and lowered before any
             // check, so no other row is affected. The attributes are written before the init
             // runs, so energy is 3 although scriptInit stays false.
             ActorProbe::failInit = true;
             auto b = t.made("scripts.ActorProbe", {attribute(2, "energy", "int", 3)}, owner);
             ActorProbe::failInit = false;
             return b;
         },
         "Error in when created for behavior: B\nboom", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a message left by an earlier row could satisfy the check of a later one.
        traces->clear();
        auto b = c.make(*this);
        EXPECT_TRUE(traces->contains(c.trace));
        // Even a behaviour whose class cannot be used holds a script object, so messages sent
        // through its manager have somewhere to arrive.
        ASSERT_NE(b->script, nullptr);
        EXPECT_EQ(b->script->scriptInit, c.initialised);
        if (c.placeholder) {
            // Answers every message with nothing and reads as nothing.
            EXPECT_EQ(b->script->wrapper.lock(), nullptr);
            BehaviorManager manager;
            manager.add(b);
            EXPECT_EQ(manager.call2("B", "_customEvent_count", Dynamic::newArray()), nullptr);
            EXPECT_EQ(manager.getAttribute("B", "_energy"), nullptr);
            manager.destroy();
        } else {
            // Both rows without a placeholder expect 3: an invalid field costs only that one
            // attribute, and a failing init comes after the values are written.
            EXPECT_EQ(b->script->getFieldByName("_energy"), 3);
        }
    }
}

TEST_F(BehaviorDataTest, DisabledInitLeavesValuesWritten) {
    start();
    log().clear();
    // The owner is null and disableInit is true: the fields are filled, but the probe's init,
    // which would log a line, does not run.
    auto b = made("scripts.SceneProbe", {attribute(2, "energy", "int", 3)}, nullptr, true);
    EXPECT_EQ(scriptOf(*b)._energy, 3);
    EXPECT_FALSE(b->script->scriptInit);
    EXPECT_TRUE(log().empty());
}

TEST_F(BehaviorDataTest, SceneBehavioursAndGameAttributes) {
    start();
    auto score = std::make_shared<Behavior>(nullptr, engine, 1, "Score", "scripts.SceneProbe", true, false,
                                            nullptr, "scene", false);
    // The scene functions of Script are static and are given no manager, so they go through the
    // one held by the engine. It must be in place, with its scripts made, before the first of them
    // is called.
    engine->behaviors = std::make_shared<BehaviorManager>();
    engine->behaviors->add(score);
    engine->behaviors->initScripts();
    EXPECT_TRUE(behavior::Script::sceneHasBehavior("Score"));
    // The probe's count answers its argument plus one: 2 gives 3, and the shout below, sent
    // without arguments, gives 1.
    EXPECT_EQ(behavior::Script::sayToScene("Score", "_customEvent_count", Dynamic::newArray({2})), 3);
    EXPECT_EQ(behavior::Script::shoutToScene("_customEvent_count"), 1);
    // The value is written under the field name _energy and read back under the attribute name
    // energy, which reading accepts as well.
    behavior::Script::setValueForScene("Score", "_energy", 9);
    EXPECT_EQ(behavior::Script::getValueForScene("Score", "energy"), 9);
    score->script->disableThisBehavior();
    EXPECT_FALSE(behavior::Script::isBehaviorEnabledForScene("Score"));
    EXPECT_EQ(behavior::Script::shoutToScene("_customEvent_count"), nullptr);
    behavior::Script::enableBehaviorForScene("Score");
    EXPECT_TRUE(behavior::Script::isBehaviorEnabledForScene("Score"));
    engine->behaviors->destroy();

    const Dynamic list = Dynamic::newArray({1});
    behavior::Script::setGameAttribute("lives", list);
    // A game attribute is stored without copying: the same array comes back, so a change made
    // through one holder is seen by the other. List attributes of a behaviour differ, as each
    // script gets its own copy.
    EXPECT_EQ(behavior::Script::getGameAttribute("lives").ifArray(), list.ifArray());
    EXPECT_EQ(behavior::Script::getGameAttribute("never set"), nullptr);
    behavior::Script::setSavable("lives", false);
    EXPECT_EQ(engine->savableAttributes->get("lives"), false);
    behavior::Script::setSavable("lives", true);
    EXPECT_EQ(engine->savableAttributes->get("lives"), true);
}

TEST_F(BehaviorDataTest, InternalGetGroupOfAShape) {
    start();
    ASSERT_NE(engine->world, nullptr);
    auto actor = newActor();
    actor->groupID = 1;
    physics::dynamics::PhBody* body = engine->world->createBody(physics::dynamics::PhBodyDef());
    // The body gets a raw pointer and does not own the actor. The actors vector keeps the actor
    // alive until TearDown, and the body is destroyed at the end of this test, before that.
    body->setUserData(actor.get());
    const auto box = models::Actor::createBox(10, 10);
    physics::dynamics::PhFixtureDef def;
    def.shape = box.get();
    physics::dynamics::PhFixture* fixture = body->createFixture(def);

    // -1000: the group of the body's actor.
    fixture->groupID = -1000;
    EXPECT_EQ(behavior::Script::internalGetGroup(actor, fixture, nullptr), engine->getGroup(1));
    // A group number set on the fixture itself wins over the actor's: 0 gives group 0 although the
    // actor is in group 1.
    fixture->groupID = 0;
    EXPECT_EQ(behavior::Script::internalGetGroup(actor, fixture, nullptr), engine->getGroup(0));
    // Without a fixture there is no body to ask, so the actor passed in supplies group 1 and a
    // warning is traced.
    EXPECT_EQ(behavior::Script::internalGetGroup(actor, nullptr, nullptr), engine->getGroup(1));
    EXPECT_TRUE(traces->contains("internalGetGroup - Warning - null shape passed in"));
    engine->world->destroyBody(body);
}

namespace {

// The actor's side of its behaviours: enabling them all only sets the flags, enabling one by name runs its
// waiting init, and pausing the actor pauses its scripts' attribute tweens.
TEST_F(BehaviorDataTest, AnActorEnablesAndPausesItsBehaviours) {
    start();
    auto type = std::make_shared<models::actor::ActorType>(6, 0, "Fish", 3, -1, nullptr, nullptr, 0, true,
                                                           true, false);
    auto actor = models::Actor::create(engine, 40, 3, 0.0, 0.0, -1, 16.0, 16.0, nullptr, nullptr, type);
    // This actor does not come from newActor(), so it is entered by hand for TearDown to destroy
    // its behaviours.
    actors.push_back(actor);
    // The false after the class name makes the behaviour start disabled, so initScripts() gives it
    // a script but holds its init back.
    auto waiting = std::make_shared<Behavior>(actor, engine, 1, "W", "scripts.ActorProbe", false, false,
                                              std::make_shared<runtime::Map>(), "actor", false);
    actor->addBehavior(waiting);
    actor->initScripts();
    ASSERT_NE(waiting->script, nullptr);
    EXPECT_FALSE(waiting->script->scriptInit);

    actor->enableAllBehaviors();
    EXPECT_TRUE(actor->isBehaviorEnabled("W"));
    EXPECT_FALSE(waiting->script->scriptInit) << "no waiting init runs";
    // The flag is already set by enableAllBehaviors(), so it is cleared first; enabling by name
    // then goes from off to on and runs the init.
    actor->disableBehavior("W");
    actor->enableBehavior("W");
    EXPECT_TRUE(waiting->script->scriptInit);

    // The script keeps its tweens under the field name, so at("_energy") finds this one. tween is
    // a reference into that table and is valid only while the entry stays there.
    waiting->script->tweenNumber("_energy", 10, 1);
    const auto& tween = waiting->script->attributeTweens.at("_energy");
    actor->pause();
    EXPECT_TRUE(tween->paused());
    actor->unpause();
    EXPECT_FALSE(tween->paused());
}

} // namespace

// Works on the manager alone. There is no engine, and since initScripts() is not called, the class
// name "none" never has to resolve to a script.
TEST(BehaviorManagerNames, ALaterBehaviourOfTheSameNameTakesTheName) {
    BehaviorManager manager;
    const auto make = [](const char* name, int id) {
        return std::make_shared<Behavior>(nullptr, nullptr, id, name, "none", true, false, nullptr, "actor",
                                          false);
    };
    const auto first = make("Mover", 1);
    const auto other = make("Shooter", 2);
    const auto second = make("Mover", 3);
    manager.add(first);
    manager.add(other);
    EXPECT_EQ(manager.find("Mover"), first.get());
    // The name now leads to the new behaviour, but the first one stays in the list, which is why
    // the size is 3. Disabling Mover therefore switches off second and leaves first enabled.
    manager.add(second);
    EXPECT_EQ(manager.find("Mover"), second.get());
    EXPECT_EQ(manager.find("Shooter"), other.get());
    // Names match only as a whole: neither Move, the start of a stored name, nor Movers, a longer
    // one, finds anything.
    EXPECT_EQ(manager.find("Move"), nullptr);
    EXPECT_EQ(manager.find("Movers"), nullptr);
    EXPECT_EQ(manager.getBehaviors().size(), 3u);
    manager.disableBehavior("Mover");
    EXPECT_FALSE(second->enabled);
    EXPECT_TRUE(first->enabled);
    EXPECT_FALSE(manager.isBehaviorEnabled("Mover"));
    manager.destroy();
    EXPECT_FALSE(manager.hasBehavior("Shooter"));
}
