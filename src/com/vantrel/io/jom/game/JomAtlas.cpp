/*
 * Reads and writes atlas records: an id, a name, a flag and a list of member numbers. The members
 * are held as plain ints in a separate list, and the record keeps only that list's address.
 * Constructing a view builds the type and its handles if needed; a new record then needs
 * allocateNew before anything is set.
 */
#include "com/vantrel/io/jom/game/JomAtlas.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::game {

// The member list view gets the same data as the base, so addresses stored in the record mean the
// same to both.
JomAtlas::JomAtlas(std::shared_ptr<::jom::io::JomIO> data) : ::jom::core::JomObject(data), _members(data) {
    initializeType();
}

const ::jom::core::JomType* JomAtlas::getJomType() const {
    return JOM_ATLAS;
}

void JomAtlas::allocateNew() {
    setAddress(m_data->allocate(JOM_ATLAS->getSize()));
}

int JomAtlas::getId() const {
    return m_data->readInt(m_address + JomAtlas::id->getAddress());
}

void JomAtlas::setId(int value) {
    m_data->writeInt(m_address + JomAtlas::id->getAddress(), value);
}

const std::string& JomAtlas::getName() const {
    return m_data->readString(m_address + JomAtlas::name->getAddress());
}

void JomAtlas::setName(const std::string& value) {
    m_data->writeString(m_address + JomAtlas::name->getAddress(), value);
}

::jom::io::JomIntList& JomAtlas::getMembers() {
    // Follows the address stored in the current record; the returned view is a member of this
    // object and moves again on the next call.
    _members.setAddress(m_data->readInt(m_address + JomAtlas::members->getAddress()));
    return _members;
}

::jom::io::JomIntList& JomAtlas::createMembers(int length) {
    _members.allocateNew(length);
    // Until this write, the new list exists in the data but the atlas record does not refer to it.
    m_data->writeInt(m_address + JomAtlas::members->getAddress(), _members.getAddress());
    return _members;
}

bool JomAtlas::getAllScenes() const {
    return m_data->readBool(m_address + JomAtlas::allScenes->getAddress());
}

void JomAtlas::setAllScenes(bool value) {
    m_data->writeBool(m_address + JomAtlas::allScenes->getAddress(), value);
}

::jom::io::JomListBase* JomAtlas::listNamed(std::string_view field) {
    // Hands out the view without moving it to the current record, unlike getMembers.
    if (field == "members")
        return &_members;
    return ::jom::core::JomObject::listNamed(field);
}

void JomAtlas::initializeType() {
    // Later calls stop here, so constructing many atlas views registers the fields once.
    if (JOM_ATLAS)
        return;
    JOM_ATLAS = ::jom::core::ComposedType::create("JomAtlas");
    JOM_ATLAS->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomAtlas>(data);
        });
    id = JOM_ATLAS->createField("id", ::jom::core::JomTypes::INTEGER());
    name = JOM_ATLAS->createField("name", ::jom::core::JomTypes::STRING());
    members = JOM_ATLAS->createField("members", ::jom::core::JomTypes::LIST());
    allScenes = JOM_ATLAS->createField("allScenes", ::jom::core::JomTypes::BOOLEAN());
}

::jom::core::ComposedType* JomAtlas::staticType() {
    initializeType();
    return JOM_ATLAS;
}

std::shared_ptr<::jom::io::JomListOf<JomAtlas>>
JomAtlas::new_JomAtlas_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomAtlas>>(std::move(data));
}

} // namespace com::vantrel::io::jom::game
