/*
 * Turns a press on the button into an action of the "vendor" behaviour. The listener added in init
 * drops every other mouse state and any press while the script is disabled or the engine is absent
 * or paused.
 */
#include "scripts/ActorEvents_44.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "runtime/Registry.h"
#include "scripts/MenuScreens.h"

namespace scripts {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

namespace {
constexpr int MOUSE_PRESSED = 3;
}

void ActorEvents_44::init() {
    addMouseOverActorListener(actor, Dynamic::newFunction([this](runtime::Args args) -> Dynamic {
                                  // The order matters: the argument list is checked before its
                                  // first entry is read, and the engine before it is asked about
                                  // the pause.
                                  if (args.empty() || args[0].asInt() != MOUSE_PRESSED ||
                                      !MenuScreens::enabled(*this) || !Script::engine ||
                                      Script::engine->isPaused() || !actor) {
                                      return {};
                                  }
                                  // Stored before the event is sent, as the event itself carries
                                  // no key.
                                  Script::setValueForScene("vendor", "_action", actor->getAnimation());
                                  Script::sayToScene("vendor", "_customEvent_action");
                                  return {};
                              }));
}

void ActorEvents_44::registerClass(runtime::Registry& registry) {
    registry.define<ActorEvents_44>("scripts.ActorEvents_44", "com.vantrel.behavior.ActorScript");
    Script::setNameMap("scripts.ActorEvents_44", {{"Actor", "actor"}});
}

} // namespace scripts
