/*
 * Adds damping and frequency to the common joint record and reads or writes them at the view's
 * address plus each field's offset. The type is built once, on top of JomJoint's, and the
 * constructor makes sure of that before an accessor runs. A writer calls allocateNew first and
 * then fills in both the inherited and the new fields.
 */
#include "com/vantrel/io/jom/scene/physics/JomStickJoint.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::scene::physics {

JomStickJoint::JomStickJoint(std::shared_ptr<::jom::io::JomIO> data) : JomJoint(data) {
    initializeType();
}

const ::jom::core::JomType* JomStickJoint::getJomType() const {
    return JOM_STICK_JOINT;
}

// Reusing one view for several joints works by calling this again: the earlier record stays in the
// data and later setters act on the new one.
void JomStickJoint::allocateNew() {
    setAddress(m_data->allocate(JOM_STICK_JOINT->getSize()));
}

double JomStickJoint::getDamping() const {
    return m_data->readFloat(m_address + JomStickJoint::damping->getAddress());
}

void JomStickJoint::setDamping(double value) {
    // writeFloat matches the FLOAT type given to createField; change the two together. The value
    // is not range-checked here.
    m_data->writeFloat(m_address + JomStickJoint::damping->getAddress(), value);
}

double JomStickJoint::getFrequency() const {
    return m_data->readFloat(m_address + JomStickJoint::frequency->getAddress());
}

void JomStickJoint::setFrequency(double value) {
    m_data->writeFloat(m_address + JomStickJoint::frequency->getAddress(), value);
}

void JomStickJoint::initializeType() {
    if (JOM_STICK_JOINT)
        return;
    JomJoint::initializeType();
    JOM_STICK_JOINT = ::jom::core::ComposedType::create("JomStickJoint");
    JOM_STICK_JOINT->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomStickJoint>(data);
        });
    JOM_STICK_JOINT->inherit(JomJoint::JOM_JOINT);
    damping = JOM_STICK_JOINT->createField("damping", ::jom::core::JomTypes::FLOAT());
    frequency = JOM_STICK_JOINT->createField("frequency", ::jom::core::JomTypes::FLOAT());
}

::jom::core::ComposedType* JomStickJoint::staticType() {
    initializeType();
    return JOM_STICK_JOINT;
}

std::shared_ptr<::jom::io::JomListOf<JomStickJoint>>
JomStickJoint::new_JomStickJoint_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomStickJoint>>(std::move(data));
}

} // namespace com::vantrel::io::jom::scene::physics
