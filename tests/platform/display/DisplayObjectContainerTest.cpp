/*
 * Checks how a display container keeps its child list and how stage events travel through the
 * tree. The list tests give children one-letter names and compare the joined names, bottom child
 * first, with an expected string, so a wrong order, a loss or a duplicate shows at once. The event
 * tests attach a log to chosen objects, put a tree on a stage or take it off, and compare the
 * logged lines straight after the call, with no frame run in between. Listeners must be attached
 * before the tree change they are meant to record.
 */
#include "platform/display/DisplayObjectContainer.h"

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "runtime/Error.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace platform::display;
using platform::events::Event;
using platform::events::makeListener;

namespace {

std::shared_ptr<Sprite> named(const std::string& name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->setName(name);
    return sprite;
}

// Names are joined without a separator, so the result is only unambiguous while each child has a
// one-letter name.
std::string order(const DisplayObjectContainer& c) {
    std::string text;
    for (const auto& child : c.children()) {
        text += child->name();
    }
    return text;
}

// Records "added:<name>" / "removed:<name>" with the object's stage at that moment.
struct StageLog {
    std::vector<std::string> lines;
    void watch(const std::shared_ptr<DisplayObject>& object) {
        // The listeners hold a plain pointer because they are stored on the object itself. An
        // owning pointer would form a cycle that keeps the object alive, and would also break the
        // ownership count checked in a later test. The log is not owned either, so it must exist
        // whenever a watched event fires.
        DisplayObject* raw = object.get();
        object->addEventListener(Event::ADDED_TO_STAGE, makeListener([this, raw](Event&) {
                                     lines.push_back("added:" + raw->name() +
                                                     (raw->stage() ? "" : "(no stage)"));
                                 }));
        object->addEventListener(Event::REMOVED_FROM_STAGE, makeListener([this, raw](Event&) {
                                     // The expected lines carry no "(no stage)" suffix, so they
                                     // also prove that an object can still reach its stage while
                                     // its removal handler runs.
                                     lines.push_back("removed:" + raw->name() +
                                                     (raw->stage() ? "" : "(no stage)"));
                                 }));
    }
};

} // namespace

class ContainerTest : public ::testing::Test {
protected:
    // Every test of this fixture starts with children a, b, c and d at indices 0 to 3.
    void SetUp() override {
        for (const char* n : {"a", "b", "c", "d"}) {
            parent->addChild(named(n));
        }
    }
    std::shared_ptr<Sprite> parent = named("p");
};

TEST_F(ContainerTest, AddChildAtClampsAndReAddingMoves) {
    struct Case {
        int index;
        const char* expected;
    };
    // Index 4 equals the child count and is a valid way to append. Beyond the ends the index is
    // clamped: 99 acts as 4 and -5 as 0.
    const Case cases[] = {{0, "xabcd"}, {2, "abxcd"}, {4, "abcdx"}, {99, "abcdx"}, {-5, "xabcd"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        auto p = named("p");
        for (const char* n : {"a", "b", "c", "d"}) {
            p->addChild(named(n));
        }
        p->addChildAt(named("x"), c.index);
        EXPECT_EQ(order(*p), c.expected);
    }
    auto a = parent->getChildAt(0);
    parent->addChild(a); // moves to the top
    EXPECT_EQ(order(*parent), "bcda");
    // The child is already in the list, so this is a move: "bcda" becomes "bacd", and the count
    // below stays at 4.
    parent->addChildAt(a, 1);
    EXPECT_EQ(order(*parent), "bacd");
    EXPECT_EQ(parent->numChildren(), 4);
}

TEST_F(ContainerTest, ChildLeavesItsOldParent) {
    auto other = named("o");
    auto b = parent->getChildAt(1);
    other->addChild(b);
    EXPECT_EQ(order(*parent), "acd");
    EXPECT_EQ(order(*other), "b");
    EXPECT_EQ(b->parent(), other.get());
}

TEST_F(ContainerTest, LookupsAndRemovalOfNonChildren) {
    auto stranger = named("s");
    // Bad indices and objects that are not children give null or -1 instead of an exception, and
    // the order check after these calls shows that none of them altered the list.
    EXPECT_EQ(parent->getChildAt(-1), nullptr);
    EXPECT_EQ(parent->getChildAt(4), nullptr);
    EXPECT_EQ(parent->getChildAt(3)->name(), "d");
    EXPECT_EQ(parent->getChildIndex(stranger), -1);
    EXPECT_EQ(parent->getChildIndex(parent->getChildAt(2)), 2);
    EXPECT_EQ(parent->removeChild(stranger), nullptr);
    EXPECT_EQ(parent->removeChild(nullptr), nullptr);
    EXPECT_EQ(parent->removeChildAt(7), nullptr);
    EXPECT_EQ(parent->removeChildAt(-1), nullptr);
    EXPECT_EQ(parent->addChild(nullptr), nullptr);
    EXPECT_EQ(order(*parent), "abcd");
    EXPECT_EQ(parent->getChildByName("c"), parent->getChildAt(2));

    auto removed = parent->removeChildAt(1);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->name(), "b");
    EXPECT_EQ(removed->parent(), nullptr);
    EXPECT_EQ(order(*parent), "acd");
}

