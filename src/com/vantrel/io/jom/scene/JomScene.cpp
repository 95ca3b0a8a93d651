/*
 * Maps one scene record in a shared JomIO to typed accessors. A plain accessor adds its field's
 * offset to m_address and hands the sum to m_data, so the object keeps no copy of those values.
 * Lists are stored by address: the record holds an int that a get method uses to aim a member list
 * view and that a create method overwrites after allocating. The offsets come from static
 * descriptors filled in by initializeType. When writing, allocateNew has to come before the
 * setters and create methods, because it decides which record they write to.
 */
#include "com/vantrel/io/jom/scene/JomScene.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::scene {

// The same data pointer goes to the base and to each list view, so a scene and its lists work on
// one JomIO. It is copied rather than moved because it is used nine times here.
JomScene::JomScene(std::shared_ptr<::jom::io::JomIO> data)
    : ::jom::core::JomObject(data), _actorInstances(data), _atlasMembers(data), _layers(data), _joints(data),
      _regions(data), _snippets(data), _terrain(data), _terrainRegions(data) {
    // Has to run before an accessor is called, since the static descriptors start as null and the
    // accessors dereference them.
    initializeType();
}

const ::jom::core::JomType* JomScene::getJomType() const {
    return JOM_SCENE;
}

// Reserves as much room as the type reports and moves this view to the address that allocate
// returns. Calling it again moves the view to another reservation; the earlier record is not
// released here.
void JomScene::allocateNew() {
    setAddress(m_data->allocate(JOM_SCENE->getSize()));
}

// With the view at 100 and a descriptor offset of 4, the read goes to 104. The other plain
// accessors find their value the same way and differ in the read or write call, which has to match
// the type given to createField.
bool JomScene::getRetainAtlases() const {
    return m_data->readBool(m_address + JomScene::retainAtlases->getAddress());
}

void JomScene::setRetainAtlases(bool value) {
    m_data->writeBool(m_address + JomScene::retainAtlases->getAddress(), value);
}

int JomScene::getDepth() const {
    return m_data->readInt(m_address + JomScene::depth->getAddress());
}

// The value goes to m_data at the current address, so moving the view afterwards leaves it behind
// with the old record.
void JomScene::setDepth(int value) {
    m_data->writeInt(m_address + JomScene::depth->getAddress(), value);
}

// The reference is passed on from readString as it is, so how long it stays valid depends on
// m_data and not on this object.
const std::string& JomScene::getDescription() const {
    return m_data->readString(m_address + JomScene::description->getAddress());
}

void JomScene::setDescription(const std::string& value) {
    m_data->writeString(m_address + JomScene::description->getAddress(), value);
}

int JomScene::getEventSnippetID() const {
    return m_data->readInt(m_address + JomScene::eventSnippetID->getAddress());
}

void JomScene::setEventSnippetID(int value) {
    m_data->writeInt(m_address + JomScene::eventSnippetID->getAddress(), value);
}

int JomScene::getExtendedHeight() const {
    return m_data->readInt(m_address + JomScene::extendedHeight->getAddress());
}

void JomScene::setExtendedHeight(int value) {
    m_data->writeInt(m_address + JomScene::extendedHeight->getAddress(), value);
}

int JomScene::getExtendedWidth() const {
    return m_data->readInt(m_address + JomScene::extendedWidth->getAddress());
}

void JomScene::setExtendedWidth(int value) {
    m_data->writeInt(m_address + JomScene::extendedWidth->getAddress(), value);
}

int JomScene::getExtendedX() const {
    return m_data->readInt(m_address + JomScene::extendedX->getAddress());
}

void JomScene::setExtendedX(int value) {
    m_data->writeInt(m_address + JomScene::extendedX->getAddress(), value);
}

int JomScene::getExtendedY() const {
    return m_data->readInt(m_address + JomScene::extendedY->getAddress());
}

void JomScene::setExtendedY(int value) {
    m_data->writeInt(m_address + JomScene::extendedY->getAddress(), value);
}

const std::string& JomScene::getFormat() const {
    return m_data->readString(m_address + JomScene::format->getAddress());
}

void JomScene::setFormat(const std::string& value) {
    m_data->writeString(m_address + JomScene::format->getAddress(), value);
}

