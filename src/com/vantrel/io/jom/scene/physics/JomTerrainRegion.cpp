/*
 * Adds a group ID to the region record, leaving colour, shape, position and the rest to the
 * accessors inherited from JomRegion. Both sets work from the same address, so a single
 * allocateNew call, made before any setter, covers the whole record.
 */
#include "com/vantrel/io/jom/scene/physics/JomTerrainRegion.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::scene::physics {

JomTerrainRegion::JomTerrainRegion(std::shared_ptr<::jom::io::JomIO> data) : JomRegion(data) {
    initializeType();
}

// Being virtual, this reports the terrain type even when the object is held as a JomRegion.
const ::jom::core::JomType* JomTerrainRegion::getJomType() const {
    return JOM_TERRAIN_REGION;
}

void JomTerrainRegion::allocateNew() {
    setAddress(m_data->allocate(JOM_TERRAIN_REGION->getSize()));
}

int JomTerrainRegion::getGroupID() const {
    return m_data->readInt(m_address + JomTerrainRegion::groupID->getAddress());
}

void JomTerrainRegion::setGroupID(int value) {
    m_data->writeInt(m_address + JomTerrainRegion::groupID->getAddress(), value);
}

void JomTerrainRegion::initializeType() {
    if (JOM_TERRAIN_REGION)
        return;
    JomRegion::initializeType();
    JOM_TERRAIN_REGION = ::jom::core::ComposedType::create("JomTerrainRegion");
    JOM_TERRAIN_REGION->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomTerrainRegion>(data);
        });
    // A terrain record can be read through JomRegion's accessors, which use the parent's offsets,
    // so the parent's layout has to be taken in before groupID is added.
    JOM_TERRAIN_REGION->inherit(JomRegion::JOM_REGION);
    groupID = JOM_TERRAIN_REGION->createField("groupID", ::jom::core::JomTypes::INTEGER());
}

::jom::core::ComposedType* JomTerrainRegion::staticType() {
    initializeType();
    return JOM_TERRAIN_REGION;
}

std::shared_ptr<::jom::io::JomListOf<JomTerrainRegion>>
JomTerrainRegion::new_JomTerrainRegion_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomTerrainRegion>>(std::move(data));
}

} // namespace com::vantrel::io::jom::scene::physics