TEST_F(ContainerTest, SetChildIndexAndSwap) {
    auto a = parent->getChildAt(0);
    auto d = parent->getChildAt(3);
    // The index counts positions once the child has been taken out: without a the list is "bcd",
    // and inserting at 2 gives "bcad".
    parent->setChildIndex(a, 2);
    EXPECT_EQ(order(*parent), "bcad");
    parent->setChildIndex(a, 100);
    EXPECT_EQ(order(*parent), "bcda");
    parent->setChildIndex(a, -3);
    EXPECT_EQ(order(*parent), "abcd");
    // Setting the index of a non-child is ignored and does not add it; swapping with a non-child
    // below also changes nothing.
    parent->setChildIndex(named("s"), 0);
    EXPECT_EQ(order(*parent), "abcd");
    parent->swapChildren(a, d);
    EXPECT_EQ(order(*parent), "dbca");
    parent->swapChildren(a, named("s"));
    EXPECT_EQ(order(*parent), "dbca");
}

// Children taken out one after another by reference, then read or changed every way the list can be.
TEST_F(ContainerTest, EveryCallSeesTheListAsIfEachRemovalClosedItsGap) {
    // Each action returns what it saw, and the loop appends a colon and the final order. "2:bef"
    // therefore means that the action returned 2 and left b, e and f.
    struct Case {
        const char* what;
        std::function<std::string(Sprite&)> act;
        const char* expected;
    };
    // A dash stands for null, so a lookup past the end shows up in the result text: "ef-" means
    // that index 3 was empty.
    const auto name = [](const std::shared_ptr<DisplayObject>& o) {
        return o ? o->name() : std::string("-");
    };
    const Case cases[] = {
        {"count and order", [](Sprite& p) { return std::to_string(p.numChildren()); }, "3:bef"},
        {"by index",
         [&](Sprite& p) { return name(p.getChildAt(1)) + name(p.getChildAt(2)) + name(p.getChildAt(3)); },
         "ef-:bef"},
        {"index of", [](Sprite& p) { return std::to_string(p.getChildIndex(p.getChildByName("f"))); },
         "2:bef"},
        {"add on top",
         [](Sprite& p) {
             p.addChild(named("x"));
             return std::string();
         },
         ":befx"},
        {"add between",
         [](Sprite& p) {
             p.addChildAt(named("x"), 1);
             return std::string();
         },
         ":bxef"},
        {"re-add moves to the top",
         [](Sprite& p) {
             p.addChild(p.getChildAt(0));
             return std::string();
         },
         ":efb"},
        {"remove at", [&](Sprite& p) { return name(p.removeChildAt(1)); }, "e:bf"},
        {"remove the top", [&](Sprite& p) { return name(p.removeChild(p.getChildByName("f"))); }, "f:be"},
        {"set index",
         [](Sprite& p) {
             p.setChildIndex(p.getChildByName("f"), 0);
             return std::string();
         },
         ":fbe"},
        {"swap",
         [](Sprite& p) {
             p.swapChildren(p.getChildByName("b"), p.getChildByName("f"));
             return std::string();
         },
         ":feb"},
        {"moved about, then taken out",
         [&](Sprite& p) {
             p.addChildAt(named("x"), 0);
             p.swapChildren(p.getChildByName("b"), p.getChildByName("f"));
             // The operands of + may be evaluated in either order. That does no harm here, because
             // each removal finds its child by name and returns it, whichever goes first.
             return name(p.removeChild(p.getChildByName("e"))) + name(p.removeChild(p.getChildByName("b")));
         },
         "eb:xf"},
        {"remove all",
         [](Sprite& p) {
             p.removeChildren();
             return std::to_string(p.numChildren());
         },
         "0:"},
        {"many more on top",
         [](Sprite& p) {
             // Twenty letters join the three children left, so z ends at index 22. The case shows
             // that earlier removals do not upset later growth of the list.
             for (char c = 'g'; c <= 'z'; ++c) {
                 p.addChild(named(std::string(1, c)));
             }
             return std::to_string(p.getChildIndex(p.getChildByName("z")));
         },
         "22:befghijklmnopqrstuvwxyz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = named("p");
        // Keeps every child alive after its removal, so that the returned pointers can be compared
        // and the parent can be read.
        std::vector<std::shared_ptr<DisplayObject>> kids;
        for (const char* n : {"a", "b", "c", "d", "e", "f"}) {
            kids.push_back(p->addChild(named(n)));
        }
        // These index the separate vector, not the shrinking list, so they take out c, a and d.
        // That covers a removal in the middle, one at the front and one right behind an earlier
        // gap, and leaves "bef" for every case.
        for (int i : {2, 0, 3}) {
            ASSERT_EQ(p->removeChild(kids[i]), kids[i]);
            EXPECT_EQ(kids[i]->parent(), nullptr);
        }
        EXPECT_EQ(p->removeChild(kids[0]), nullptr);
        // Runs in its own statement so that the action is finished before the order is read;
        // within a single expression the sequence would not be guaranteed.
        const std::string result = c.act(*p);
        EXPECT_EQ(result + ":" + order(*p), c.expected);
    }
}

TEST_F(ContainerTest, ContainsSelfAndDescendantsAndRefusesCycles) {
    // The lookup returns the base type, but adding children needs a container. The cast is valid
    // because the fixture creates only sprites.
    auto b = std::static_pointer_cast<Sprite>(parent->getChildAt(1));
    auto deep = named("deep");
    b->addChild(deep);
    EXPECT_TRUE(parent->contains(parent.get()));
    EXPECT_TRUE(parent->contains(deep));
    EXPECT_FALSE(b->contains(parent.get()));
    EXPECT_FALSE(parent->contains(named("s")));
    // Adding an ancestor, or the object itself, would make a loop in the tree. The call throws,
    // and the check after it shows that the refused parent was not left in the list.
    EXPECT_THROW(deep->addChild(parent), runtime::TextError);
    EXPECT_THROW(parent->addChild(parent), runtime::TextError);
    EXPECT_EQ(deep->numChildren(), 0);
}

TEST(StageEvents, AddedToStageIsSynchronousObjectThenDescendantsInOrder) {
    auto stage = std::make_shared<Stage>(320, 560);
    StageLog log;
    auto root = named("root");
    auto first = named("first");
    auto inner = named("inner");
    auto second = std::make_shared<Shape>();
    second->setName("second");
    // The tree is built off the stage, so the one call that adds the root fires all four events.
    // Since inner is logged before second, the walk goes down a whole branch before it reaches the
    // next sibling.
    root->addChild(first);
    first->addChild(inner);
    root->addChild(second);
    for (const auto& o : std::vector<std::shared_ptr<DisplayObject>>{root, first, inner, second}) {
        log.watch(o);
    }

    stage->addChild(root);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"added:root", "added:first", "added:inner", "added:second"}));
    EXPECT_EQ(inner->stage(), stage.get());

    log.lines.clear();
    stage->removeChild(root);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"removed:root", "removed:first", "removed:inner", "removed:second"}));
    EXPECT_EQ(inner->stage(), nullptr);

    // Off the list, adding fires nothing.
    log.lines.clear();
    // The root left the stage above, so its new child gains a parent but no stage, and no event is
    // due.
    auto loose = named("loose");
    log.watch(loose);
    root->addChild(loose);
    EXPECT_TRUE(log.lines.empty());
}

