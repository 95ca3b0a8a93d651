/*
 * Describes a kind of actor and passes graphics loading on to its sprite. The sprite is looked up
 * by spriteID at each call and not held, so a changed ID takes effect at the next load or unload.
 */
#include "com/vantrel/models/actor/ActorType.h"

#include "com/vantrel/Data.h"
#include "physics/dynamics/PhBodyDef.h"

namespace com::vantrel::models::actor {

ActorType::ActorType(int ID, int atlasID, std::string name, int groupID, int spriteID,
                     std::shared_ptr<runtime::Map> behaviorValues,
                     std::shared_ptr<physics::dynamics::PhBodyDef> bodyDef, int physicsMode, bool autoScale,
                     bool pausable, bool ignoreGravity)
    : Resource(ID, std::move(name), atlasID), groupID(groupID), spriteID(spriteID),
      behaviorValues(behaviorValues ? std::move(behaviorValues) : std::make_shared<runtime::Map>()),
      bodyDef(std::move(bodyDef)), physicsMode(physicsMode), autoScale(autoScale), pausable(pausable),
      ignoreGravity(ignoreGravity) {}

void ActorType::loadGraphics() {
    // A missing sprite has been traced by the registry; there is nothing to load.
    if (auto sprite = Data::get()->resources.get(spriteID))
        sprite->loadGraphics();
}

void ActorType::unloadGraphics() {
    // Types with the same spriteID share one sprite, so this frees its graphics for all of them.
    if (auto sprite = Data::get()->resources.get(spriteID))
        sprite->unloadGraphics();
}

std::string ActorType::toString() const {
    return name;
}

} // namespace com::vantrel::models::actor
