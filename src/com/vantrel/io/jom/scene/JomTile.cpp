/*
 * Presents one tile record in a shared JomIO through typed accessors. Plain values are read and
 * written at m_address plus the field's offset, while durations and autotileMerge are reached
 * through an address stored in the record. To write a tile, call allocateNew first, then the
 * setters and create methods; a list must be created before its elements are filled in.
 */
#include "com/vantrel/io/jom/scene/JomTile.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::scene {

// Both int list views get the same data as the base, so an address read from the record means the
// same place to them.
JomTile::JomTile(std::shared_ptr<::jom::io::JomIO> data)
    : ::jom::core::JomObject(data), _durations(data), _autotileMerge(data) {
    initializeType();
}

const ::jom::core::JomType* JomTile::getJomType() const {
    return JOM_TILE;
}

void JomTile::allocateNew() {
    setAddress(m_data->allocate(JOM_TILE->getSize()));
}

int JomTile::getCollision() const {
    return m_data->readInt(m_address + JomTile::collision->getAddress());
}

void JomTile::setCollision(int value) {
    m_data->writeInt(m_address + JomTile::collision->getAddress(), value);
}

const std::string& JomTile::getMetadata() const {
    return m_data->readString(m_address + JomTile::metadata->getAddress());
}

void JomTile::setMetadata(const std::string& value) {
    m_data->writeString(m_address + JomTile::metadata->getAddress(), value);
}

::jom::io::JomIntList& JomTile::getDurations() {
    // Follows the stored address anew on each call, so the view matches the tile this object is
    // aimed at now. The same member is returned each time.
    _durations.setAddress(m_data->readInt(m_address + JomTile::durations->getAddress()));
    return _durations;
}

::jom::io::JomIntList& JomTile::createDurations(int length) {
    // The list must exist before its address can be written. If it lands at 300, the durations
    // slot becomes 300 and a later getDurations aims the view there.
    _durations.allocateNew(length);
    m_data->writeInt(m_address + JomTile::durations->getAddress(), _durations.getAddress());
    return _durations;
}

int JomTile::getFrames() const {
    return m_data->readInt(m_address + JomTile::frames->getAddress());
}

// Changes this int alone; the durations list is neither created nor resized.
void JomTile::setFrames(int value) {
    m_data->writeInt(m_address + JomTile::frames->getAddress(), value);
}

int JomTile::getId() const {
    return m_data->readInt(m_address + JomTile::id->getAddress());
}

void JomTile::setId(int value) {
    m_data->writeInt(m_address + JomTile::id->getAddress(), value);
}

int JomTile::getOrder() const {
    return m_data->readInt(m_address + JomTile::order->getAddress());
}

void JomTile::setOrder(int value) {
    m_data->writeInt(m_address + JomTile::order->getAddress(), value);
}

int JomTile::getAutotile() const {
    return m_data->readInt(m_address + JomTile::autotile->getAddress());
}

void JomTile::setAutotile(int value) {
    m_data->writeInt(m_address + JomTile::autotile->getAddress(), value);
}

::jom::io::JomIntList& JomTile::getAutotileMerge() {
    // autotileMerge is a list with its own slot and autotile is a plain int, so setting one leaves
    // the other alone.
    _autotileMerge.setAddress(m_data->readInt(m_address + JomTile::autotileMerge->getAddress()));
    return _autotileMerge;
}

::jom::io::JomIntList& JomTile::createAutotileMerge(int length) {
    _autotileMerge.allocateNew(length);
    m_data->writeInt(m_address + JomTile::autotileMerge->getAddress(), _autotileMerge.getAddress());
    return _autotileMerge;
}

::jom::io::JomListBase* JomTile::listNamed(std::string_view field) {
    // Hands out the view at whatever address it has; getDurations is what reads the slot.
    if (field == "durations")
        return &_durations;
    if (field == "autotileMerge")
        return &_autotileMerge;
    return ::jom::core::JomObject::listNamed(field);
}

void JomTile::initializeType() {
    if (JOM_TILE)
        return;
    JOM_TILE = ::jom::core::ComposedType::create("JomTile");
    JOM_TILE->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            // The constructor calls initializeType again, which returns at once because JOM_TILE
            // was set above.
            return std::make_shared<JomTile>(data);
        });
    collision = JOM_TILE->createField("collision", ::jom::core::JomTypes::INTEGER());
    metadata = JOM_TILE->createField("metadata", ::jom::core::JomTypes::STRING());
    durations = JOM_TILE->createField("durations", ::jom::core::JomTypes::LIST());
    frames = JOM_TILE->createField("frames", ::jom::core::JomTypes::INTEGER());
    id = JOM_TILE->createField("id", ::jom::core::JomTypes::INTEGER());
    order = JOM_TILE->createField("order", ::jom::core::JomTypes::INTEGER());
    autotile = JOM_TILE->createField("autotile", ::jom::core::JomTypes::INTEGER());
    autotileMerge = JOM_TILE->createField("autotileMerge", ::jom::core::JomTypes::LIST());
}

::jom::core::ComposedType* JomTile::staticType() {
    initializeType();
    return JOM_TILE;
}

std::shared_ptr<::jom::io::JomListOf<JomTile>>
JomTile::new_JomTile_list(std::shared_ptr<::jom::io::JomIO> data) {
    // No address is set on the new list, so it has to be aimed or allocated before use.
    return std::make_shared<::jom::io::JomListOf<JomTile>>(std::move(data));
}

} // namespace com::vantrel::io::jom::scene
