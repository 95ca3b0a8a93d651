/*
 * Gives access to a small record of two strings, a name and a type, kept in a JomIO. The
 * constructor makes sure that the shared type exists, and the accessors then add a field's address
 * to the record's own. For a new record, allocateNew has to come before the setters.
 */
#include "com/vantrel/io/jom/JomBlank.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom {

JomBlank::JomBlank(std::shared_ptr<::jom::io::JomIO> data) : ::jom::core::JomObject(data) {
    initializeType();
}

const ::jom::core::JomType* JomBlank::getJomType() const {
    return JOM_BLANK;
}

void JomBlank::allocateNew() {
    setAddress(m_data->allocate(JOM_BLANK->getSize()));
}

const std::string& JomBlank::getName() const {
    // The reference is passed on from the data object; no copy is made here.
    return m_data->readString(m_address + JomBlank::name->getAddress());
}

void JomBlank::setName(const std::string& value) {
    m_data->writeString(m_address + JomBlank::name->getAddress(), value);
}

const std::string& JomBlank::getType() const {
    return m_data->readString(m_address + JomBlank::type->getAddress());
}

void JomBlank::setType(const std::string& value) {
    m_data->writeString(m_address + JomBlank::type->getAddress(), value);
}

void JomBlank::initializeType() {
    // Keeps the type and fields of the first call. There is no base type to prepare and no inherit
    // call, since the class derives directly from JomObject.
    if (JOM_BLANK)
        return;
    JOM_BLANK = ::jom::core::ComposedType::create("JomBlank");
    JOM_BLANK->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomBlank>(data);
        });
    name = JOM_BLANK->createField("name", ::jom::core::JomTypes::STRING());
    type = JOM_BLANK->createField("type", ::jom::core::JomTypes::STRING());
}

::jom::core::ComposedType* JomBlank::staticType() {
    initializeType();
    return JOM_BLANK;
}

std::shared_ptr<::jom::io::JomListOf<JomBlank>>
JomBlank::new_JomBlank_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomBlank>>(std::move(data));
}

} // namespace com::vantrel::io::jom
