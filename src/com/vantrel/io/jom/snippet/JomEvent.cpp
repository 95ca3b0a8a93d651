/*
 * Exposes one event of a behaviour definition as getters and setters over a JomIO record. The
 * object holds no event data itself; its address decides which record is read, so moving the view
 * switches it to another event. Field offsets are set up once for all views by initializeType,
 * reached from the constructor or staticType.
 */
#include "com/vantrel/io/jom/snippet/JomEvent.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::snippet {

JomEvent::JomEvent(std::shared_ptr<::jom::io::JomIO> data) : ::jom::core::JomObject(data) {
    initializeType();
}

const ::jom::core::JomType* JomEvent::getJomType() const {
    return JOM_EVENT;
}

// Reserves one record for all six fields, so the setters may then run in any order.
void JomEvent::allocateNew() {
    setAddress(m_data->allocate(JOM_EVENT->getSize()));
}

const std::string& JomEvent::getDisplayName() const {
    return m_data->readString(m_address + JomEvent::displayName->getAddress());
}

// displayName and name are stored apart: setting one does not change the other.
void JomEvent::setDisplayName(const std::string& value) {
    m_data->writeString(m_address + JomEvent::displayName->getAddress(), value);
}

bool JomEvent::getEnabled() const {
    return m_data->readBool(m_address + JomEvent::enabled->getAddress());
}

void JomEvent::setEnabled(bool value) {
    m_data->writeBool(m_address + JomEvent::enabled->getAddress(), value);
}

int JomEvent::getId() const {
    return m_data->readInt(m_address + JomEvent::id->getAddress());
}

void JomEvent::setId(int value) {
    m_data->writeInt(m_address + JomEvent::id->getAddress(), value);
}

const std::string& JomEvent::getName() const {
    return m_data->readString(m_address + JomEvent::name->getAddress());
}

void JomEvent::setName(const std::string& value) {
    m_data->writeString(m_address + JomEvent::name->getAddress(), value);
}

int JomEvent::getOrder() const {
    return m_data->readInt(m_address + JomEvent::order->getAddress());
}

// Passes the number on as given, with no range check and no comparison with other events, so equal
// orders are not rejected here.
void JomEvent::setOrder(int value) {
    m_data->writeInt(m_address + JomEvent::order->getAddress(), value);
}

bool JomEvent::getRepeats() const {
    return m_data->readBool(m_address + JomEvent::repeats->getAddress());
}

void JomEvent::setRepeats(bool value) {
    m_data->writeBool(m_address + JomEvent::repeats->getAddress(), value);
}

void JomEvent::initializeType() {
    // Without this guard a second JomEvent would create the type again and replace the shared
    // handles.
    if (JOM_EVENT)
        return;
    JOM_EVENT = ::jom::core::ComposedType::create("JomEvent");
    JOM_EVENT->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomEvent>(data);
        });
    // The text names the field within the type; the returned handle is what the accessors ask for
    // the offset.
    displayName = JOM_EVENT->createField("displayName", ::jom::core::JomTypes::STRING());
    enabled = JOM_EVENT->createField("enabled", ::jom::core::JomTypes::BOOLEAN());
    id = JOM_EVENT->createField("id", ::jom::core::JomTypes::INTEGER());
    name = JOM_EVENT->createField("name", ::jom::core::JomTypes::STRING());
    order = JOM_EVENT->createField("order", ::jom::core::JomTypes::INTEGER());
    repeats = JOM_EVENT->createField("repeats", ::jom::core::JomTypes::BOOLEAN());
}

::jom::core::ComposedType* JomEvent::staticType() {
    initializeType();
    return JOM_EVENT;
}

std::shared_ptr<::jom::io::JomListOf<JomEvent>>
JomEvent::new_JomEvent_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomEvent>>(std::move(data));
}

} // namespace com::vantrel::io::jom::snippet