// Goes through readFloat, in line with the FLOAT type the field is created with, though the value
// is handed out as a double.
double JomScene::getGravityX() const {
    return m_data->readFloat(m_address + JomScene::gravityX->getAddress());
}

void JomScene::setGravityX(double value) {
    m_data->writeFloat(m_address + JomScene::gravityX->getAddress(), value);
}

double JomScene::getGravityY() const {
    return m_data->readFloat(m_address + JomScene::gravityY->getAddress());
}

void JomScene::setGravityY(double value) {
    m_data->writeFloat(m_address + JomScene::gravityY->getAddress(), value);
}

int JomScene::getHeight() const {
    return m_data->readInt(m_address + JomScene::height->getAddress());
}

void JomScene::setHeight(int value) {
    m_data->writeInt(m_address + JomScene::height->getAddress(), value);
}

int JomScene::getId() const {
    return m_data->readInt(m_address + JomScene::id->getAddress());
}

void JomScene::setId(int value) {
    m_data->writeInt(m_address + JomScene::id->getAddress(), value);
}

const std::string& JomScene::getName() const {
    return m_data->readString(m_address + JomScene::name->getAddress());
}

void JomScene::setName(const std::string& value) {
    m_data->writeString(m_address + JomScene::name->getAddress(), value);
}

const std::string& JomScene::getRevision() const {
    return m_data->readString(m_address + JomScene::revision->getAddress());
}

void JomScene::setRevision(const std::string& value) {
    m_data->writeString(m_address + JomScene::revision->getAddress(), value);
}

int JomScene::getSavecount() const {
    return m_data->readInt(m_address + JomScene::savecount->getAddress());
}

void JomScene::setSavecount(int value) {
    m_data->writeInt(m_address + JomScene::savecount->getAddress(), value);
}

int JomScene::getTileDepth() const {
    return m_data->readInt(m_address + JomScene::tileDepth->getAddress());
}

void JomScene::setTileDepth(int value) {
    m_data->writeInt(m_address + JomScene::tileDepth->getAddress(), value);
}

int JomScene::getTileHeight() const {
    return m_data->readInt(m_address + JomScene::tileHeight->getAddress());
}

void JomScene::setTileHeight(int value) {
    m_data->writeInt(m_address + JomScene::tileHeight->getAddress(), value);
}

int JomScene::getTileWidth() const {
    return m_data->readInt(m_address + JomScene::tileWidth->getAddress());
}

void JomScene::setTileWidth(int value) {
    m_data->writeInt(m_address + JomScene::tileWidth->getAddress(), value);
}

const std::string& JomScene::getType() const {
    return m_data->readString(m_address + JomScene::type->getAddress());
}

void JomScene::setType(const std::string& value) {
    m_data->writeString(m_address + JomScene::type->getAddress(), value);
}

int JomScene::getWidth() const {
    return m_data->readInt(m_address + JomScene::width->getAddress());
}

void JomScene::setWidth(int value) {
    m_data->writeInt(m_address + JomScene::width->getAddress(), value);
}

::jom::io::JomListOf<JomActorInstance>& JomScene::getActorInstances() {
    // Aims the one member view again on each call, so two results of this method are the same
    // object. If the slot holds 200, the view is set to 200; the number is passed on as read,
    // including 0.
    _actorInstances.setAddress(m_data->readInt(m_address + JomScene::actorInstances->getAddress()));
    return _actorInstances;
}

::jom::io::JomListOf<JomActorInstance>& JomScene::createActorInstances(int length) {
    // Allocation comes first because the list's new address is known only afterwards. Swapping
    // this with the next line would store the address the view had before.
    _actorInstances.allocateNew(length);
    // The slot keeps one address, so a second call makes the record point to the newer list.
    m_data->writeInt(m_address + JomScene::actorInstances->getAddress(), _actorInstances.getAddress());
    return _actorInstances;
}

::jom::io::JomIntList& JomScene::getAtlasMembers() {
    // List slots are read with readInt although the fields are declared as LIST: what the record
    // holds is an address, not the elements.
    _atlasMembers.setAddress(m_data->readInt(m_address + JomScene::atlasMembers->getAddress()));
    return _atlasMembers;
}

::jom::io::JomIntList& JomScene::createAtlasMembers(int length) {
    _atlasMembers.allocateNew(length);
    m_data->writeInt(m_address + JomScene::atlasMembers->getAddress(), _atlasMembers.getAddress());
    return _atlasMembers;
}

