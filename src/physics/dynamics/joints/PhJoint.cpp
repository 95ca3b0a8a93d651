/*
 * Turns a joint definition into the joint class its type names, and supplies the state and default
 * behaviour the joint classes share. The factory refuses a bad type, missing bodies and unusable
 * pulley or gear definitions with a trace and a null result, while a definition whose class does
 * not match its type throws. Each joint owns a life token that destroy drops, by which a gear
 * learns that a joint it couples is gone.
 */
#include "physics/dynamics/joints/PhJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/joints/PhDistanceJoint.h"
#include "physics/dynamics/joints/PhDistanceJointDef.h"
#include "physics/dynamics/joints/PhFrictionJoint.h"
#include "physics/dynamics/joints/PhFrictionJointDef.h"
#include "physics/dynamics/joints/PhGearJoint.h"
#include "physics/dynamics/joints/PhGearJointDef.h"
#include "physics/dynamics/joints/PhJointDef.h"
#include "physics/dynamics/joints/PhLineJoint.h"
#include "physics/dynamics/joints/PhLineJointDef.h"
#include "physics/dynamics/joints/PhMouseJoint.h"
#include "physics/dynamics/joints/PhMouseJointDef.h"
#include "physics/dynamics/joints/PhPrismaticJoint.h"
#include "physics/dynamics/joints/PhPrismaticJointDef.h"
#include "physics/dynamics/joints/PhPulleyJoint.h"
#include "physics/dynamics/joints/PhPulleyJointDef.h"
#include "physics/dynamics/joints/PhRevoluteJoint.h"
#include "physics/dynamics/joints/PhRevoluteJointDef.h"
#include "physics/dynamics/joints/PhWeldJoint.h"
#include "physics/dynamics/joints/PhWeldJointDef.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

#include <cmath>
#include <string>

