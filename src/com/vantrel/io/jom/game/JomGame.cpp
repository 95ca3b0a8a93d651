/*
 * Gives access to the root record, which holds six list addresses and no plain values. The get
 * methods read an address from the record and point the matching member list at it; the create
 * methods reserve a new list and store its address in the record. For writing, the root needs its
 * own place first, from allocateNew, since the create methods write relative to m_address. The
 * type and field constants are static, shared by all JomGame objects and set up by the first
 * constructor or staticType call.
 */
#include "com/vantrel/io/jom/game/JomGame.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::game {

// The pointer is copied into the base and each list, not moved, because the next initializer still
// needs it; the record and its lists thus work on the same JomIO.
JomGame::JomGame(std::shared_ptr<::jom::io::JomIO> data)
    : ::jom::core::JomObject(data), _shapes(data), _atlases(data), _autotileFormats(data), _groups(data),
      _cgroups(data), _gameAttributes(data) {
    initializeType();
}

const ::jom::core::JomType* JomGame::getJomType() const {
    return JOM_GAME;
}

void JomGame::allocateNew() {
    // The size comes from the type constant, which the constructor has already set up along with
    // its fields.
    setAddress(m_data->allocate(JOM_GAME->getSize()));
}

::jom::io::JomListOf<JomCollisionShape>& JomGame::getShapes() {
    // Two steps: the field's slot gives the list's address, then the list is moved there. With the
    // record at 16, shapes at 0 and 640 stored in the slot, readInt(16) gives 640 and _shapes ends
    // up at 640.
    _shapes.setAddress(m_data->readInt(m_address + JomGame::shapes->getAddress()));
    return _shapes;
}

::jom::io::JomListOf<JomCollisionShape>& JomGame::createShapes(int length) {
    // Calling this again reserves another list and overwrites the slot, so the record then refers
    // to the newer one; _shapes moves along with it.
    _shapes.allocateNew(length);
    m_data->writeInt(m_address + JomGame::shapes->getAddress(), _shapes.getAddress());
    return _shapes;
}

::jom::io::JomListOf<JomAtlas>& JomGame::getAtlases() {
    _atlases.setAddress(m_data->readInt(m_address + JomGame::atlases->getAddress()));
    return _atlases;
}

::jom::io::JomListOf<JomAtlas>& JomGame::createAtlases(int length) {
    _atlases.allocateNew(length);
    m_data->writeInt(m_address + JomGame::atlases->getAddress(), _atlases.getAddress());
    return _atlases;
}

::jom::io::JomListOf<::com::vantrel::io::jom::game::autotile::JomAutotileFormat>&
JomGame::getAutotileFormats() {
    _autotileFormats.setAddress(m_data->readInt(m_address + JomGame::autotileFormats->getAddress()));
    return _autotileFormats;
}

::jom::io::JomListOf<::com::vantrel::io::jom::game::autotile::JomAutotileFormat>&
JomGame::createAutotileFormats(int length) {
    _autotileFormats.allocateNew(length);
    m_data->writeInt(m_address + JomGame::autotileFormats->getAddress(), _autotileFormats.getAddress());
    return _autotileFormats;
}

::jom::io::JomListOf<JomCollisionGroup>& JomGame::getGroups() {
    _groups.setAddress(m_data->readInt(m_address + JomGame::groups->getAddress()));
    return _groups;
}

::jom::io::JomListOf<JomCollisionGroup>& JomGame::createGroups(int length) {
    _groups.allocateNew(length);
    m_data->writeInt(m_address + JomGame::groups->getAddress(), _groups.getAddress());
    return _groups;
}

::jom::io::JomListOf<JomCollisionPair>& JomGame::getCgroups() {
    // Entries here are JomCollisionPair records, whereas getGroups yields JomCollisionGroup
    // records from a separate slot.
    _cgroups.setAddress(m_data->readInt(m_address + JomGame::cgroups->getAddress()));
    return _cgroups;
}

::jom::io::JomListOf<JomCollisionPair>& JomGame::createCgroups(int length) {
    _cgroups.allocateNew(length);
    m_data->writeInt(m_address + JomGame::cgroups->getAddress(), _cgroups.getAddress());
    return _cgroups;
}

::jom::io::JomListOf<::com::vantrel::io::jom::snippet::JomMapElement>& JomGame::getGameAttributes() {
    _gameAttributes.setAddress(m_data->readInt(m_address + JomGame::gameAttributes->getAddress()));
    return _gameAttributes;
}

::jom::io::JomListOf<::com::vantrel::io::jom::snippet::JomMapElement>&
JomGame::createGameAttributes(int length) {
    _gameAttributes.allocateNew(length);
    m_data->writeInt(m_address + JomGame::gameAttributes->getAddress(), _gameAttributes.getAddress());
    return _gameAttributes;
}

::jom::io::JomListBase* JomGame::listNamed(std::string_view field) {
    // Matching is exact and case-sensitive, with the same spellings as the createField calls. A
    // new list field needs an entry here as well, or its name falls through to the base class.
    if (field == "shapes")
        return &_shapes;
    if (field == "atlases")
        return &_atlases;
    if (field == "autotileFormats")
        return &_autotileFormats;
    if (field == "groups")
        return &_groups;
    if (field == "cgroups")
        return &_cgroups;
    if (field == "gameAttributes")
        return &_gameAttributes;
    return ::jom::core::JomObject::listNamed(field);
}

void JomGame::initializeType() {
    // Makes repeated calls harmless: the type is created and its six fields declared on the first
    // call only.
    if (JOM_GAME)
        return;
    JOM_GAME = ::jom::core::ComposedType::create("JomGame");
    JOM_GAME->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            // The instantiator gets the data but no address, so whoever uses it has to place the
            // new object on a record.
            return std::make_shared<JomGame>(data);
        });
    // LIST is the same for all six fields; the element type is fixed only by the C++ member, such
    // as JomListOf<JomCollisionShape> for shapes.
    shapes = JOM_GAME->createField("shapes", ::jom::core::JomTypes::LIST());
    atlases = JOM_GAME->createField("atlases", ::jom::core::JomTypes::LIST());
    autotileFormats = JOM_GAME->createField("autotileFormats", ::jom::core::JomTypes::LIST());
    groups = JOM_GAME->createField("groups", ::jom::core::JomTypes::LIST());
    cgroups = JOM_GAME->createField("cgroups", ::jom::core::JomTypes::LIST());
    gameAttributes = JOM_GAME->createField("gameAttributes", ::jom::core::JomTypes::LIST());
}

::jom::core::ComposedType* JomGame::staticType() {
    initializeType();
    return JOM_GAME;
}

std::shared_ptr<::jom::io::JomListOf<JomGame>>
JomGame::new_JomGame_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomGame>>(std::move(data));
}

} // namespace com::vantrel::io::jom::game
