/*
 * Holds what joints have in common: an identity, two actors and a collision flag, kept in a record
 * in a shared JomIO. The view finds each value by adding a field's offset to its own address.
 * JomHingeJoint builds on this class by inheriting both the accessors and the type, so a field
 * added here affects its records too.
 */
#include "com/vantrel/io/jom/scene/physics/JomJoint.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::scene::physics {

JomJoint::JomJoint(std::shared_ptr<::jom::io::JomIO> data) : ::jom::core::JomObject(data) {
    initializeType();
}

const ::jom::core::JomType* JomJoint::getJomType() const {
    return JOM_JOINT;
}

void JomJoint::allocateNew() {
    // The hinge joint overrides this with its own size; this version reserves just the common
    // part.
    setAddress(m_data->allocate(JOM_JOINT->getSize()));
}

int JomJoint::getId() const {
    return m_data->readInt(m_address + JomJoint::id->getAddress());
}

void JomJoint::setId(int value) {
    m_data->writeInt(m_address + JomJoint::id->getAddress(), value);
}

const std::string& JomJoint::getName() const {
    // Hands through the reader's own reference, so no string is copied here.
    return m_data->readString(m_address + JomJoint::name->getAddress());
}

void JomJoint::setName(const std::string& value) {
    m_data->writeString(m_address + JomJoint::name->getAddress(), value);
}

int JomJoint::getActor1() const {
    // Actors are kept as integers; turning one into an actor object is left to the caller.
    return m_data->readInt(m_address + JomJoint::actor1->getAddress());
}

void JomJoint::setActor1(int value) {
    m_data->writeInt(m_address + JomJoint::actor1->getAddress(), value);
}

int JomJoint::getActor2() const {
    return m_data->readInt(m_address + JomJoint::actor2->getAddress());
}

void JomJoint::setActor2(int value) {
    // Accepts the same value as the first actor, since the two are not compared.
    m_data->writeInt(m_address + JomJoint::actor2->getAddress(), value);
}

bool JomJoint::getCollide() const {
    return m_data->readBool(m_address + JomJoint::collide->getAddress());
}

void JomJoint::setCollide(bool value) {
    m_data->writeBool(m_address + JomJoint::collide->getAddress(), value);
}

void JomJoint::initializeType() {
    // Later calls stop here, which keeps the field pointers stable for views that already exist.
    if (JOM_JOINT)
        return;
    JOM_JOINT = ::jom::core::ComposedType::create("JomJoint");
    JOM_JOINT->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomJoint>(data);
        });
    id = JOM_JOINT->createField("id", ::jom::core::JomTypes::INTEGER());
    name = JOM_JOINT->createField("name", ::jom::core::JomTypes::STRING());
    actor1 = JOM_JOINT->createField("actor1", ::jom::core::JomTypes::INTEGER());
    actor2 = JOM_JOINT->createField("actor2", ::jom::core::JomTypes::INTEGER());
    collide = JOM_JOINT->createField("collide", ::jom::core::JomTypes::BOOLEAN());
}

::jom::core::ComposedType* JomJoint::staticType() {
    // Lets callers get the type without having constructed a joint first.
    initializeType();
    return JOM_JOINT;
}

std::shared_ptr<::jom::io::JomListOf<JomJoint>>
JomJoint::new_JomJoint_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomJoint>>(std::move(data));
}

} // namespace com::vantrel::io::jom::scene::physics
