#pragma once

#include <memory>

namespace com::vantrel::models::actor {
class ActorType;
}

namespace com::vantrel::models::scene {

// A request to create an actor when the next scene loads.
class DeferredActor {
public:
    DeferredActor(std::shared_ptr<actor::ActorType> actorType, double atX, double atY, int layerID)
        : type(std::move(actorType)), x(atX), y(atY), layer(layerID) {}

    std::shared_ptr<actor::ActorType> type;
    // Scene pixels.
    double x;
    double y;
    int layer;
};

} // namespace com::vantrel::models::scene
