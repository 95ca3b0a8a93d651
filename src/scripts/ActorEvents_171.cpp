/*
 * Gives a spark one of four animations at random and hands its actor back for recycling once that
 * animation's time is up.
 */
#include "scripts/ActorEvents_171.h"

#include "com/vantrel/models/Actor.h"
#include "scripts/GameRules.h"

#include <array>
#include <string>

namespace scripts {

using runtime::Dynamic;

namespace {

// How long each of the four animations plays.
constexpr std::array<double, 4> LIFETIMES = {600, 825, 825, 375};

} // namespace

void ActorEvents_171::init() {
    actor->setAnimation(std::to_string(Script::randomInt(0, 3)));
    const double kind = GameRules::number(actor->getAnimation());
    // The animation's name doubles as the index: "3" gives 375 ms, and a name outside 0 to 3 gets
    // 600.
    const double life = kind >= 0 && kind < 4 ? LIFETIMES[static_cast<std::size_t>(kind)] : LIFETIMES[0];
    Script::runLater(life, Dynamic::newFunction([this](runtime::Args) -> Dynamic {
                         Script::recycleActor(actor);
                         return {};
                     }),
                     actor);
}

} // namespace scripts
