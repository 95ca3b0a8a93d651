/*
 * Extends the common joint record with the settings of a sliding joint. The inherited accessors
 * and the ones here work on the same record: both start from the view's one address and differ
 * just in the descriptor that supplies the offset. initializeType sets up the parent type first,
 * links this type to it and then adds the new fields. When writing, allocateNew must come before
 * any setter, the inherited ones included, because it moves the view to another record.
 */
#include "com/vantrel/io/jom/scene/physics/JomSlidingJoint.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::scene::physics {

// Once the body has run, the descriptors are non-null, so the accessors below use them without a
// check.
JomSlidingJoint::JomSlidingJoint(std::shared_ptr<::jom::io::JomIO> data) : JomJoint(data) {
    initializeType();
}

const ::jom::core::JomType* JomSlidingJoint::getJomType() const {
    return JOM_SLIDING_JOINT;
}

// Reserves room by this type's size, not the parent's, since the record must hold the fields added
// here too.
void JomSlidingJoint::allocateNew() {
    setAddress(m_data->allocate(JOM_SLIDING_JOINT->getSize()));
}

bool JomSlidingJoint::getLimit() const {
    return m_data->readBool(m_address + JomSlidingJoint::limit->getAddress());
}

// Writes the flag alone; lower and upper keep their values whether it is true or false.
void JomSlidingJoint::setLimit(bool value) {
    m_data->writeBool(m_address + JomSlidingJoint::limit->getAddress(), value);
}

bool JomSlidingJoint::getMotor() const {
    return m_data->readBool(m_address + JomSlidingJoint::motor->getAddress());
}

void JomSlidingJoint::setMotor(bool value) {
    m_data->writeBool(m_address + JomSlidingJoint::motor->getAddress(), value);
}

double JomSlidingJoint::getLower() const {
    return m_data->readFloat(m_address + JomSlidingJoint::lower->getAddress());
}

// Stored as given, with no comparison against upper. For example, with the view at 100 and a field
// offset of 24, the value is written at 124.
void JomSlidingJoint::setLower(double value) {
    m_data->writeFloat(m_address + JomSlidingJoint::lower->getAddress(), value);
}

double JomSlidingJoint::getUpper() const {
    return m_data->readFloat(m_address + JomSlidingJoint::upper->getAddress());
}

void JomSlidingJoint::setUpper(double value) {
    m_data->writeFloat(m_address + JomSlidingJoint::upper->getAddress(), value);
}

double JomSlidingJoint::getForce() const {
    return m_data->readFloat(m_address + JomSlidingJoint::force->getAddress());
}

void JomSlidingJoint::setForce(double value) {
    m_data->writeFloat(m_address + JomSlidingJoint::force->getAddress(), value);
}

double JomSlidingJoint::getSpeed() const {
    return m_data->readFloat(m_address + JomSlidingJoint::speed->getAddress());
}

void JomSlidingJoint::setSpeed(double value) {
    m_data->writeFloat(m_address + JomSlidingJoint::speed->getAddress(), value);
}

double JomSlidingJoint::getX() const {
    return m_data->readFloat(m_address + JomSlidingJoint::x->getAddress());
}

void JomSlidingJoint::setX(double value) {
    m_data->writeFloat(m_address + JomSlidingJoint::x->getAddress(), value);
}

double JomSlidingJoint::getY() const {
    return m_data->readFloat(m_address + JomSlidingJoint::y->getAddress());
}

void JomSlidingJoint::setY(double value) {
    m_data->writeFloat(m_address + JomSlidingJoint::y->getAddress(), value);
}

void JomSlidingJoint::initializeType() {
    if (JOM_SLIDING_JOINT)
        return;
    // The parent type has to exist before the inherit call below, which is handed JOM_JOINT; until
    // it is built that pointer is null.
    JomJoint::initializeType();
    JOM_SLIDING_JOINT = ::jom::core::ComposedType::create("JomSlidingJoint");
    JOM_SLIDING_JOINT->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            // The constructor calls initializeType again, but JOM_SLIDING_JOINT is already set by
            // then, so that call returns at once.
            return std::make_shared<JomSlidingJoint>(data);
        });
    // Inherited getters such as getId use JomJoint's own offsets, so those offsets must hold in
    // this record as well. Link the parent before adding fields.
    JOM_SLIDING_JOINT->inherit(JomJoint::JOM_JOINT);
    limit = JOM_SLIDING_JOINT->createField("limit", ::jom::core::JomTypes::BOOLEAN());
    motor = JOM_SLIDING_JOINT->createField("motor", ::jom::core::JomTypes::BOOLEAN());
    lower = JOM_SLIDING_JOINT->createField("lower", ::jom::core::JomTypes::FLOAT());
    upper = JOM_SLIDING_JOINT->createField("upper", ::jom::core::JomTypes::FLOAT());
    force = JOM_SLIDING_JOINT->createField("force", ::jom::core::JomTypes::FLOAT());
    speed = JOM_SLIDING_JOINT->createField("speed", ::jom::core::JomTypes::FLOAT());
    x = JOM_SLIDING_JOINT->createField("x", ::jom::core::JomTypes::FLOAT());
    y = JOM_SLIDING_JOINT->createField("y", ::jom::core::JomTypes::FLOAT());
}

::jom::core::ComposedType* JomSlidingJoint::staticType() {
    initializeType();
    return JOM_SLIDING_JOINT;
}

std::shared_ptr<::jom::io::JomListOf<JomSlidingJoint>>
JomSlidingJoint::new_JomSlidingJoint_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomSlidingJoint>>(std::move(data));
}

} // namespace com::vantrel::io::jom::scene::physics
