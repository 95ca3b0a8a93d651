#pragma once

#include "runtime/Object.h"

#include <memory>

namespace com::vantrel::models {

namespace actor {
class ActorType;
}

// Stand-in: only what a sprite's reload reads of a live actor.
class Actor : public runtime::Object {
public:
    bool dead = false;
    bool recycled = false;
    std::shared_ptr<actor::ActorType> type;

    // Takes the frames of the actor's animations again from its sprite (-1: every animation).
    virtual void reloadAnimationGraphics(int animID) { (void)animID; }
};

} // namespace com::vantrel::models
