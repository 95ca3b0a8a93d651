/*
 * Reads and writes a behaviour attached to an owner. Its flag and id sit in the record, but its
 * attribute values form a separate list, whose address is what the properties field stores.
 * Writing therefore goes from allocateNew to createProperties and then to filling the returned
 * list; reading goes through getProperties.
 */
#include "com/vantrel/io/jom/snippet/JomSnippet.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::snippet {

// The pointer is copied rather than moved because both the base and the list view need it.
JomSnippet::JomSnippet(std::shared_ptr<::jom::io::JomIO> data)
    : ::jom::core::JomObject(data), _properties(data) {
    initializeType();
}

const ::jom::core::JomType* JomSnippet::getJomType() const {
    return JOM_SNIPPET;
}

void JomSnippet::allocateNew() {
    setAddress(m_data->allocate(JOM_SNIPPET->getSize()));
}

bool JomSnippet::getEnabled() const {
    return m_data->readBool(m_address + JomSnippet::enabled->getAddress());
}

void JomSnippet::setEnabled(bool value) {
    m_data->writeBool(m_address + JomSnippet::enabled->getAddress(), value);
}

int JomSnippet::getId() const {
    return m_data->readInt(m_address + JomSnippet::id->getAddress());
}

void JomSnippet::setId(int value) {
    m_data->writeInt(m_address + JomSnippet::id->getAddress(), value);
}

::jom::io::JomListOf<JomAttribute>& JomSnippet::getProperties() {
    // The address is read afresh because this view may have moved to another snippet. The single
    // _properties view is moved too, so a reference returned earlier follows it.
    _properties.setAddress(m_data->readInt(m_address + JomSnippet::properties->getAddress()));
    return _properties;
}

::jom::io::JomListOf<JomAttribute>& JomSnippet::createProperties(int length) {
    // The list must exist before its address can be stored. If the record is at 100, the field
    // offset is 8 and the list lands at 400, then 400 is written at 108, where getProperties reads
    // it.
    _properties.allocateNew(length);
    m_data->writeInt(m_address + JomSnippet::properties->getAddress(), _properties.getAddress());
    return _properties;
}

::jom::io::JomListBase* JomSnippet::listNamed(std::string_view field) {
    // Hands out the member without reading the record, so the list is at whatever address was last
    // set on it.
    if (field == "properties")
        return &_properties;
    return ::jom::core::JomObject::listNamed(field);
}

void JomSnippet::initializeType() {
    if (JOM_SNIPPET)
        return;
    JOM_SNIPPET = ::jom::core::ComposedType::create("JomSnippet");
    JOM_SNIPPET->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomSnippet>(data);
        });
    enabled = JOM_SNIPPET->createField("enabled", ::jom::core::JomTypes::BOOLEAN());
    id = JOM_SNIPPET->createField("id", ::jom::core::JomTypes::INTEGER());
    properties = JOM_SNIPPET->createField("properties", ::jom::core::JomTypes::LIST());
}

::jom::core::ComposedType* JomSnippet::staticType() {
    initializeType();
    return JOM_SNIPPET;
}

std::shared_ptr<::jom::io::JomListOf<JomSnippet>>
JomSnippet::new_JomSnippet_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomSnippet>>(std::move(data));
}

} // namespace com::vantrel::io::jom::snippet
