/*
 * Gives typed access to sound records in a shared JomIO store, and builds the type object that
 * describes their layout. Construction builds that type if needed, then the view is aimed at a
 * record by an address or by allocateNew, and the accessors work at m_address plus the field's
 * offset. Values go straight to the store, so two views at the same address see each other's
 * changes.
 */
#include "com/vantrel/io/jom/JomMusic.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom {

// The base class takes the store; no record address is given here, so a new view has to be aimed
// before its accessors are of use.
JomMusic::JomMusic(std::shared_ptr<::jom::io::JomIO> data) : JomResource(data) {
    initializeType();
}

const ::jom::core::JomType* JomMusic::getJomType() const {
    return JOM_MUSIC;
}

void JomMusic::allocateNew() {
    setAddress(m_data->allocate(JOM_MUSIC->getSize()));
}

bool JomMusic::getLoop() const {
    return m_data->readBool(m_address + JomMusic::loop->getAddress());
}

void JomMusic::setLoop(bool value) {
    m_data->writeBool(m_address + JomMusic::loop->getAddress(), value);
}

int JomMusic::getPan() const {
    return m_data->readInt(m_address + JomMusic::pan->getAddress());
}

void JomMusic::setPan(int value) {
    m_data->writeInt(m_address + JomMusic::pan->getAddress(), value);
}

bool JomMusic::getStream() const {
    return m_data->readBool(m_address + JomMusic::stream->getAddress());
}

void JomMusic::setStream(bool value) {
    m_data->writeBool(m_address + JomMusic::stream->getAddress(), value);
}

// This is the record's own string field, not the schema type, which getJomType() returns.
const std::string& JomMusic::getType() const {
    return m_data->readString(m_address + JomMusic::type->getAddress());
}

void JomMusic::setType(const std::string& value) {
    m_data->writeString(m_address + JomMusic::type->getAddress(), value);
}

int JomMusic::getVolume() const {
    return m_data->readInt(m_address + JomMusic::volume->getAddress());
}

void JomMusic::setVolume(int value) {
    m_data->writeInt(m_address + JomMusic::volume->getAddress(), value);
}

void JomMusic::initializeType() {
    if (JOM_MUSIC)
        return;
    JomResource::initializeType();
    JOM_MUSIC = ::jom::core::ComposedType::create("JomMusic");
    // The lambda only runs when a view is asked for. By then JOM_MUSIC is set, so the
    // initializeType() call in the constructor it invokes returns at once.
    JOM_MUSIC->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomMusic>(data);
        });
    JOM_MUSIC->inherit(JomResource::JOM_RESOURCE);
    loop = JOM_MUSIC->createField("loop", ::jom::core::JomTypes::BOOLEAN());
    pan = JOM_MUSIC->createField("pan", ::jom::core::JomTypes::INTEGER());
    stream = JOM_MUSIC->createField("stream", ::jom::core::JomTypes::BOOLEAN());
    type = JOM_MUSIC->createField("type", ::jom::core::JomTypes::STRING());
    volume = JOM_MUSIC->createField("volume", ::jom::core::JomTypes::INTEGER());
}

::jom::core::ComposedType* JomMusic::staticType() {
    initializeType();
    return JOM_MUSIC;
}

std::shared_ptr<::jom::io::JomListOf<JomMusic>>
JomMusic::new_JomMusic_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomMusic>>(std::move(data));
}

} // namespace com::vantrel::io::jom
