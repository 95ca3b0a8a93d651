#include "runtime/Dynamic.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using runtime::Dynamic;
using runtime::Function;

namespace {

// A function whose body drops the last reference to itself (through `drop`) and then still reads its
// captured state; `freed` turns true when its captures are destroyed.
struct SelfDropping {
    Dynamic holder;
    std::weak_ptr<int> capture;
    bool alive = false; // the capture as the body saw it after the drop
    bool freedDuringCall = true;

    explicit SelfDropping(const std::function<void(SelfDropping&)>& drop) {
        auto state = std::make_shared<int>(7);
        capture = state;
        holder = Dynamic::newFunction([this, state, drop](runtime::Args) {
            drop(*this);
            alive = *state == 7;
            freedDuringCall = capture.expired();
            return Dynamic(*state);
        });
    }
};

} // namespace

TEST(Function, OutlivesTheCallThatDropsItsLastReference) {
    const struct {
        const char* name;
        std::function<void(SelfDropping&)> drop;
        std::function<void(SelfDropping&)> call;
    } cases[] = {
        {"through the value", [](SelfDropping& s) { s.holder = Dynamic(); },
         [](SelfDropping& s) { EXPECT_EQ(s.holder.call({}), 7); }},
        {"through the function", [](SelfDropping& s) { s.holder = Dynamic(); },
         [](SelfDropping& s) { EXPECT_EQ((*s.holder.ifFunction())(), 7); }},
        {"from a list that was the only holder", [](SelfDropping& s) { s.holder.ifArray()->clear(); },
         [](SelfDropping& s) {
             s.holder = Dynamic::newArray({s.holder});
             EXPECT_EQ(s.holder.at(0).ifFunction()->call({}), 7);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelfDropping s(c.drop);
        c.call(s);
        EXPECT_TRUE(s.alive);
        EXPECT_FALSE(s.freedDuringCall);
        EXPECT_TRUE(s.capture.expired());
    }
}

TEST(Function, NestedOrFailingCallsFreeItAfterTheOutermostReturns) {
    std::weak_ptr<int> capture;
    bool freedInside = true;
    auto holder = std::make_shared<Dynamic>();
    {
        auto state = std::make_shared<int>(0);
        capture = state;
        // Both calls go through the holder's plain pointer, which holds nothing.
        *holder =
            Dynamic::newFunction([holder, state, &capture, &freedInside](runtime::Args args) -> Dynamic {
                if (args.empty()) {
                    holder->ifFunction()->call(std::array<Dynamic, 1>{true});
                    freedInside = capture.expired();
                    throw std::runtime_error("after the drop");
                }
                // The inner call drops the last reference while the outer one still runs.
                *holder = Dynamic();
                return Dynamic(++*state);
            });
    }
    EXPECT_THROW(holder->ifFunction()->call({}), std::runtime_error);
    EXPECT_FALSE(freedInside);
    EXPECT_TRUE(capture.expired());
}

TEST(Function, OnlyMadeFunctionsKeepThemselvesAlive) {
    const auto made = Function::make([](runtime::Args) { return Dynamic(1); });
    const Function plain([](runtime::Args) { return Dynamic(2); });
    const Function copy(*made);
    EXPECT_TRUE(made->outlivesCalls());
    EXPECT_FALSE(plain.outlivesCalls());
    EXPECT_FALSE(copy.outlivesCalls());
    EXPECT_EQ(copy.call({}), 1);
    EXPECT_EQ(Function({}).call({}), Dynamic());
}
