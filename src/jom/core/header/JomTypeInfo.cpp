/*
 * Reads and writes one stored type description in place: names as string table entries, the rest
 * as integers. Accessors find their slot by adding a static descriptor's offset to the view's
 * address, so moving the view makes the same object describe another type. The descriptors are
 * built once, by the first constructor or staticType call.
 */
#include "jom/core/header/JomTypeInfo.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace jom::core::header {

JomTypeInfo::JomTypeInfo(std::shared_ptr<::jom::io::JomIO> data) : ::jom::core::JomObject(data) {
    initializeType();
}

const ::jom::core::JomType* JomTypeInfo::getJomType() const {
    return JOM_TYPE_INFO;
}

void JomTypeInfo::allocateNew() {
    // Reserves the 16 bytes of this description itself, not the size stored in it for the
    // described type.
    setAddress(m_data->allocate(JOM_TYPE_INFO->getSize()));
}

const std::string& JomTypeInfo::getName() const {
    return m_data->readString(m_address + JomTypeInfo::name->getAddress());
}

void JomTypeInfo::setName(const std::string& value) {
    m_data->writeString(m_address + JomTypeInfo::name->getAddress(), value);
}

const std::string& JomTypeInfo::getParent() const {
    return m_data->readString(m_address + JomTypeInfo::parent->getAddress());
}

void JomTypeInfo::setParent(const std::string& value) {
    m_data->writeString(m_address + JomTypeInfo::parent->getAddress(), value);
}

// Answers the bare stored integer; turning it into a view of the fields is left to the caller.
int JomTypeInfo::getFieldsPointer() const {
    return m_data->readInt(m_address + JomTypeInfo::fieldsPointer->getAddress());
}

void JomTypeInfo::setFieldsPointer(int value) {
    m_data->writeInt(m_address + JomTypeInfo::fieldsPointer->getAddress(), value);
}

// Reads the size recorded in the file, which is separate from JOM_TYPE_INFO->getSize(), the length
// of this record.
int JomTypeInfo::getSize() const {
    return m_data->readInt(m_address + JomTypeInfo::size->getAddress());
}

void JomTypeInfo::setSize(int value) {
    m_data->writeInt(m_address + JomTypeInfo::size->getAddress(), value);
}

void JomTypeInfo::initializeType() {
    // The guard keeps a repeated call from registering a second type and redirecting the shared
    // descriptors to it.
    if (JOM_TYPE_INFO)
        return;
    JOM_TYPE_INFO = ::jom::core::ComposedType::create("JomTypeInfo");
    JOM_TYPE_INFO->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomTypeInfo>(data);
        });
    // Each call appends at the current end, so the order gives name at 0, parent at 4,
    // fieldsPointer at 8 and size at 12.
    name = JOM_TYPE_INFO->createField("name", ::jom::core::JomTypes::STRING());
    parent = JOM_TYPE_INFO->createField("parent", ::jom::core::JomTypes::STRING());
    fieldsPointer = JOM_TYPE_INFO->createField("fieldsPointer", ::jom::core::JomTypes::INTEGER());
    size = JOM_TYPE_INFO->createField("size", ::jom::core::JomTypes::INTEGER());
}

::jom::core::ComposedType* JomTypeInfo::staticType() {
    // Lets a caller obtain the type before any view of it exists.
    initializeType();
    return JOM_TYPE_INFO;
}

std::shared_ptr<::jom::io::JomListOf<JomTypeInfo>>
JomTypeInfo::new_JomTypeInfo_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomTypeInfo>>(std::move(data));
}

} // namespace jom::core::header
