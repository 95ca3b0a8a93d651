// The actor's behaviour access, actor values, listener bookkeeping and death.
#include "ActorTestSupport.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "com/vantrel/models/actor/Group.h"
#include "runtime/Map.h"

#include <gtest/gtest.h>
#include <utility>

using namespace test;
using runtime::Dynamic;

namespace {

// Adds an actor with a type and a group to the base fixture. The type and group are kept as
// members because the death test uses them as keys into the engine's listener map, and the log is
// shared by the recorders so that one vector shows the order of calls.
class ActorBehaviorsTest : public ActorTest {
protected:
    // The group is entered in the engine under 3, the same number the actor is created with. A
    // second call in one test replaces both members and the engine's entry, so they then belong to
    // the newer actor.
    std::shared_ptr<Actor> typed() {
        type = std::make_shared<com::vantrel::models::actor::ActorType>(5, -1, "Ship", 3, -1, nullptr,
                                                                        nullptr, 0, true, true, false);
        group = std::make_shared<com::vantrel::models::actor::Group>(3, "Actors");
        engine->groups[3] = group;
        auto actor = Actor::create(engine, nextID++, 3, 0.0, 0.0, -1, 32.0, 32.0, nullptr, nullptr, type);
        made.push_back(actor);
        return actor;
    }
    Dynamic listOf(std::initializer_list<Dynamic> functions) { return Dynamic::newArray(functions); }
    // Copies the elements out for comparison. The argument must hold an array, as the result of
    // ifArray is dereferenced directly.
    static std::vector<Dynamic> items(const Dynamic& list) { return *list.ifArray(); }

