#pragma once

#include "runtime/Dynamic.h"

#include <memory>

namespace com::vantrel::models::actor {
class ActorType;
}

namespace com::vantrel::models::scene {

// An actor placed in a scene, as its file gives it, or one the engine makes for a run-time creation.
class ActorInstance {
public:
    // Looks the actor type up among the resources: null when there is none; a resource of another kind
    // raises a text error naming the ID.
    ActorInstance(int elementID, int x, int y, double scaleX, double scaleY, int layerID, int orderInLayer,
                  int angle, int groupID, int actorID, std::shared_ptr<runtime::Map> behaviorValues,
                  bool isCustomized);

    // The placed actor's ID within its scene.
    int elementID;
    // Scene pixels.
    int x;
    int y;
    double scaleX;
    double scaleY;
    int layerID;
    int orderInLayer;
    // Whole degrees.
    int angle;
    int groupID;
    // The actor type's resource ID.
    int actorID;
    bool isCustomized;
    // Behaviour ID in decimal to a BehaviorInstance object; null when not customized.
    std::shared_ptr<runtime::Map> behaviorValues;
    std::shared_ptr<actor::ActorType> actorType;
};

} // namespace com::vantrel::models::scene
