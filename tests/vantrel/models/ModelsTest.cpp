/*
 * Covers the text forms of groups and physics modes, the child list a group keeps, and the route
 * by which scripts build a group: registerVantrelClasses fills a registry, which then creates the
 * object from a class name and an argument array.
 */
#include "com/vantrel/VantrelClasses.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/PhysicsMode.h"
#include "com/vantrel/models/actor/Group.h"
#include "runtime/Registry.h"

#include <gtest/gtest.h>

using namespace com::vantrel::models;

TEST(GroupTest, PrintsItsIdAndName) {
    EXPECT_EQ(actor::Group(-2, "Regions").toString(), "[Group -2,Regions]");
    EXPECT_EQ(actor::Group(3, "Actors").sID, "[Group 3,Actors]");
}

TEST(GroupTest, AddListsTwiceAndRemoveTakesEveryOccurrence) {
    actor::Group group(3, "Actors");
    auto a = std::make_shared<Actor>();
    auto b = std::make_shared<Actor>();
    group.addChild(a);
    group.addChild(b);
    group.addChild(a);
    ASSERT_EQ(group.list.size(), 3u);
    // Removal goes by the raw pointer and takes both entries of a, so three entries become one and
    // b is left.
    group.removeChild(a.get());
    ASSERT_EQ(group.list.size(), 1u);
    EXPECT_EQ(group.list[0], b);
    group.removeChild(a.get());
    EXPECT_EQ(group.list.size(), 1u);
}

TEST(PhysicsModeTest, NamesAndValues) {
    // Names are matched with their case: the lower-case name falls back to 0 while the upper-case
    // one gives 1. In the other direction 3 and -1 both print as NORMAL_PHYSICS, and fromInt hands
    // 7 back unchanged.
    EXPECT_EQ(PhysicsMode::fromString("simple_physics"), 0);
    EXPECT_EQ(PhysicsMode::fromString("SIMPLE_PHYSICS"), 1);
    EXPECT_EQ(PhysicsMode::fromString("MINIMAL_PHYSICS"), 2);
    EXPECT_EQ(PhysicsMode::fromString(""), 0);
    EXPECT_EQ(PhysicsMode::toString(3), "NORMAL_PHYSICS");
    EXPECT_EQ(PhysicsMode::toString(-1), "NORMAL_PHYSICS");
    EXPECT_EQ(PhysicsMode::toString(2), "MINIMAL_PHYSICS");
    EXPECT_EQ(PhysicsMode::fromInt(7), 7);
}

TEST(GroupTest, ScriptsMakeGroupsByClassName) {
    runtime::Registry registry;
    com::vantrel::registerVantrelClasses(registry);
    const runtime::Dynamic args[] = {3, "Actors"};
    const auto group = registry.create("com.vantrel.models.actor.Group", args);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->toString(), "[Group 3,Actors]");
}