::jom::io::JomDynamicList& JomScene::getLayers() {
    _layers.setAddress(m_data->readInt(m_address + JomScene::layers->getAddress()));
    return _layers;
}

::jom::io::JomDynamicList& JomScene::createLayers(int length) {
    // The length is handed to allocateNew unchanged, so zero or negative values are dealt with
    // there and not here.
    _layers.allocateNew(length);
    m_data->writeInt(m_address + JomScene::layers->getAddress(), _layers.getAddress());
    return _layers;
}

::jom::io::JomDynamicList& JomScene::getJoints() {
    _joints.setAddress(m_data->readInt(m_address + JomScene::joints->getAddress()));
    return _joints;
}

::jom::io::JomDynamicList& JomScene::createJoints(int length) {
    _joints.allocateNew(length);
    m_data->writeInt(m_address + JomScene::joints->getAddress(), _joints.getAddress());
    return _joints;
}

::jom::io::JomListOf<::com::vantrel::io::jom::scene::physics::JomRegion>& JomScene::getRegions() {
    _regions.setAddress(m_data->readInt(m_address + JomScene::regions->getAddress()));
    return _regions;
}

::jom::io::JomListOf<::com::vantrel::io::jom::scene::physics::JomRegion>&
JomScene::createRegions(int length) {
    _regions.allocateNew(length);
    m_data->writeInt(m_address + JomScene::regions->getAddress(), _regions.getAddress());
    return _regions;
}

::jom::io::JomListOf<::com::vantrel::io::jom::snippet::JomSnippet>& JomScene::getSnippets() {
    // These snippets belong to the scene itself; an actor instance has a snippet list of its own.
    _snippets.setAddress(m_data->readInt(m_address + JomScene::snippets->getAddress()));
    return _snippets;
}

::jom::io::JomListOf<::com::vantrel::io::jom::snippet::JomSnippet>& JomScene::createSnippets(int length) {
    _snippets.allocateNew(length);
    m_data->writeInt(m_address + JomScene::snippets->getAddress(), _snippets.getAddress());
    return _snippets;
}

::jom::io::JomListOf<::com::vantrel::io::jom::shape::JomWireframe>& JomScene::getTerrain() {
    _terrain.setAddress(m_data->readInt(m_address + JomScene::terrain->getAddress()));
    return _terrain;
}

::jom::io::JomListOf<::com::vantrel::io::jom::shape::JomWireframe>& JomScene::createTerrain(int length) {
    _terrain.allocateNew(length);
    m_data->writeInt(m_address + JomScene::terrain->getAddress(), _terrain.getAddress());
    return _terrain;
}

::jom::io::JomListOf<::com::vantrel::io::jom::scene::physics::JomTerrainRegion>&
JomScene::getTerrainRegions() {
    // This list has its own slot and element class, separate from _regions, so creating one leaves
    // the other as it was.
    _terrainRegions.setAddress(m_data->readInt(m_address + JomScene::terrainRegions->getAddress()));
    return _terrainRegions;
}

::jom::io::JomListOf<::com::vantrel::io::jom::scene::physics::JomTerrainRegion>&
JomScene::createTerrainRegions(int length) {
    _terrainRegions.allocateNew(length);
    m_data->writeInt(m_address + JomScene::terrainRegions->getAddress(), _terrainRegions.getAddress());
    return _terrainRegions;
}

::jom::io::JomListBase* JomScene::listNamed(std::string_view field) {
    // Returns the view without reading its slot, unlike the get methods, so this call alone does
    // not aim it at the current record's list. The comparison is exact and case-sensitive. The
    // result points to a member, so a caller must not delete it or keep it longer than the scene.
    if (field == "actorInstances")
        return &_actorInstances;
    if (field == "atlasMembers")
        return &_atlasMembers;
    if (field == "layers")
        return &_layers;
    if (field == "joints")
        return &_joints;
    if (field == "regions")
        return &_regions;
    if (field == "snippets")
        return &_snippets;
    if (field == "terrain")
        return &_terrain;
    if (field == "terrainRegions")
        return &_terrainRegions;
    // A name that is not one of the eight above is left to the base class to answer.
    return ::jom::core::JomObject::listNamed(field);
}

