/*
 * Extends the joint record with two switches and four floating-point values for a hinge's limits
 * and motor. Name, ID and the two actors stay with JomJoint, whose accessors use the same view
 * address. This code stores and returns the settings and does no physics itself. The type is built
 * once, parent first, and the view must be placed before a value is read or written.
 */
#include "com/vantrel/io/jom/scene/physics/JomHingeJoint.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::scene::physics {

JomHingeJoint::JomHingeJoint(std::shared_ptr<::jom::io::JomIO> data) : JomJoint(data) {
    initializeType();
}

const ::jom::core::JomType* JomHingeJoint::getJomType() const {
    // Virtual, so a hinge held as a JomJoint still reports the hinge type.
    return JOM_HINGE_JOINT;
}

void JomHingeJoint::allocateNew() {
    // Sized from the hinge type; the view then points to the new record, and the inherited setters
    // write there too.
    setAddress(m_data->allocate(JOM_HINGE_JOINT->getSize()));
}

bool JomHingeJoint::getLimit() const {
    return m_data->readBool(m_address + JomHingeJoint::limit->getAddress());
}

void JomHingeJoint::setLimit(bool value) {
    // Changes the switch alone; the lower and upper values stay in the record when it is turned
    // off.
    m_data->writeBool(m_address + JomHingeJoint::limit->getAddress(), value);
}

bool JomHingeJoint::getMotor() const {
    return m_data->readBool(m_address + JomHingeJoint::motor->getAddress());
}

void JomHingeJoint::setMotor(bool value) {
    m_data->writeBool(m_address + JomHingeJoint::motor->getAddress(), value);
}

double JomHingeJoint::getLower() const {
    return m_data->readFloat(m_address + JomHingeJoint::lower->getAddress());
}

void JomHingeJoint::setLower(double value) {
    // Written as given, without a comparison with the upper value, so the caller keeps the two in
    // order.
    m_data->writeFloat(m_address + JomHingeJoint::lower->getAddress(), value);
}

double JomHingeJoint::getUpper() const {
    return m_data->readFloat(m_address + JomHingeJoint::upper->getAddress());
}

void JomHingeJoint::setUpper(double value) {
    m_data->writeFloat(m_address + JomHingeJoint::upper->getAddress(), value);
}

double JomHingeJoint::getTorque() const {
    return m_data->readFloat(m_address + JomHingeJoint::torque->getAddress());
}

void JomHingeJoint::setTorque(double value) {
    // Independent of the motor switch, so the torque can be set before or after it.
    m_data->writeFloat(m_address + JomHingeJoint::torque->getAddress(), value);
}

double JomHingeJoint::getSpeed() const {
    return m_data->readFloat(m_address + JomHingeJoint::speed->getAddress());
}

void JomHingeJoint::setSpeed(double value) {
    m_data->writeFloat(m_address + JomHingeJoint::speed->getAddress(), value);
}

void JomHingeJoint::initializeType() {
    if (JOM_HINGE_JOINT)
        return;
    // Qualified on purpose: the parent's method has the same name, and without the class name this
    // would call itself endlessly.
    JomJoint::initializeType();
    JOM_HINGE_JOINT = ::jom::core::ComposedType::create("JomHingeJoint");
    JOM_HINGE_JOINT->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            // Passes on the data but no address, so whoever uses the instantiator has to place the
            // new view.
            return std::make_shared<JomHingeJoint>(data);
        });
    // Links the hinge type to its parent before the hinge's own fields are added.
    JOM_HINGE_JOINT->inherit(JomJoint::JOM_JOINT);
    limit = JOM_HINGE_JOINT->createField("limit", ::jom::core::JomTypes::BOOLEAN());
    motor = JOM_HINGE_JOINT->createField("motor", ::jom::core::JomTypes::BOOLEAN());
    lower = JOM_HINGE_JOINT->createField("lower", ::jom::core::JomTypes::FLOAT());
    upper = JOM_HINGE_JOINT->createField("upper", ::jom::core::JomTypes::FLOAT());
    torque = JOM_HINGE_JOINT->createField("torque", ::jom::core::JomTypes::FLOAT());
    speed = JOM_HINGE_JOINT->createField("speed", ::jom::core::JomTypes::FLOAT());
}

::jom::core::ComposedType* JomHingeJoint::staticType() {
    initializeType();
    return JOM_HINGE_JOINT;
}

std::shared_ptr<::jom::io::JomListOf<JomHingeJoint>>
JomHingeJoint::new_JomHingeJoint_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomHingeJoint>>(std::move(data));
}

} // namespace com::vantrel::io::jom::scene::physics
