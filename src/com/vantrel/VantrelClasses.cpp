/*
 * Fills the class registry with the script bases, the actor group, input and the graphics classes,
 * so that they can be found and created by name.
 */
#include "com/vantrel/VantrelClasses.h"

#include "com/vantrel/Input.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/GraphicsClasses.h"
#include "com/vantrel/models/actor/Group.h"
#include "runtime/Registry.h"

namespace com::vantrel {

void registerVantrelClasses(runtime::Registry& registry) {
    // The script bases first: the game's behaviour classes extend them.
    behavior::Script::registerClasses(registry);
    registry.add("com.vantrel.models.actor.Group",
                 [](runtime::Args args) -> std::shared_ptr<runtime::Object> {
                     // Missing arguments fall back to ID 0 and an empty name, so a call with only
                     // an ID still makes a group.
                     const int id = args.empty() ? 0 : args[0].asInt();
                     const std::string name = args.size() < 2 ? std::string() : args[1].toString();
                     return std::make_shared<models::actor::Group>(id, name);
                 });
    Input::registerClasses(registry);
    graphics::registerGraphicsClasses(registry);
}

} // namespace com::vantrel