void JomScene::initializeType() {
    // JOM_SCENE doubles as the done flag, so the fields are created once however many scenes are
    // built.
    if (JOM_SCENE)
        return;
    JOM_SCENE = ::jom::core::ComposedType::create("JomScene");
    JOM_SCENE->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            // By the time a scene is built through this, JOM_SCENE is already set, so the
            // constructor's call to initializeType returns early and does not recurse.
            return std::make_shared<JomScene>(data);
        });
    // Accessors take their offset from these descriptors, so a new field can be added without
    // editing the existing accessors. The declared type must agree with the calls used: BOOLEAN
    // with readBool, INTEGER with readInt, STRING with readString.
    retainAtlases = JOM_SCENE->createField("retainAtlases", ::jom::core::JomTypes::BOOLEAN());
    depth = JOM_SCENE->createField("depth", ::jom::core::JomTypes::INTEGER());
    description = JOM_SCENE->createField("description", ::jom::core::JomTypes::STRING());
    eventSnippetID = JOM_SCENE->createField("eventSnippetID", ::jom::core::JomTypes::INTEGER());
    extendedHeight = JOM_SCENE->createField("extendedHeight", ::jom::core::JomTypes::INTEGER());
    extendedWidth = JOM_SCENE->createField("extendedWidth", ::jom::core::JomTypes::INTEGER());
    extendedX = JOM_SCENE->createField("extendedX", ::jom::core::JomTypes::INTEGER());
    extendedY = JOM_SCENE->createField("extendedY", ::jom::core::JomTypes::INTEGER());
    format = JOM_SCENE->createField("format", ::jom::core::JomTypes::STRING());
    gravityX = JOM_SCENE->createField("gravityX", ::jom::core::JomTypes::FLOAT());
    gravityY = JOM_SCENE->createField("gravityY", ::jom::core::JomTypes::FLOAT());
    height = JOM_SCENE->createField("height", ::jom::core::JomTypes::INTEGER());
    id = JOM_SCENE->createField("id", ::jom::core::JomTypes::INTEGER());
    name = JOM_SCENE->createField("name", ::jom::core::JomTypes::STRING());
    revision = JOM_SCENE->createField("revision", ::jom::core::JomTypes::STRING());
    savecount = JOM_SCENE->createField("savecount", ::jom::core::JomTypes::INTEGER());
    tileDepth = JOM_SCENE->createField("tileDepth", ::jom::core::JomTypes::INTEGER());
    tileHeight = JOM_SCENE->createField("tileHeight", ::jom::core::JomTypes::INTEGER());
    tileWidth = JOM_SCENE->createField("tileWidth", ::jom::core::JomTypes::INTEGER());
    type = JOM_SCENE->createField("type", ::jom::core::JomTypes::STRING());
    width = JOM_SCENE->createField("width", ::jom::core::JomTypes::INTEGER());
    // The list names from here on are repeated in listNamed, so a list renamed or added here has
    // to be changed there too.
    actorInstances = JOM_SCENE->createField("actorInstances", ::jom::core::JomTypes::LIST());
    atlasMembers = JOM_SCENE->createField("atlasMembers", ::jom::core::JomTypes::LIST());
    layers = JOM_SCENE->createField("layers", ::jom::core::JomTypes::LIST());
    joints = JOM_SCENE->createField("joints", ::jom::core::JomTypes::LIST());
    regions = JOM_SCENE->createField("regions", ::jom::core::JomTypes::LIST());
    snippets = JOM_SCENE->createField("snippets", ::jom::core::JomTypes::LIST());
    terrain = JOM_SCENE->createField("terrain", ::jom::core::JomTypes::LIST());
    terrainRegions = JOM_SCENE->createField("terrainRegions", ::jom::core::JomTypes::LIST());
}

::jom::core::ComposedType* JomScene::staticType() {
    // Lets code get the type without having a scene; returning JOM_SCENE directly could give null
    // before the first one is built.
    initializeType();
    return JOM_SCENE;
}

std::shared_ptr<::jom::io::JomListOf<JomScene>>
JomScene::new_JomScene_list(std::shared_ptr<::jom::io::JomIO> data) {
    // The list shares the given JomIO but gets no address or length here, so it still has to be
    // aimed or allocated by the caller.
    return std::make_shared<::jom::io::JomListOf<JomScene>>(std::move(data));
}

} // namespace com::vantrel::io::jom::scene
