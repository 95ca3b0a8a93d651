/*
 * Gives typed access to an attribute record held in a JomIO. An accessor adds its field's offset
 * to the view's address and passes the sum to the JomIO or, for the dynamic value, to
 * JomDynamicHelper. The offsets come from static handles filled once by initializeType, which the
 * constructor calls, so a new view lacks only an address.
 */
#include "com/vantrel/io/jom/snippet/JomAttribute.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomDynamicHelper.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::snippet {

JomAttribute::JomAttribute(std::shared_ptr<::jom::io::JomIO> data) : ::jom::core::JomObject(data) {
    initializeType();
}

const ::jom::core::JomType* JomAttribute::getJomType() const {
    return JOM_ATTRIBUTE;
}

// Moves this view to a newly reserved record; nothing from its former record is copied over. Call
// it before the setters when writing a new attribute.
void JomAttribute::allocateNew() {
    setAddress(m_data->allocate(JOM_ATTRIBUTE->getSize()));
}

int JomAttribute::getId() const {
    return m_data->readInt(m_address + JomAttribute::id->getAddress());
}

void JomAttribute::setId(int value) {
    m_data->writeInt(m_address + JomAttribute::id->getAddress(), value);
}

const std::string& JomAttribute::getType() const {
    return m_data->readString(m_address + JomAttribute::type->getAddress());
}

// Stores the type text only. The value field stays as it is, so a writer changing one must keep
// the other in step.
void JomAttribute::setType(const std::string& value) {
    m_data->writeString(m_address + JomAttribute::type->getAddress(), value);
}

::runtime::Dynamic JomAttribute::getValue() const {
    return ::jom::io::JomDynamicHelper::readDynamic(m_data, m_address + JomAttribute::value->getAddress());
}

void JomAttribute::setValue(const ::runtime::Dynamic& value) {
    ::jom::io::JomDynamicHelper::writeDynamic(*m_data, m_address + JomAttribute::value->getAddress(), value);
}

void JomAttribute::initializeType() {
    if (JOM_ATTRIBUTE)
        return;
    JOM_ATTRIBUTE = ::jom::core::ComposedType::create("JomAttribute");
    JOM_ATTRIBUTE->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            // The constructor calls initializeType again, which returns at the guard because
            // JOM_ATTRIBUTE is already set.
            return std::make_shared<JomAttribute>(data);
        });
    id = JOM_ATTRIBUTE->createField("id", ::jom::core::JomTypes::INTEGER());
    type = JOM_ATTRIBUTE->createField("type", ::jom::core::JomTypes::STRING());
    value = JOM_ATTRIBUTE->createField("value", ::jom::core::JomTypes::DYNAMIC());
}

::jom::core::ComposedType* JomAttribute::staticType() {
    initializeType();
    return JOM_ATTRIBUTE;
}

std::shared_ptr<::jom::io::JomListOf<JomAttribute>>
JomAttribute::new_JomAttribute_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomAttribute>>(std::move(data));
}

} // namespace com::vantrel::io::jom::snippet
