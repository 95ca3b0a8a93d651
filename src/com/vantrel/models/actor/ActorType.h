#pragma once

#include "com/vantrel/models/Resource.h"
#include "runtime/Dynamic.h"

#include <memory>

namespace physics::dynamics {
class PhBodyDef;
}

namespace com::vantrel::models::actor {

// The kind of an actor: its group, its sprite (by ID), its attached behaviours and the template of its
// physics body. It has no graphics of its own; loading passes on to its sprite.
class ActorType : public Resource {
public:
    ActorType(int ID, int atlasID, std::string name, int groupID, int spriteID,
              std::shared_ptr<runtime::Map> behaviorValues,
              std::shared_ptr<physics::dynamics::PhBodyDef> bodyDef, int physicsMode, bool autoScale,
              bool pausable, bool ignoreGravity);

    // Load and free the graphics of the sprite `spriteID`, reading it first when needed.
    void loadGraphics() override;
    void unloadGraphics() override;

    // The name alone.
    std::string toString() const override;

    int groupID;
    int spriteID;
    // Behaviour ID in decimal to a BehaviorInstance object, in attachment order.
    std::shared_ptr<runtime::Map> behaviorValues;
    std::shared_ptr<physics::dynamics::PhBodyDef> bodyDef;
    // 0 rigid body, 1 simple, 2 minimal.
    int physicsMode;
    bool autoScale;
    bool pausable;
    bool ignoreGravity;
};

} // namespace com::vantrel::models::actor
