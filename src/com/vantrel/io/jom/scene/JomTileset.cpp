/*
 * Gives typed access to tileset records that live in a shared JomIO, not in the object itself.
 * Getters and setters add a field's offset to the view's current address and read or write there,
 * so the view must first be placed by setAddress or allocateNew. The type description that
 * supplies the offsets is built once, by the first construction or staticType call. Tiles form a
 * separate list, and the record holds just that list's address.
 */
#include "com/vantrel/io/jom/scene/JomTileset.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::scene {

// The base and the tile list work on the same JomIO, so the pointer is passed to both and must not
// be moved into the first.
JomTileset::JomTileset(std::shared_ptr<::jom::io::JomIO> data)
    : ::com::vantrel::io::jom::JomResource(data), _tiles(data) {
    initializeType();
}

const ::jom::core::JomType* JomTileset::getJomType() const {
    return JOM_TILESET;
}

void JomTileset::allocateNew() {
    setAddress(m_data->allocate(JOM_TILESET->getSize()));
}

int JomTileset::getAcross() const {
    return m_data->readInt(m_address + JomTileset::across->getAddress());
}

void JomTileset::setAcross(int value) {
    m_data->writeInt(m_address + JomTileset::across->getAddress(), value);
}

int JomTileset::getDown() const {
    return m_data->readInt(m_address + JomTileset::down->getAddress());
}

void JomTileset::setDown(int value) {
    m_data->writeInt(m_address + JomTileset::down->getAddress(), value);
}

bool JomTileset::getReadableImages() const {
    return m_data->readBool(m_address + JomTileset::readableImages->getAddress());
}

void JomTileset::setReadableImages(bool value) {
    m_data->writeBool(m_address + JomTileset::readableImages->getAddress(), value);
}

int JomTileset::getTileWidth() const {
    return m_data->readInt(m_address + JomTileset::tileWidth->getAddress());
}

void JomTileset::setTileWidth(int value) {
    m_data->writeInt(m_address + JomTileset::tileWidth->getAddress(), value);
}

int JomTileset::getTileHeight() const {
    return m_data->readInt(m_address + JomTileset::tileHeight->getAddress());
}

void JomTileset::setTileHeight(int value) {
    m_data->writeInt(m_address + JomTileset::tileHeight->getAddress(), value);
}

::jom::io::JomListOf<JomTile>& JomTileset::getTiles() {
    // Moves the one member list to the address stored in the record, so a reference kept from an
    // earlier call follows along. With the record at 100 and a field offset of 20, the int at 120
    // is taken as the list's address.
    _tiles.setAddress(m_data->readInt(m_address + JomTileset::tiles->getAddress()));
    return _tiles;
}

::jom::io::JomListOf<JomTile>& JomTileset::createTiles(int length) {
    // The list is allocated first because it has no address to store until then. The record must
    // already be placed, as the next line writes into it.
    _tiles.allocateNew(length);
    m_data->writeInt(m_address + JomTileset::tiles->getAddress(), _tiles.getAddress());
    return _tiles;
}

::jom::io::JomListBase* JomTileset::listNamed(std::string_view field) {
    // Returns the member list at its present address, without the re-read that getTiles does.
    // Other names go to the parent class.
    if (field == "tiles")
        return &_tiles;
    return ::com::vantrel::io::jom::JomResource::listNamed(field);
}

void JomTileset::initializeType() {
    if (JOM_TILESET)
        return;
    ::com::vantrel::io::jom::JomResource::initializeType();
    JOM_TILESET = ::jom::core::ComposedType::create("JomTileset");
    JOM_TILESET->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomTileset>(data);
        });
    // The parent's type has to be built by now, since its pointer is passed here.
    JOM_TILESET->inherit(::com::vantrel::io::jom::JomResource::JOM_RESOURCE);
    across = JOM_TILESET->createField("across", ::jom::core::JomTypes::INTEGER());
    down = JOM_TILESET->createField("down", ::jom::core::JomTypes::INTEGER());
    readableImages = JOM_TILESET->createField("readableImages", ::jom::core::JomTypes::BOOLEAN());
    tileWidth = JOM_TILESET->createField("tileWidth", ::jom::core::JomTypes::INTEGER());
    tileHeight = JOM_TILESET->createField("tileHeight", ::jom::core::JomTypes::INTEGER());
    tiles = JOM_TILESET->createField("tiles", ::jom::core::JomTypes::LIST());
}

::jom::core::ComposedType* JomTileset::staticType() {
    initializeType();
    return JOM_TILESET;
}

std::shared_ptr<::jom::io::JomListOf<JomTileset>>
JomTileset::new_JomTileset_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomTileset>>(std::move(data));
}

} // namespace com::vantrel::io::jom::scene
