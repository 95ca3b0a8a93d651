// Joints between the bodies of actors: those of the scene's data and those that behaviours make.
#include "com/vantrel/Engine.h"
#include "com/vantrel/graphics/DebugGraphics.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Scene.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhDebugDraw.h"
#include "physics/dynamics/PhDestructionListener.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/joints/PhDistanceJointDef.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "physics/dynamics/joints/PhLineJointDef.h"
#include "physics/dynamics/joints/PhRevoluteJointDef.h"
#include "runtime/Trace.h"

namespace com::vantrel {

using physics::common::math::PhVec2;
using physics::dynamics::PhBody;
using physics::dynamics::joints::PhJoint;

namespace {

// A static body's anchor is the centre of its actor's box (physics units, local), if it has an actor.
const models::Actor* staticActorOf(const PhBody& body) {
    if (body.getType() != PhBody::ph_staticBody)
        return nullptr;
    return dynamic_cast<const models::Actor*>(body.getUserData());
}

// Gives a point local to the body, in physics units; createStickJoint turns it into a world point.
// A body that is not static, or that has no actor, uses its own local centre.
PhVec2 stickAnchor(const PhBody& body) {
    if (const auto* actor = staticActorOf(body))
        return {actor->getPhysicsWidth() / 2, actor->getPhysicsHeight() / 2};
    return body.getLocalCenter();
}

// Tells the engine of the joints that go with a destroyed body, so its table never keeps freed ones.
class JointDropper : public physics::dynamics::PhDestructionListener {
public:
    explicit JointDropper(Engine& engine) : m_engine(engine) {}
    void sayGoodbyeJoint(PhJoint* joint) override {
        // The ID alone is not enough: storeJoint lets a new joint take over an ID in use, so the
        // entry found may belong to another joint that is still alive. Only an entry holding this
        // very pointer goes.
        auto found = m_engine.joints.find(joint->ID);
        if (found != m_engine.joints.end() && found->second == joint) {
            m_engine.joints.erase(found);
            return;
        }
        // Stored under another ID than its own (a script changed it): look for it.
        for (auto it = m_engine.joints.begin(); it != m_engine.joints.end(); ++it) {
            if (it->second == joint) {
                m_engine.joints.erase(it);
                // The erase made the iterator invalid, so the loop must not take another turn.
                return;
            }
        }
    }

private:
    Engine& m_engine;
};

} // namespace

// The actors and their bodies must be in place before this runs, since each joint is built from
// two bodies looked up by actor ID. The create methods do the building and enter the result in the
// joints table under the ID from the data.
void Engine::loadJoints() {
    if (NO_PHYSICS || !world || !scene || !scene->joints) {
        return;
    }
    for (const auto& [key, def] : *scene->joints) {
        const ActorPtr first = allActors.get(def->actor1);
        PhBody* one = first ? first->getBody() : nullptr;
        PhBody* two = nullptr;
        // An actor2 of -1 ties the first actor to the world's ground body instead of to another
        // actor.
        if (def->actor2 == -1) {
            two = world->getGroundBody();
        } else if (const ActorPtr second = allActors.get(def->actor2)) {
            two = second->getBody();
        }
        // The data may name an actor the scene lacks, or one without a body.
        if (!one || !two || one == two) {
            // This also drops a joint whose two ends are the same body. The remaining joints of
            // the scene still load.
            runtime::trace("Joint " + std::to_string(def->ID) + " needs the bodies of actors " +
                           std::to_string(def->actor1) + " and " + std::to_string(def->actor2) + "; skipped");
            continue;
        }
        switch (def->type) {
        case PhJoint::e_revoluteJoint: {
            const auto& hinge = static_cast<const physics::dynamics::joints::PhRevoluteJointDef&>(*def);
            const PhVec2 centre = one->getLocalCenter();
            // Scaled up because createHingeJoint divides its anchor by physicsScale: with a scale
            // of 10, a local centre at 1.5 is passed as 15 and comes back as 1.5.
            const PhVec2 anchor(centre.x * physicsScale, centre.y * physicsScale);
            // The motor speed changes sign on the way; the angles and the torque pass as they are.
            createHingeJoint(one, two, &anchor, hinge.ID, hinge.collideConnected, hinge.enableLimit,
                             hinge.enableMotor, hinge.lowerAngle, hinge.upperAngle, hinge.maxMotorTorque,
                             -hinge.motorSpeed);
            break;
        }
        case PhJoint::e_lineJoint: {
            // Not const, because createSlidingJoint normalizes the axis in place: the scene's own
            // data holds a unit vector afterwards, and loading it again gives the same direction.
            auto& line = static_cast<physics::dynamics::joints::PhLineJointDef&>(*def);
            createSlidingJoint(one, two, &line.localAxisA, line.ID, line.collideConnected, line.enableLimit,
                               line.enableMotor, line.lowerTranslation, line.upperTranslation,
                               line.maxMotorForce, line.motorSpeed);
            break;
        }
        case PhJoint::e_distanceJoint: {
            const auto& stick = static_cast<const physics::dynamics::joints::PhDistanceJointDef&>(*def);
            // Only the ID, the collision flag and the spring values come from the data. The
            // anchors are worked out anew from the two bodies.
            createStickJoint(one, two, stick.ID, stick.collideConnected, stick.dampingRatio,
                             stick.frequencyHz);
            break;
        }
        default:
            // Other joint types are passed over without a trace.
            break;
        }
    }
}

// Registers a joint the world has just made; an ID of -1 asks for a new one. If the ID is already
// in the table, the new joint takes over the entry and the older joint is not destroyed here, so
// code that erases by ID must compare the pointer too.
PhJoint* Engine::storeJoint(PhJoint* joint, int jointID) {
    if (!joint) {
        return nullptr;
    }
    const int id = jointID == -1 ? nextJointID() : jointID;
    joint->ID = id;
    joints[id] = joint;
    return joint;
}

PhJoint* Engine::createStickJoint(PhBody* one, PhBody* two, int jointID, bool collide, double damping,
                                  double frequency) {
    if (!world || !one || !two) {
        runtime::trace("A stick joint needs a world and two bodies");
        return nullptr;
    }
    const PhVec2 anchorA = one->getWorldPoint(stickAnchor(*one));
    const PhVec2 anchorB = two->getWorldPoint(stickAnchor(*two));
    physics::dynamics::joints::PhDistanceJointDef def;
    def.initialize(one, two, anchorA, anchorB);
    def.collideConnected = collide;
    def.dampingRatio = damping;
    def.frequencyHz = frequency;
    return storeJoint(world->createJoint(def), jointID);
}

// The points are local to each body and unscaled: with a physicsScale of 10, an x1 of 25 becomes
// 2.5. The joint gets a new ID, and its collision, damping and frequency settings stay at the
// definition's defaults.
PhJoint* Engine::createCustomStickJoint(PhBody* one, PhBody* two, double x1, double y1, double x2,
                                        double y2) {
    if (!world || !one || !two) {
        runtime::trace("A stick joint needs a world and two bodies");
        return nullptr;
    }
    const PhVec2 anchorA = one->getWorldPoint(PhVec2(x1 / physicsScale, y1 / physicsScale));
    const PhVec2 anchorB = two->getWorldPoint(PhVec2(x2 / physicsScale, y2 / physicsScale));
    physics::dynamics::joints::PhDistanceJointDef def;
    def.initialize(one, two, anchorA, anchorB);
    return storeJoint(world->createJoint(def), -1);
}

// Pins both bodies at one point, given local to the first body and unscaled. That point is taken
// to world space and back into the second body's space, so the two anchors coincide where the
// bodies stand at the call. Without a second body the ground is used, and without an anchor the
// first body's local centre.
PhJoint* Engine::createHingeJoint(PhBody* one, PhBody* two, const PhVec2* anchor, int jointID, bool collide,
                                  bool limit, bool motor, double lower, double upper, double torque,
                                  double speed) {
    if (!world || !one) {
        runtime::trace("A hinge joint needs a world and a body");
        return nullptr;
    }
    if (!two) {
        two = world->getGroundBody();
    }
    const PhVec2 local =
        anchor ? PhVec2(anchor->x / physicsScale, anchor->y / physicsScale) : one->getLocalCenter();
    physics::dynamics::joints::PhRevoluteJointDef def;
    def.bodyA = one;
    def.bodyB = two;
    def.localAnchorA = local;
    // getLocalPoint hands out a pool temporary: copied at once.
    def.localAnchorB = two->getLocalPoint(one->getWorldPoint(local));
    def.collideConnected = collide;
    def.enableLimit = limit;
    def.enableMotor = motor;
    // Only the anchor is scaled in this method; limits, torque and speed go in as given.
    def.lowerAngle = lower;
    def.upperAngle = upper;
    def.maxMotorTorque = torque;
    def.motorSpeed = speed;
    return storeJoint(world->createJoint(def), jointID);
}

PhJoint* Engine::createSlidingJoint(PhBody* one, PhBody* two, PhVec2* axis, int jointID, bool collide,
                                    bool limit, bool motor, double lower, double upper, double force,
                                    double speed) {
    if (!world || !one) {
        runtime::trace("A sliding joint needs a world and a body");
        return nullptr;
    }
    if (!two) {
        two = world->getGroundBody();
    }
    // Stands in for a missing axis, so that the normalizing below works on a local vector and no
    // caller's data is touched.
    PhVec2 defaultAxis(1, 0);
    PhVec2& direction = axis ? *axis : defaultAxis;
    // The caller's vector itself becomes of unit length; one of length 0 stays as it is.
    direction.normalize();
    // The anchor depends on the first body alone. A static body with an actor uses the middle of
    // the actor's box instead, as stickAnchor does.
    PhVec2 anchor = one->getWorldCenter();
    if (const auto* actor = staticActorOf(*one)) {
        anchor = one->getWorldPoint(PhVec2(actor->getPhysicsWidth() / 2, actor->getPhysicsHeight() / 2));
    }
    physics::dynamics::joints::PhLineJointDef def;
    def.initialize(one, two, anchor, direction);
    def.collideConnected = collide;
    def.enableLimit = limit;
    def.enableMotor = motor;
    // Limits and motor speed are distances along the axis here, so they are scaled, unlike the
    // angles of a hinge: with a physicsScale of 10, a lower limit of -50 becomes -5. The force is
    // passed unscaled.
    def.lowerTranslation = lower / physicsScale;
    def.upperTranslation = upper / physicsScale;
    def.maxMotorForce = force;
    def.motorSpeed = speed / physicsScale;
    return storeJoint(world->createJoint(def), jointID);
}

// Goes by the IDs the joints carry, not by the table's keys, and does not fill gaps: joints 0, 1
// and 5 give 6, and an empty table gives 0.
int Engine::nextJointID() const {
    int highest = -1;
    for (const auto& [key, joint] : joints) {
        if (joint && joint->ID > highest) {
            highest = joint->ID;
        }
    }
    return highest + 1;
}

// For a joint made elsewhere. Whatever ID it carried is replaced by a new one, where storeJoint
// would keep an ID it was asked for.
void Engine::addJoint(PhJoint* joint) {
    if (!joint) {
        return;
    }
    const int id = nextJointID();
    joint->ID = id;
    joints[id] = joint;
}

PhJoint* Engine::getJoint(int jointID) const {
    auto found = joints.find(jointID);
    return found == joints.end() ? nullptr : found->second;
}

// The joint is read before anything else happens, so its memory must still be valid even if the
// world has let go of it. The table entry is erased only if it holds this joint, since another may
// have taken over the ID.
void Engine::destroyJoint(PhJoint* joint) {
    if (!joint) {
        return;
    }
    auto found = joints.find(joint->ID);
    if (found != joints.end() && found->second == joint) {
        joints.erase(found);
    }
    // A joint the world already let go of (its body was destroyed) is not touched again.
    if (world && !joint->isDestroyed()) {
        world->destroyJoint(joint);
    }
}

// Built at the first call and reused after that. The engine keeps ownership and the caller gets a
// plain pointer, which is good only as long as the engine holds the listener.
physics::dynamics::PhDestructionListener* Engine::getDestructionListener() {
    if (!m_destructionListener) {
        m_destructionListener = std::make_shared<JointDropper>(*this);
    }
    return m_destructionListener.get();
}

// Can be called again: the drawer is kept, while its graphics are rebuilt only when debugLayer is
// a different one. A world created later does not get the drawer until the next call.
void Engine::initDebugDrawer() {
    if (!m_debugDraw) {
        m_debugDraw = std::make_shared<physics::dynamics::PhDebugDraw>();
    }
    if (debugLayer && (!m_debugGraphics || m_debugGraphics->target() != debugLayer)) {
        m_debugGraphics = std::make_shared<graphics::DebugGraphics>(debugLayer);
    }
    m_debugDraw->setSprite(m_debugGraphics.get());
    m_debugDraw->setLineThickness(3);
    m_debugDraw->setDrawScale(SCALE * 10);
    m_debugDraw->setFillAlpha(0);
    m_debugDraw->setFlags(physics::dynamics::PhDebugDraw::e_shapeBit |
                          physics::dynamics::PhDebugDraw::e_jointBit);
    // The world and debugDrawer hold plain pointers; m_debugDraw is the owner that keeps them
    // valid.
    debugDrawer = m_debugDraw.get();
    if (world) {
        world->setDebugDraw(debugDrawer);
    }
}

} // namespace com::vantrel