TEST(StageEvents, AChildOnlyTheListOwnedOutlivesItsRemoval) {
    auto stage = std::make_shared<Stage>(320, 560);
    auto root = named("root");
    stage->addChild(root);
    StageLog log;
    {
        // The block ends this local reference, which leaves the root's list as the only owner
        // before the removal.
        auto only = named("only");
        log.watch(only);
        root->addChild(only);
    }
    // Its handler runs on a live object, and the caller becomes its one owner.
    const std::shared_ptr<DisplayObject> removed = root->removeChildAt(0);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"added:only", "removed:only"}));
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed.use_count(), 1);
    EXPECT_EQ(removed->parent(), nullptr);
    EXPECT_EQ(root->numChildren(), 0);
}

TEST(StageEvents, HandlersMayChangeTheTreeWhileItIsWalked) {
    auto stage = std::make_shared<Stage>(320, 560);
    StageLog log;
    auto root = named("root");
    auto late = named("late");
    auto leaver = named("leaver");
    root->addChild(leaver);
    log.watch(late);
    log.watch(leaver);
    // The root's own handler adds a child and takes another away, as a layout handler might.
    root->addEventListener(Event::ADDED_TO_STAGE, makeListener([&](Event&) {
                               root->addChild(late);
                               // The root's handler runs before its descendants are visited, so
                               // leaver goes before its turn and logs neither event. The child
                               // added here is told at once and must not be told again when the
                               // walk goes on, hence the single line expected.
                               root->removeChild(leaver);
                           }));
    stage->addChild(root);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"added:late"}));
    EXPECT_EQ(late->stage(), stage.get());
    EXPECT_EQ(leaver->stage(), nullptr);
}

TEST(StageEvents, AStageIsNeverAChildAndOutlivedChildrenForgetIt) {
    auto stage = std::make_shared<Stage>(10, 10);
    auto other = std::make_shared<Stage>(10, 10);
    EXPECT_THROW(stage->addChild(other), runtime::TextError);
    auto holder = named("holder");
    auto child = named("child");
    holder->addChild(child);
    stage->addChild(holder);
    EXPECT_EQ(stage->stage(), stage.get());
    // Drops the only reference, which destroys the stage while holder and child live on through
    // the test's own pointers. Their links must be cleared down the whole branch, not just on the
    // direct child, or they would point at a destroyed stage.
    stage.reset();
    EXPECT_EQ(holder->parent(), nullptr);
    EXPECT_EQ(holder->stage(), nullptr);
    EXPECT_EQ(child->stage(), nullptr);
}
