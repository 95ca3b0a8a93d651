/*
 * Reads and writes one key and value pair of a map, kept as a record in a JomIO. The key is text
 * handled by the JomIO itself, while the value can vary in kind and goes through JomDynamicHelper.
 * Both are found by adding a handle's offset to the view's address.
 */
#include "com/vantrel/io/jom/snippet/JomMapElement.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomDynamicHelper.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::snippet {

JomMapElement::JomMapElement(std::shared_ptr<::jom::io::JomIO> data) : ::jom::core::JomObject(data) {
    initializeType();
}

const ::jom::core::JomType* JomMapElement::getJomType() const {
    return JOM_MAP_ELEMENT;
}

void JomMapElement::allocateNew() {
    setAddress(m_data->allocate(JOM_MAP_ELEMENT->getSize()));
}

const std::string& JomMapElement::getKey() const {
    return m_data->readString(m_address + JomMapElement::key->getAddress());
}

// Looks at no other entry, so a duplicate key goes unnoticed here, and an empty key is passed on
// like any other.
void JomMapElement::setKey(const std::string& value) {
    m_data->writeString(m_address + JomMapElement::key->getAddress(), value);
}

::runtime::Dynamic JomMapElement::getValue() const {
    return ::jom::io::JomDynamicHelper::readDynamic(m_data, m_address + JomMapElement::value->getAddress());
}

// With the entry at 60 and a value offset of 4, the helper is told to write at 64. The key is left
// as it was.
void JomMapElement::setValue(const ::runtime::Dynamic& value) {
    ::jom::io::JomDynamicHelper::writeDynamic(*m_data, m_address + JomMapElement::value->getAddress(), value);
}

void JomMapElement::initializeType() {
    if (JOM_MAP_ELEMENT)
        return;
    JOM_MAP_ELEMENT = ::jom::core::ComposedType::create("JomMapElement");
    JOM_MAP_ELEMENT->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomMapElement>(data);
        });
    key = JOM_MAP_ELEMENT->createField("key", ::jom::core::JomTypes::STRING());
    value = JOM_MAP_ELEMENT->createField("value", ::jom::core::JomTypes::DYNAMIC());
}

::jom::core::ComposedType* JomMapElement::staticType() {
    // Covers callers that need the type before a JomMapElement has been constructed.
    initializeType();
    return JOM_MAP_ELEMENT;
}

std::shared_ptr<::jom::io::JomListOf<JomMapElement>>
JomMapElement::new_JomMapElement_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomMapElement>>(std::move(data));
}

} // namespace com::vantrel::io::jom::snippet
