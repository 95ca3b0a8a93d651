/*
 * Gives access to a record of two integers that stays in the JomIO data: the accessors add a
 * field's address to the object's m_address and read or write there, so no value is cached in the
 * object. The constructor sets up the shared type and field constants, which the accessors then
 * use without a null check. An object has to be placed on a record, through setAddress or
 * allocateNew, before its values mean anything.
 */
#include "com/vantrel/io/jom/game/JomCollisionPair.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::game {

JomCollisionPair::JomCollisionPair(std::shared_ptr<::jom::io::JomIO> data) : ::jom::core::JomObject(data) {
    initializeType();
}

const ::jom::core::JomType* JomCollisionPair::getJomType() const {
    return JOM_COLLISION_PAIR;
}

void JomCollisionPair::allocateNew() {
    setAddress(m_data->allocate(JOM_COLLISION_PAIR->getSize()));
}

int JomCollisionPair::getGroup1() const {
    return m_data->readInt(m_address + JomCollisionPair::group1->getAddress());
}

void JomCollisionPair::setGroup1(int value) {
    m_data->writeInt(m_address + JomCollisionPair::group1->getAddress(), value);
}

int JomCollisionPair::getGroup2() const {
    // If the record sits at 400 and group2's address is 4, this reads the integer at 404.
    return m_data->readInt(m_address + JomCollisionPair::group2->getAddress());
}

void JomCollisionPair::setGroup2(int value) {
    m_data->writeInt(m_address + JomCollisionPair::group2->getAddress(), value);
}

void JomCollisionPair::initializeType() {
    // The type pointer doubles as the done flag, so constructing more pairs doesn't declare the
    // fields again.
    if (JOM_COLLISION_PAIR)
        return;
    JOM_COLLISION_PAIR = ::jom::core::ComposedType::create("JomCollisionPair");
    JOM_COLLISION_PAIR->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomCollisionPair>(data);
        });
    group1 = JOM_COLLISION_PAIR->createField("group1", ::jom::core::JomTypes::INTEGER());
    group2 = JOM_COLLISION_PAIR->createField("group2", ::jom::core::JomTypes::INTEGER());
}

::jom::core::ComposedType* JomCollisionPair::staticType() {
    initializeType();
    return JOM_COLLISION_PAIR;
}

std::shared_ptr<::jom::io::JomListOf<JomCollisionPair>>
JomCollisionPair::new_JomCollisionPair_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomCollisionPair>>(std::move(data));
}

} // namespace com::vantrel::io::jom::game
