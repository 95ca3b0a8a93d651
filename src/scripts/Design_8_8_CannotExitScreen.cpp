/*
 * Holds an actor inside the screen through an update listener that init adds and that runs
 * keepOnScreen while the behaviour is enabled. Each bound is tested in screen coordinates, then
 * written back with the screen's own position added, and the speed on that axis is zeroed. The
 * bottom edge has no bound.
 */
#include "scripts/Design_8_8_CannotExitScreen.h"

#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "runtime/Registry.h"

namespace scripts {

using com::vantrel::behavior::Script;

namespace {

constexpr double SIDE_MARGIN = 6;
constexpr double TOP_MARGIN = 5;

} // namespace

void Design_8_8_CannotExitScreen::registerClass(runtime::Registry& registry) {
    registry.define<Design_8_8_CannotExitScreen>("scripts.Design_8_8_CannotExitScreen",
                                                 "com.vantrel.behavior.ActorScript");
    Script::setNameMap("scripts.Design_8_8_CannotExitScreen", {{"Actor", "actor"}});
}

void Design_8_8_CannotExitScreen::init() {
    // keepOnScreen uses the actor unchecked, so without one no listener is added.
    if (!actor) {
        return;
    }
    actor->makeAlwaysSimulate();
    addWhenUpdatedListener(nullptr, runtime::Dynamic::newFunction([this](runtime::Args) {
                               const auto behavior = wrapper.lock();
                               // The lock comes back null once the behaviour is gone, and the step
                               // is then skipped.
                               if (behavior && behavior->enabled) {
                                   keepOnScreen();
                               }
                               return runtime::Dynamic();
                           }));
}

void Design_8_8_CannotExitScreen::keepOnScreen() {
    // The place first: the scene's flag is looked up by name, and matters only at the top.
    if (actor->getScreenY() < TOP_MARGIN &&
        Script::asBoolean(Script::getValueForScene("SceneEvents_0", "_game"))) {
        actor->setY(Script::getScreenY() + TOP_MARGIN);
        actor->setYVelocity(0);
    }
    if (actor->getScreenX() < -SIDE_MARGIN) {
        actor->setX(Script::getScreenX() - SIDE_MARGIN);
        actor->setXVelocity(0);
    }
    const double width = Script::getScreenWidth();
    if (actor->getScreenX() + actor->getWidth() > width + SIDE_MARGIN) {
        // The right edge is what is bounded: with a width of 640 and an actor 50 wide, the left
        // edge goes 596 past the screen's.
        actor->setX(Script::getScreenX() + (width + SIDE_MARGIN - actor->getWidth()));
        actor->setXVelocity(0);
    }
}

} // namespace scripts
