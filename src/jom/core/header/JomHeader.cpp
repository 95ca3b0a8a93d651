/*
 * Gives typed access to the head record of a file through a shared JomIO. Each accessor adds a
 * static descriptor's offset to the view's address; integers go straight to JomIO, while the root
 * goes through JomDynamicHelper because it carries its own type code. A writer calls allocateNew
 * before the setters, and a reader places the view with setAddress.
 */
#include "jom/core/header/JomHeader.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomDynamicHelper.h"
#include "jom/io/JomIO.h"

namespace jom::core::header {

JomHeader::JomHeader(std::shared_ptr<::jom::io::JomIO> data) : ::jom::core::JomObject(data) {
    // Has to run before any accessor, since they dereference descriptors that are null until the
    // type is built.
    initializeType();
}

const ::jom::core::JomType* JomHeader::getJomType() const {
    return JOM_HEADER;
}

void JomHeader::allocateNew() {
    // The type is complete by now, so its size covers all five fields: four integers of 4 bytes
    // and a dynamic of 8 give 24.
    setAddress(m_data->allocate(JOM_HEADER->getSize()));
}

int JomHeader::getVersion() const {
    return m_data->readInt(m_address + JomHeader::version->getAddress());
}

void JomHeader::setVersion(int value) {
    m_data->writeInt(m_address + JomHeader::version->getAddress(), value);
}

int JomHeader::getTypeTableHash() const {
    return m_data->readInt(m_address + JomHeader::typeTableHash->getAddress());
}

void JomHeader::setTypeTableHash(int value) {
    m_data->writeInt(m_address + JomHeader::typeTableHash->getAddress(), value);
}

// The pointer comes back as the stored integer; reading it neither follows it nor moves this view.
int JomHeader::getTypeTablePointer() const {
    return m_data->readInt(m_address + JomHeader::typeTablePointer->getAddress());
}

void JomHeader::setTypeTablePointer(int value) {
    m_data->writeInt(m_address + JomHeader::typeTablePointer->getAddress(), value);
}

int JomHeader::getStringTablePointer() const {
    return m_data->readInt(m_address + JomHeader::stringTablePointer->getAddress());
}

void JomHeader::setStringTablePointer(int value) {
    m_data->writeInt(m_address + JomHeader::stringTablePointer->getAddress(), value);
}

::runtime::Dynamic JomHeader::getRoot() const {
    return ::jom::io::JomDynamicHelper::readDynamic(m_data, m_address + JomHeader::root->getAddress());
}

void JomHeader::setRoot(const ::runtime::Dynamic& value) {
    ::jom::io::JomDynamicHelper::writeDynamic(*m_data, m_address + JomHeader::root->getAddress(), value);
}

void JomHeader::initializeType() {
    // Every later constructor call returns here, which keeps one type object for all headers and
    // leaves the descriptors pointing into it.
    if (JOM_HEADER)
        return;
    JOM_HEADER = ::jom::core::ComposedType::create("JomHeader");
    // The lambda captures nothing because an Instantiator is a plain function pointer; the data
    // source arrives as its argument.
    JOM_HEADER->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomHeader>(data);
        });
    // Reordering these calls would change the stored layout: version at 0, typeTableHash at 4,
    // typeTablePointer at 8, stringTablePointer at 12 and root at 16.
    version = JOM_HEADER->createField("version", ::jom::core::JomTypes::INTEGER());
    typeTableHash = JOM_HEADER->createField("typeTableHash", ::jom::core::JomTypes::INTEGER());
    typeTablePointer = JOM_HEADER->createField("typeTablePointer", ::jom::core::JomTypes::INTEGER());
    stringTablePointer = JOM_HEADER->createField("stringTablePointer", ::jom::core::JomTypes::INTEGER());
    root = JOM_HEADER->createField("root", ::jom::core::JomTypes::DYNAMIC());
}

::jom::core::ComposedType* JomHeader::staticType() {
    initializeType();
    return JOM_HEADER;
}

std::shared_ptr<::jom::io::JomListOf<JomHeader>>
JomHeader::new_JomHeader_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomHeader>>(std::move(data));
}

} // namespace jom::core::header
