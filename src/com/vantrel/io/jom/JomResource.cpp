/*
 * Implements the fields that all resource records share, and the root of their type building. A
 * subclass's initializeType calls the one here first and then inherits the finished layout, which
 * is why these accessors work unchanged on a font, a sound or an actor type. They use offsets from
 * the front of the record, so a subclass must keep this head in first place.
 */
#include "com/vantrel/io/jom/JomResource.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom {

// Runs before a subclass constructor's body, so the parent type is ready by the time the subclass
// builds its own.
JomResource::JomResource(std::shared_ptr<::jom::io::JomIO> data) : ::jom::core::JomObject(data) {
    initializeType();
}

const ::jom::core::JomType* JomResource::getJomType() const {
    return JOM_RESOURCE;
}

void JomResource::allocateNew() {
    // Only the view's address moves; nothing is copied from the record it pointed to before, so
    // fields are to be set after this call.
    setAddress(m_data->allocate(JOM_RESOURCE->getSize()));
}

int JomResource::getAtlasID() const {
    return m_data->readInt(m_address + JomResource::atlasID->getAddress());
}

void JomResource::setAtlasID(int value) {
    m_data->writeInt(m_address + JomResource::atlasID->getAddress(), value);
}

const std::string& JomResource::getDescription() const {
    return m_data->readString(m_address + JomResource::description->getAddress());
}

void JomResource::setDescription(const std::string& value) {
    m_data->writeString(m_address + JomResource::description->getAddress(), value);
}

int JomResource::getId() const {
    return m_data->readInt(m_address + JomResource::id->getAddress());
}

void JomResource::setId(int value) {
    m_data->writeInt(m_address + JomResource::id->getAddress(), value);
}

const std::string& JomResource::getName() const {
    return m_data->readString(m_address + JomResource::name->getAddress());
}

void JomResource::setName(const std::string& value) {
    m_data->writeString(m_address + JomResource::name->getAddress(), value);
}

void JomResource::initializeType() {
    if (JOM_RESOURCE)
        return;
    JOM_RESOURCE = ::jom::core::ComposedType::create("JomResource");
    JOM_RESOURCE->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomResource>(data);
        });
    // createField is given no offset, so a field's place follows from the order of these calls.
    // The four fields fill the 16-byte head; reordering them would shift data in subclass records
    // too.
    atlasID = JOM_RESOURCE->createField("atlasID", ::jom::core::JomTypes::INTEGER());
    description = JOM_RESOURCE->createField("description", ::jom::core::JomTypes::STRING());
    id = JOM_RESOURCE->createField("id", ::jom::core::JomTypes::INTEGER());
    name = JOM_RESOURCE->createField("name", ::jom::core::JomTypes::STRING());
}

::jom::core::ComposedType* JomResource::staticType() {
    initializeType();
    return JOM_RESOURCE;
}

std::shared_ptr<::jom::io::JomListOf<JomResource>>
JomResource::new_JomResource_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomResource>>(std::move(data));
}

} // namespace com::vantrel::io::jom
