/*
 * Reads and writes collision group records, which consist of an id and a name. The type
 * description is built on first construction or by staticType, and the accessors use its handles
 * to find each field relative to m_address.
 */
#include "com/vantrel/io/jom/game/JomCollisionGroup.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::game {

JomCollisionGroup::JomCollisionGroup(std::shared_ptr<::jom::io::JomIO> data) : ::jom::core::JomObject(data) {
    initializeType();
}

const ::jom::core::JomType* JomCollisionGroup::getJomType() const {
    return JOM_COLLISION_GROUP;
}

void JomCollisionGroup::allocateNew() {
    // Must run before the setters when a new record is wanted; otherwise they overwrite whatever
    // record the view points at.
    setAddress(m_data->allocate(JOM_COLLISION_GROUP->getSize()));
}

int JomCollisionGroup::getId() const {
    return m_data->readInt(m_address + JomCollisionGroup::id->getAddress());
}

void JomCollisionGroup::setId(int value) {
    m_data->writeInt(m_address + JomCollisionGroup::id->getAddress(), value);
}

const std::string& JomCollisionGroup::getName() const {
    // With a record at 48 and a name offset of 4, the string is looked up at 52.
    return m_data->readString(m_address + JomCollisionGroup::name->getAddress());
}

void JomCollisionGroup::setName(const std::string& value) {
    m_data->writeString(m_address + JomCollisionGroup::name->getAddress(), value);
}

void JomCollisionGroup::initializeType() {
    if (JOM_COLLISION_GROUP)
        return;
    JOM_COLLISION_GROUP = ::jom::core::ComposedType::create("JomCollisionGroup");
    // The lambda captures nothing and receives the data as an argument, so one instantiator serves
    // any JomIO.
    JOM_COLLISION_GROUP->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomCollisionGroup>(data);
        });
    id = JOM_COLLISION_GROUP->createField("id", ::jom::core::JomTypes::INTEGER());
    name = JOM_COLLISION_GROUP->createField("name", ::jom::core::JomTypes::STRING());
}

::jom::core::ComposedType* JomCollisionGroup::staticType() {
    // Makes the pointer valid even if no collision group has been constructed yet.
    initializeType();
    return JOM_COLLISION_GROUP;
}

std::shared_ptr<::jom::io::JomListOf<JomCollisionGroup>>
JomCollisionGroup::new_JomCollisionGroup_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomCollisionGroup>>(std::move(data));
}

} // namespace com::vantrel::io::jom::game
