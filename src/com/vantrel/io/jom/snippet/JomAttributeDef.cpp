/*
 * Reads and writes the record that describes one attribute of a behaviour, and registers that
 * record's type. Views carry no copy of the fields: getters and setters go to the JomIO at the
 * view's address plus the offset held by a static JomField. Two views at the same address on the
 * same JomIO therefore work on the same record. initializeType fills the handles, and both the
 * constructor and staticType call it.
 */
#include "com/vantrel/io/jom/snippet/JomAttributeDef.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomDynamicHelper.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::snippet {

JomAttributeDef::JomAttributeDef(std::shared_ptr<::jom::io::JomIO> data) : ::jom::core::JomObject(data) {
    // Runs before an accessor can be called on the view, so the static handles they dereference
    // are already filled.
    initializeType();
}

// Needs no call to initializeType: a view exists here, so its constructor has already built the
// type.
const ::jom::core::JomType* JomAttributeDef::getJomType() const {
    return JOM_ATTRIBUTE_DEF;
}

// A second call reserves another record and leaves the view there; strings, flags and numbers set
// earlier stay with the former record and are not carried over.
void JomAttributeDef::allocateNew() {
    setAddress(m_data->allocate(JOM_ATTRIBUTE_DEF->getSize()));
}

// Passes on the reference from readString without copying. How long it stays valid is up to the
// JomIO, so a caller that keeps the text for long should copy it.
const std::string& JomAttributeDef::getType() const {
    return m_data->readString(m_address + JomAttributeDef::type->getAddress());
}

void JomAttributeDef::setType(const std::string& value) {
    m_data->writeString(m_address + JomAttributeDef::type->getAddress(), value);
}

::runtime::Dynamic JomAttributeDef::getDefaultValue() const {
    return ::jom::io::JomDynamicHelper::readDynamic(m_data,
                                                    m_address + JomAttributeDef::defaultValue->getAddress());
}

// Goes through the helper because the field does not fix the kind of value. The declared type text
// is neither consulted nor changed here.
void JomAttributeDef::setDefaultValue(const ::runtime::Dynamic& value) {
    ::jom::io::JomDynamicHelper::writeDynamic(*m_data,
                                              m_address + JomAttributeDef::defaultValue->getAddress(), value);
}

const std::string& JomAttributeDef::getDescription() const {
    return m_data->readString(m_address + JomAttributeDef::description->getAddress());
}

void JomAttributeDef::setDescription(const std::string& value) {
    m_data->writeString(m_address + JomAttributeDef::description->getAddress(), value);
}

const std::string& JomAttributeDef::getDropdown() const {
    return m_data->readString(m_address + JomAttributeDef::dropdown->getAddress());
}

void JomAttributeDef::setDropdown(const std::string& value) {
    m_data->writeString(m_address + JomAttributeDef::dropdown->getAddress(), value);
}

const std::string& JomAttributeDef::getFullname() const {
    return m_data->readString(m_address + JomAttributeDef::fullname->getAddress());
}

void JomAttributeDef::setFullname(const std::string& value) {
    m_data->writeString(m_address + JomAttributeDef::fullname->getAddress(), value);
}

bool JomAttributeDef::getHidden() const {
    return m_data->readBool(m_address + JomAttributeDef::hidden->getAddress());
}

void JomAttributeDef::setHidden(bool value) {
    m_data->writeBool(m_address + JomAttributeDef::hidden->getAddress(), value);
}

int JomAttributeDef::getId() const {
    return m_data->readInt(m_address + JomAttributeDef::id->getAddress());
}

void JomAttributeDef::setId(int value) {
    m_data->writeInt(m_address + JomAttributeDef::id->getAddress(), value);
}

const std::string& JomAttributeDef::getName() const {
    return m_data->readString(m_address + JomAttributeDef::name->getAddress());
}

void JomAttributeDef::setName(const std::string& value) {
    m_data->writeString(m_address + JomAttributeDef::name->getAddress(), value);
}

// With a record at 200 and an order offset of 32, the read is at 232; setOrder writes to the same
// place because it uses the same handle.
int JomAttributeDef::getOrder() const {
    return m_data->readInt(m_address + JomAttributeDef::order->getAddress());
}

void JomAttributeDef::setOrder(int value) {
    m_data->writeInt(m_address + JomAttributeDef::order->getAddress(), value);
}

void JomAttributeDef::initializeType() {
    // Keeps the type and its nine handles from being created a second time, since each
    // construction comes through here.
    if (JOM_ATTRIBUTE_DEF)
        return;
    JOM_ATTRIBUTE_DEF = ::jom::core::ComposedType::create("JomAttributeDef");
    JOM_ATTRIBUTE_DEF->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomAttributeDef>(data);
        });
    // Each field with accessors above needs its handle created here, as a handle left null would
    // be dereferenced by them. The JomTypes constant has to match the read and write calls used
    // there, for example BOOLEAN with readBool and writeBool.
    type = JOM_ATTRIBUTE_DEF->createField("type", ::jom::core::JomTypes::STRING());
    defaultValue = JOM_ATTRIBUTE_DEF->createField("defaultValue", ::jom::core::JomTypes::DYNAMIC());
    description = JOM_ATTRIBUTE_DEF->createField("description", ::jom::core::JomTypes::STRING());
    dropdown = JOM_ATTRIBUTE_DEF->createField("dropdown", ::jom::core::JomTypes::STRING());
    fullname = JOM_ATTRIBUTE_DEF->createField("fullname", ::jom::core::JomTypes::STRING());
    hidden = JOM_ATTRIBUTE_DEF->createField("hidden", ::jom::core::JomTypes::BOOLEAN());
    id = JOM_ATTRIBUTE_DEF->createField("id", ::jom::core::JomTypes::INTEGER());
    name = JOM_ATTRIBUTE_DEF->createField("name", ::jom::core::JomTypes::STRING());
    order = JOM_ATTRIBUTE_DEF->createField("order", ::jom::core::JomTypes::INTEGER());
}

::jom::core::ComposedType* JomAttributeDef::staticType() {
    initializeType();
    return JOM_ATTRIBUTE_DEF;
}

// Takes the pointer by value and moves it on, so the list receives that share of the JomIO without
// a further copy.
std::shared_ptr<::jom::io::JomListOf<JomAttributeDef>>
JomAttributeDef::new_JomAttributeDef_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomAttributeDef>>(std::move(data));
}

} // namespace com::vantrel::io::jom::snippet