namespace physics::dynamics::joints {

using common::PhSettings;
using common::math::PhVec2;

namespace {

// The definition as its type's own class; a definition of another class is the factory's cast error.
template <typename Def>
const Def& definitionAs(const PhJointDef& def) {
    const Def* typed = dynamic_cast<const Def*>(&def);
    if (!typed) {
        throw runtime::TextError("Invalid Cast");
    }
    return *typed;
}

template <typename Joint, typename Def>
std::unique_ptr<PhJoint> build(const PhJointDef& def) {
    // Ownership of the new joint passes to the caller; the cast comes first, so a mismatched
    // definition throws before anything is built.
    return std::make_unique<Joint>(definitionAs<Def>(def));
}

// The pulley's rows have no mass without two dynamic bodies, and its second side's maximum length divides
// by the ratio.
bool acceptsPulley(const PhPulleyJointDef& def) {
    // Written as a negated comparison so that a NaN is refused too; the ratio test below does the
    // same and adds isfinite against infinity.
    if (!(def.bodyA->m_invMass > 0) || !(def.bodyB->m_invMass > 0)) {
        runtime::trace("createJoint: a pulley joint needs two bodies with mass; none made");
        return false;
    }
    if (!(def.ratio > 0) || !std::isfinite(def.ratio)) {
        runtime::trace("createJoint: a pulley joint needs a finite ratio above 0, not " +
                       std::to_string(def.ratio) + "; none made");
        return false;
    }
    return true;
}

bool acceptsGear(const PhGearJointDef& def) {
    // Null has to be ruled out first, because the next tests call into both joints. Whether they
    // are revolute or prismatic is left to the gear's constructor, which throws.
    if (!def.joint1 || !def.joint2) {
        runtime::trace("createJoint: a gear joint needs both of its joints; none made");
        return false;
    }
    if (def.joint1->isDestroyed() || def.joint2->isDestroyed()) {
        runtime::trace("createJoint: a gear joint cannot couple a destroyed joint; none made");
        return false;
    }
    // Both ends on one body would link the gear twice into that body's joint list.
    if (def.joint1->getBodyB() == def.joint2->getBodyB()) {
        runtime::trace("createJoint: a gear joint needs its joints' second bodies to differ; none made");
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<PhJoint> PhJoint::create(const PhJointDef& def) {
    // Relies on the enumerators' order. A new type outside this range is refused here, and one
    // inside it without its own case falls to the default and is tried as a friction joint.
    if (def.type < e_revoluteJoint || def.type > e_frictionJoint) {
        runtime::trace("createJoint: no joint type " + std::to_string(def.type) + "; none made");
        return nullptr;
    }
    // The same body twice, both missing included, fails the joint's own assertion.
    PhSettings::phAssert(def.bodyA != def.bodyB);
    // Must come before the switch: the pulley check reads the masses through both body pointers.
    if (!def.bodyA || !def.bodyB) {
        runtime::trace("createJoint: a joint needs two bodies; none made");
        return nullptr;
    }
    switch (def.type) {
    case e_revoluteJoint:
        return build<PhRevoluteJoint, PhRevoluteJointDef>(def);
    case e_prismaticJoint:
        return build<PhPrismaticJoint, PhPrismaticJointDef>(def);
    case e_distanceJoint:
        return build<PhDistanceJoint, PhDistanceJointDef>(def);
    case e_pulleyJoint:
        // The definition is cast here as well, so a mismatched class throws before its pulley
        // fields are read.
        if (!acceptsPulley(definitionAs<PhPulleyJointDef>(def))) {
            return nullptr;
        }
        return build<PhPulleyJoint, PhPulleyJointDef>(def);
    case e_mouseJoint:
        return build<PhMouseJoint, PhMouseJointDef>(def);
    case e_gearJoint:
        if (!acceptsGear(definitionAs<PhGearJointDef>(def))) {
            return nullptr;
        }
        return build<PhGearJoint, PhGearJointDef>(def);
    case e_lineJoint:
        return build<PhLineJoint, PhLineJointDef>(def);
    case e_weldJoint:
        return build<PhWeldJoint, PhWeldJointDef>(def);
    default:
        return build<PhFrictionJoint, PhFrictionJointDef>(def);
    }
}

void PhJoint::destroy(PhJoint* joint) {
    // The object stays for a caller still walking the lists; a gear coupled to it lets go now.
    if (joint) {
        // Drops only the token, so weak references to it expire at once; the object's memory and
        // list links are left as they are. A second call changes nothing.
        joint->m_alive.reset();
    }
}

// The token signals by existing, not by the 0 it holds, and it also expires when the joint object
// itself is deleted.
PhJoint::PhJoint(const PhJointDef& def) : m_alive(std::make_shared<const int>(0)) {
    PhSettings::phAssert(def.bodyA != def.bodyB);
    m_type = def.type;
    m_prev = nullptr;
    m_next = nullptr;
    m_bodyA = def.bodyA;
    m_bodyB = def.bodyB;
    m_collideConnected = def.collideConnected;
    m_islandFlag = false;
    m_userData = def.userData;
}

// The virtual methods from here on are neutral defaults: zero anchors and reactions, and solver
// steps that touch no body.
PhVec2 PhJoint::getAnchorA() {
    return PhVec2();
}

PhVec2 PhJoint::getAnchorB() {
    return PhVec2();
}

PhVec2 PhJoint::getReactionForce(double) {
    return PhVec2();
}

double PhJoint::getReactionTorque(double) {
    return 0;
}

void PhJoint::initVelocityConstraints(const PhTimeStep&) {}

void PhJoint::solveVelocityConstraints(const PhTimeStep&) {}

bool PhJoint::solvePositionConstraints(double) {
    // False is the default, so a joint without position correction has to override this and return
    // true, as the friction joint does.
    return false;
}

bool PhJoint::isActive() const {
    // One inactive body is enough to make the joint inactive. Both pointers are followed
    // unchecked, which holds because create refuses a definition that lacks a body.
    return m_bodyA->isActive() && m_bodyB->isActive();
}

} // namespace physics::dynamics::joints