    std::shared_ptr<com::vantrel::models::actor::ActorType> type;
    std::shared_ptr<com::vantrel::models::actor::Group> group;
    std::vector<std::string> log;
};

TEST_F(ActorBehaviorsTest, DieTellsTheOwnKilledListenersThenTheTypesThenTheGroups) {
    auto actor = typed();
    const auto [typeList, groupList] =
        std::pair{listOf({recorder(log, "type")}), listOf({recorder(log, "group")})};
    (*engine->whenTypeGroupDiesListeners)[type] = typeList;
    (*engine->whenTypeGroupDiesListeners)[group] = groupList;
    actor->whenKilledListeners.push(recorder(log, "own"));
    EXPECT_TRUE(actor->isAlive());
    actor->die();
    const std::string id = std::to_string(actor->ID);
    // Comparing the whole log checks the order and also that no listener ran twice. The type and
    // group entries carry the actor's ID after a colon, while the actor's own listener logs its
    // bare name.
    EXPECT_EQ(log, (std::vector<std::string>{"own", "type:" + id, "group:" + id}));
    EXPECT_TRUE(actor->isDying());
    EXPECT_FALSE(actor->isAlive());
}

// Removal during the walk must neither skip a listener nor call a removed one. When "a" erases
// itself, "b" slides to index 0 and still has to run, so a plain step to index 1 would miss it.
// When "a" erases index 2, "c" is gone before its turn and the log ends at "b".
TEST_F(ActorBehaviorsTest, KilledListenersThatEditTheListDuringDeath) {
    struct Case {
        const char* name;
        // What the first listener removes: itself (index 0) or the third (index 2).
        std::size_t removes;
        std::vector<std::string> calls;
    };
    for (const Case& each : {Case{"itself", 0, {"a", "b", "c"}}, Case{"a later one", 2, {"a", "b"}}}) {
        SCOPED_TRACE(each.name);
        log.clear();
        auto actor = typed();
        // This must be a reference, because the first listener edits the actor's own list through
        // it while die is walking that list.
        Dynamic& list = actor->whenKilledListeners;
        list.push(recorder(log, "a", [&list, &each](runtime::Args) {
            runtime::Array& fns = *list.ifArray();
            fns.erase(fns.begin() + static_cast<std::ptrdiff_t>(each.removes));
        }));
        list.push(recorder(log, "b"));
        list.push(recorder(log, "c"));
        actor->die();
        EXPECT_EQ(log, each.calls);
    }
}

TEST_F(ActorBehaviorsTest, DeathTakesOnlyTheActorsOwnCallbacksOutOfOtherListsEverywhere) {
    auto dying = typed();
    auto other = typed();
    const Dynamic mine = recorder(log, "mine");
    const Dynamic theirs = recorder(log, "theirs");
    // As the scripting interface adds them: into the list, then noted with the behaviour's own actor.
    for (Dynamic* list :
         {&other->whenUpdatedListeners, &other->collisionListeners, &engine->whenDrawingListeners}) {
        list->push(mine);
        // Registering only notes which list holds the callback; the push before it is what adds
        // the callback. Death relies on these notes to find lists that belong to other actors or
        // to the engine.
        dying->registerListener(*list, mine);
        list->push(theirs);
        other->registerListener(*list, theirs);
    }
    dying->die();
    for (const Dynamic* list :
         {&other->whenUpdatedListeners, &other->collisionListeners, &engine->whenDrawingListeners}) {
        EXPECT_EQ(items(*list), (std::vector<Dynamic>{theirs}));
    }
    EXPECT_TRUE(dying->allListenerReferences.empty());
}

TEST_F(ActorBehaviorsTest, ACallbackNotedTwiceIsRemovedTwiceAndTheNextNoteStartsAfresh) {
    auto actor = plain();
    const Dynamic f = recorder(log, "f");
    const Dynamic g = recorder(log, "g");
    Dynamic l1 = listOf({f, g, f});
    actor->registerListener(l1, f);
    actor->registerListener(l1, f);
    // Both notes name the same list, so they share one record, at index 0, that holds the callback
    // twice. Each note takes out one "f", which turns {f, g, f} into {g}.
    ASSERT_EQ(actor->allListenerReferences.size(), 1u);
    EXPECT_EQ(actor->allListeners[0].size(), 2u);
    actor->removeAllListeners();
    EXPECT_EQ(items(l1), (std::vector<Dynamic>{g}));

    Dynamic l2 = listOf({g});
    actor->registerListener(l2, g);
    // The index starts at 0 again after the removal. If the two old "f" entries were still stored
    // there, they would be attached to the new list.
    ASSERT_EQ(actor->allListenerReferences.size(), 1u);
    EXPECT_TRUE(actor->allListenerReferences[0] == l2);
    EXPECT_EQ(actor->allListeners[0], (std::vector<Dynamic>{g}));
    // Recycling and destruction forget the notes as well (their records stay, empty, for the next life).
    actor->resetListeners();
    for (const auto& recorded : actor->allListeners) {
        EXPECT_TRUE(recorded.second.empty());
    }
    EXPECT_TRUE(actor->allListenerReferences.empty());
    Dynamic l3 = listOf({f});
    actor->registerListener(l3, f);
    EXPECT_EQ(actor->allListeners[0], (std::vector<Dynamic>{f}));
}

TEST_F(ActorBehaviorsTest, ActorValuesTreatAStoredNullAsAbsent) {
    auto actor = plain();
    actor->setActorValue("hp", 3);
    EXPECT_TRUE(actor->hasActorValue("hp"));
    EXPECT_EQ(actor->getActorValue("hp"), Dynamic(3));
    // Storing null is how a value is cleared: the query then reports it as absent.
    actor->setActorValue("hp", Dynamic());
    EXPECT_FALSE(actor->hasActorValue("hp"));
    EXPECT_TRUE(actor->getActorValue("never").isNull());
    // With no registry a write is dropped quietly and reads act as if nothing had been stored.
    actor->registry = nullptr;
    actor->setActorValue("hp", 1);
    EXPECT_FALSE(actor->hasActorValue("hp"));
    EXPECT_TRUE(actor->getActorValue("hp").isNull());
}

TEST_F(ActorBehaviorsTest, AliveUntilDyingDeadOrRecycled) {
    struct Case {
        const char* name;
        // A pointer to member lets the table name the flag, and a fresh actor per case ensures
        // that one flag alone ends the alive state.
        bool Actor::*flag;
    };
    for (const Case& each :
         {Case{"dying", &Actor::dying}, Case{"dead", &Actor::dead}, Case{"recycled", &Actor::recycled}}) {
        SCOPED_TRACE(each.name);
        auto actor = plain();
        EXPECT_TRUE(actor->isAlive());
        (*actor).*each.flag = true;
        EXPECT_FALSE(actor->isAlive());
    }
}

TEST_F(ActorBehaviorsTest, WithoutAManagerTheBehaviourQueriesAnswerFalse) {
    auto actor = plain();
    const auto manager = std::exchange(actor->behaviors, nullptr);
    EXPECT_FALSE(actor->hasBehavior("Movement"));
    EXPECT_FALSE(actor->isBehaviorEnabled("Movement"));
    // These calls have no expectation of their own. The test passes if they return without using
    // the missing manager, even when the behaviour added is null.
    actor->enableBehavior("Movement");
    actor->disableBehavior("Movement");
    actor->enableAllBehaviors();
    actor->addBehavior(nullptr);
    actor->behaviors = manager;
}

TEST_F(ActorBehaviorsTest, TextFormWithAndWithoutAName) {
    auto actor = plain();
    actor->ID = 7;
    actor->setName("Ship");
    EXPECT_EQ(actor->toString(), "[Actor 7,Ship]");
    actor->setName("");
    EXPECT_EQ(actor->toString(), "Unknown Actor 7");
}

} // namespace
