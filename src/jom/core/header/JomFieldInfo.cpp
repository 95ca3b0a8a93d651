/*
 * Reads and writes one field description in place through a shared JomIO. The static descriptors
 * supply the offsets, and each accessor adds its own to the view's address, so the view has to be
 * placed by setAddress or allocateNew first. The constructor builds the descriptors, which are
 * null until then.
 */
#include "jom/core/header/JomFieldInfo.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace jom::core::header {

JomFieldInfo::JomFieldInfo(std::shared_ptr<::jom::io::JomIO> data) : ::jom::core::JomObject(data) {
    initializeType();
}

const ::jom::core::JomType* JomFieldInfo::getJomType() const {
    return JOM_FIELD_INFO;
}

void JomFieldInfo::allocateNew() {
    setAddress(m_data->allocate(JOM_FIELD_INFO->getSize()));
}

// The record's slot is 4 bytes wide and holds a string table index, not the characters.
const std::string& JomFieldInfo::getName() const {
    return m_data->readString(m_address + JomFieldInfo::name->getAddress());
}

void JomFieldInfo::setName(const std::string& value) {
    m_data->writeString(m_address + JomFieldInfo::name->getAddress(), value);
}

const std::string& JomFieldInfo::getType() const {
    return m_data->readString(m_address + JomFieldInfo::type->getAddress());
}

void JomFieldInfo::setType(const std::string& value) {
    m_data->writeString(m_address + JomFieldInfo::type->getAddress(), value);
}

// Two offsets meet here: the descriptor's address says where the number sits in this record, and
// the number itself is the offset of the field being described.
int JomFieldInfo::getFieldAddress() const {
    return m_data->readInt(m_address + JomFieldInfo::fieldAddress->getAddress());
}

void JomFieldInfo::setFieldAddress(int value) {
    m_data->writeInt(m_address + JomFieldInfo::fieldAddress->getAddress(), value);
}

void JomFieldInfo::initializeType() {
    // Types are compared by identity, so a second build would yield a type that no longer matches
    // the first.
    if (JOM_FIELD_INFO)
        return;
    JOM_FIELD_INFO = ::jom::core::ComposedType::create("JomFieldInfo");
    JOM_FIELD_INFO->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomFieldInfo>(data);
        });
    // The order of these calls is the stored layout: name at 0, type at 4, fieldAddress at 8, 12
    // bytes in all.
    name = JOM_FIELD_INFO->createField("name", ::jom::core::JomTypes::STRING());
    type = JOM_FIELD_INFO->createField("type", ::jom::core::JomTypes::STRING());
    fieldAddress = JOM_FIELD_INFO->createField("fieldAddress", ::jom::core::JomTypes::INTEGER());
}

::jom::core::ComposedType* JomFieldInfo::staticType() {
    initializeType();
    return JOM_FIELD_INFO;
}

std::shared_ptr<::jom::io::JomListOf<JomFieldInfo>>
JomFieldInfo::new_JomFieldInfo_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomFieldInfo>>(std::move(data));
}

} // namespace jom::core::header
