/*
 * Reads and writes a small record of one int and three strings at the view's address in a shared
 * JomIO. initializeType creates the static type and its four descriptors, the constructor makes
 * sure that has happened, and the accessors then add a descriptor's offset to m_address. The
 * record has no lists, so unlike a scene it needs no member views and no listNamed.
 */
#include "com/vantrel/io/jom/scene/JomSceneHeader.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::scene {

JomSceneHeader::JomSceneHeader(std::shared_ptr<::jom::io::JomIO> data) : ::jom::core::JomObject(data) {
    initializeType();
}

const ::jom::core::JomType* JomSceneHeader::getJomType() const {
    return JOM_SCENE_HEADER;
}

void JomSceneHeader::allocateNew() {
    // The constructor has already built the type, so its size can be asked for here. The setters
    // write to this record until the view is moved again.
    setAddress(m_data->allocate(JOM_SCENE_HEADER->getSize()));
}

int JomSceneHeader::getId() const {
    return m_data->readInt(m_address + JomSceneHeader::id->getAddress());
}

void JomSceneHeader::setId(int value) {
    m_data->writeInt(m_address + JomSceneHeader::id->getAddress(), value);
}

const std::string& JomSceneHeader::getName() const {
    return m_data->readString(m_address + JomSceneHeader::name->getAddress());
}

void JomSceneHeader::setName(const std::string& value) {
    m_data->writeString(m_address + JomSceneHeader::name->getAddress(), value);
}

const std::string& JomSceneHeader::getDescription() const {
    return m_data->readString(m_address + JomSceneHeader::description->getAddress());
}

void JomSceneHeader::setDescription(const std::string& value) {
    m_data->writeString(m_address + JomSceneHeader::description->getAddress(), value);
}

const std::string& JomSceneHeader::getFormat() const {
    return m_data->readString(m_address + JomSceneHeader::format->getAddress());
}

void JomSceneHeader::setFormat(const std::string& value) {
    m_data->writeString(m_address + JomSceneHeader::format->getAddress(), value);
}

void JomSceneHeader::initializeType() {
    // A later call stops here, which keeps the descriptors from being replaced.
    if (JOM_SCENE_HEADER)
        return;
    JOM_SCENE_HEADER = ::jom::core::ComposedType::create("JomSceneHeader");
    JOM_SCENE_HEADER->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomSceneHeader>(data);
        });
    // These descriptors are separate from the ones of the same name in JomScene, so offsets must
    // not be mixed between the two types.
    id = JOM_SCENE_HEADER->createField("id", ::jom::core::JomTypes::INTEGER());
    name = JOM_SCENE_HEADER->createField("name", ::jom::core::JomTypes::STRING());
    description = JOM_SCENE_HEADER->createField("description", ::jom::core::JomTypes::STRING());
    format = JOM_SCENE_HEADER->createField("format", ::jom::core::JomTypes::STRING());
}

::jom::core::ComposedType* JomSceneHeader::staticType() {
    // Builds the type if no header has been constructed yet.
    initializeType();
    return JOM_SCENE_HEADER;
}

std::shared_ptr<::jom::io::JomListOf<JomSceneHeader>>
JomSceneHeader::new_JomSceneHeader_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomSceneHeader>>(std::move(data));
}

} // namespace com::vantrel::io::jom::scene
