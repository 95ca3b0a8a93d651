#pragma once

#include "platform/display/Sprite.h"
#include "platform/geom/Point.h"
#include "runtime/Dynamic.h"

#include <memory>
#include <string>

namespace physics::dynamics {
class PhBody;
}

namespace com::vantrel::models {

namespace actor {
class ActorType;
}
namespace scene {
class Layer;
}

// The run-time game object. The engine core and the sprites' reload read and write the fields below;
// the actor's own behaviour (collisions, motion, animation, its listeners) comes with the actor model.
class Actor : public platform::display::Sprite {
public:
    Actor() = default;
    ~Actor() override = default;

    // One step: collisions, motion, animation, its own update and screen-state listeners.
    virtual void innerUpdate(double elapsed, bool hudCheck) {
        (void)elapsed;
        (void)hudCheck;
    }
    virtual void setLocation(double x, double y) {
        realX = x;
        realY = y;
    }
    virtual void updateDrawingMatrix(bool force) { (void)force; }
    virtual void destroy() { destroyed = true; }
    virtual void pause() {}
    virtual void unpause() {}
    // The body's group in the rigid-body mode, else the field.
    virtual int getGroupID() const { return groupID; }
    // Takes the frames of the actor's animations again from its sprite (-1: every animation).
    virtual void reloadAnimationGraphics(int animID) { (void)animID; }
    static void resetStatics() {}

    int ID = -1;
    int groupID = 3;
    int typeID = -1;
    std::shared_ptr<actor::ActorType> type;
    scene::Layer* layer = nullptr;
    scene::Layer* cachedLayer = nullptr;
    bool dead = false;
    bool dying = false;
    bool destroyed = false;
    bool recycled = false;
    bool isHUD = false;
    bool isCamera = false;
    bool alwaysSimulate = false;
    bool killLeaveScreen = false;
    bool lastScreenState = false;
    bool isOnScreenCache = false;
    bool handlesCollisions = true;
    bool firstMove = false;
    bool smoothMove = false;
    bool updateMatrix = true;
    bool resetOrigin = true;
    bool continuousCollision = false;
    bool customizedBehaviors = false;
    // 0 normal, 1 simple, 2 minimal.
    int physicsMode = 0;
    physics::dynamics::PhBody* body = nullptr;
    bool defaultGravity = true;
    // Scene pixels: the top-left of the collision box.
    double colX = 0;
    double colY = 0;
    double cacheWidth = 0;
    double cacheHeight = 0;
    double realX = 0;
    double realY = 0;
    double drawX = 0;
    double drawY = 0;
    double xSpeed = 0;
    double ySpeed = 0;
    double rSpeed = 0;
    double realScaleX = 1;
    double realScaleY = 1;
    double createTime = 0;
    platform::geom::Point currOrigin;
    platform::geom::Point currOffset;
    runtime::Dynamic whenKilledListeners = runtime::Dynamic::newArray();
    runtime::Dynamic whenDrawingListeners = runtime::Dynamic::newArray();
};

} // namespace com::vantrel::models
