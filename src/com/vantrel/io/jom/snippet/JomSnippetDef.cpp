/*
 * Gives typed access to one record of a JomIO store: a getter or setter adds the offset kept in a
 * static field descriptor to the address the view stands on and reads or writes the store there,
 * so scalar values are not cached in the object. The descriptors come from initializeType, which
 * the constructor and staticType both run, and the accessors rely on them being set. The three
 * list fields hold addresses in the record, and the member list views are pointed at those on a
 * get or given new storage on a create. A view needs an address, from setAddress or allocateNew,
 * before its accessors mean anything.
 */
#include "com/vantrel/io/jom/snippet/JomSnippetDef.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::snippet {

JomSnippetDef::JomSnippetDef(std::shared_ptr<::jom::io::JomIO> data)
    : ::jom::core::JomObject(data), _attributes(data), _blocks(data), _events(data) {
    // Runs for each instance but builds the type just once. The accessors dereference the static
    // descriptors without a test, so this call is what makes them usable.
    initializeType();
}

const ::jom::core::JomType* JomSnippetDef::getJomType() const {
    return JOM_SNIPPET_DEF;
}

void JomSnippetDef::allocateNew() {
    // The size is that of the type as initializeType built it. Only the view's own address moves
    // here: the list views are not pointed anywhere new until the matching get or create call.
    setAddress(m_data->allocate(JOM_SNIPPET_DEF->getSize()));
}

bool JomSnippetDef::getAttachedEvent() const {
    return m_data->readBool(m_address + JomSnippetDef::attachedEvent->getAddress());
}

void JomSnippetDef::setAttachedEvent(bool value) {
    m_data->writeBool(m_address + JomSnippetDef::attachedEvent->getAddress(), value);
}

int JomSnippetDef::getActorID() const {
    return m_data->readInt(m_address + JomSnippetDef::actorID->getAddress());
}

void JomSnippetDef::setActorID(int value) {
    m_data->writeInt(m_address + JomSnippetDef::actorID->getAddress(), value);
}

const std::string& JomSnippetDef::getClassname() const {
    // The reference is handed on from the store as it is, and no copy is kept in this object; a
    // caller that needs the text for longer should copy it.
    return m_data->readString(m_address + JomSnippetDef::classname->getAddress());
}

void JomSnippetDef::setClassname(const std::string& value) {
    m_data->writeString(m_address + JomSnippetDef::classname->getAddress(), value);
}

const std::string& JomSnippetDef::getDescription() const {
    return m_data->readString(m_address + JomSnippetDef::description->getAddress());
}

void JomSnippetDef::setDescription(const std::string& value) {
    m_data->writeString(m_address + JomSnippetDef::description->getAddress(), value);
}

bool JomSnippetDef::getDesign() const {
    return m_data->readBool(m_address + JomSnippetDef::design->getAddress());
}

void JomSnippetDef::setDesign(bool value) {
    m_data->writeBool(m_address + JomSnippetDef::design->getAddress(), value);
}

int JomSnippetDef::getDrawOrder() const {
    return m_data->readInt(m_address + JomSnippetDef::drawOrder->getAddress());
}

void JomSnippetDef::setDrawOrder(int value) {
    m_data->writeInt(m_address + JomSnippetDef::drawOrder->getAddress(), value);
}

int JomSnippetDef::getId() const {
    return m_data->readInt(m_address + JomSnippetDef::id->getAddress());
}

void JomSnippetDef::setId(int value) {
    m_data->writeInt(m_address + JomSnippetDef::id->getAddress(), value);
}

const std::string& JomSnippetDef::getName() const {
    return m_data->readString(m_address + JomSnippetDef::name->getAddress());
}

void JomSnippetDef::setName(const std::string& value) {
    m_data->writeString(m_address + JomSnippetDef::name->getAddress(), value);
}

const std::string& JomSnippetDef::getPackageName() const {
    return m_data->readString(m_address + JomSnippetDef::packageName->getAddress());
}

void JomSnippetDef::setPackageName(const std::string& value) {
    m_data->writeString(m_address + JomSnippetDef::packageName->getAddress(), value);
}

int JomSnippetDef::getSceneID() const {
    return m_data->readInt(m_address + JomSnippetDef::sceneID->getAddress());
}

void JomSnippetDef::setSceneID(int value) {
    m_data->writeInt(m_address + JomSnippetDef::sceneID->getAddress(), value);
}

const std::string& JomSnippetDef::getType() const {
    return m_data->readString(m_address + JomSnippetDef::type->getAddress());
}

void JomSnippetDef::setType(const std::string& value) {
    m_data->writeString(m_address + JomSnippetDef::type->getAddress(), value);
}

::jom::io::JomListOf<JomAttributeDef>& JomSnippetDef::getAttributes() {
    // The address is read again on each call because the view may have moved to another record.
    // The result is always the same member, so a call after such a move also redirects a reference
    // taken earlier.
    _attributes.setAddress(m_data->readInt(m_address + JomSnippetDef::attributes->getAddress()));
    return _attributes;
}

::jom::io::JomListOf<JomAttributeDef>& JomSnippetDef::createAttributes(int length) {
    // Allocation comes first, since only then does the list have an address to write into the
    // record. A second call links a new list in place of the earlier one.
    _attributes.allocateNew(length);
    m_data->writeInt(m_address + JomSnippetDef::attributes->getAddress(), _attributes.getAddress());
    return _attributes;
}

::jom::io::JomListOf<JomBlock>& JomSnippetDef::getBlocks() {
    _blocks.setAddress(m_data->readInt(m_address + JomSnippetDef::blocks->getAddress()));
    return _blocks;
}

::jom::io::JomListOf<JomBlock>& JomSnippetDef::createBlocks(int length) {
    _blocks.allocateNew(length);
    m_data->writeInt(m_address + JomSnippetDef::blocks->getAddress(), _blocks.getAddress());
    return _blocks;
}

::jom::io::JomListOf<JomEvent>& JomSnippetDef::getEvents() {
    _events.setAddress(m_data->readInt(m_address + JomSnippetDef::events->getAddress()));
    return _events;
}

::jom::io::JomListOf<JomEvent>& JomSnippetDef::createEvents(int length) {
    _events.allocateNew(length);
    m_data->writeInt(m_address + JomSnippetDef::events->getAddress(), _events.getAddress());
    return _events;
}

::jom::io::JomListBase* JomSnippetDef::listNamed(std::string_view field) {
    // Hands out the list view without reading the record, unlike getAttributes and its siblings:
    // its address is whatever the last get or create left there. Names are matched exactly, and
    // others go to the base class.
    if (field == "attributes")
        return &_attributes;
    if (field == "blocks")
        return &_blocks;
    if (field == "events")
        return &_events;
    return ::jom::core::JomObject::listNamed(field);
}

void JomSnippetDef::initializeType() {
    // The type pointer doubles as the marker that the work is done. It is set before the
    // descriptors are, so the first call has to finish before an accessor is used.
    if (JOM_SNIPPET_DEF)
        return;
    JOM_SNIPPET_DEF = ::jom::core::ComposedType::create("JomSnippetDef");
    // Lets code that holds only the type make a view over a given store. The lambda captures
    // nothing, so it depends on no instance.
    JOM_SNIPPET_DEF->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomSnippetDef>(data);
        });
    // Each accessor takes its offset from the descriptor stored here. A new field needs both its
    // static pointer and a line in this block, or its accessor would follow a null pointer.
    attachedEvent = JOM_SNIPPET_DEF->createField("attachedEvent", ::jom::core::JomTypes::BOOLEAN());
    actorID = JOM_SNIPPET_DEF->createField("actorID", ::jom::core::JomTypes::INTEGER());
    classname = JOM_SNIPPET_DEF->createField("classname", ::jom::core::JomTypes::STRING());
    description = JOM_SNIPPET_DEF->createField("description", ::jom::core::JomTypes::STRING());
    design = JOM_SNIPPET_DEF->createField("design", ::jom::core::JomTypes::BOOLEAN());
    drawOrder = JOM_SNIPPET_DEF->createField("drawOrder", ::jom::core::JomTypes::INTEGER());
    id = JOM_SNIPPET_DEF->createField("id", ::jom::core::JomTypes::INTEGER());
    name = JOM_SNIPPET_DEF->createField("name", ::jom::core::JomTypes::STRING());
    packageName = JOM_SNIPPET_DEF->createField("packageName", ::jom::core::JomTypes::STRING());
    sceneID = JOM_SNIPPET_DEF->createField("sceneID", ::jom::core::JomTypes::INTEGER());
    type = JOM_SNIPPET_DEF->createField("type", ::jom::core::JomTypes::STRING());
    // A list field's slot holds an address, which is why the list methods use readInt and writeInt
    // on it.
    attributes = JOM_SNIPPET_DEF->createField("attributes", ::jom::core::JomTypes::LIST());
    blocks = JOM_SNIPPET_DEF->createField("blocks", ::jom::core::JomTypes::LIST());
    events = JOM_SNIPPET_DEF->createField("events", ::jom::core::JomTypes::LIST());
}

::jom::core::ComposedType* JomSnippetDef::staticType() {
    // Needed here because the type may be asked for before the first instance has been
    // constructed.
    initializeType();
    return JOM_SNIPPET_DEF;
}

std::shared_ptr<::jom::io::JomListOf<JomSnippetDef>>
JomSnippetDef::new_JomSnippetDef_list(std::shared_ptr<::jom::io::JomIO> data) {
    // The view starts without a length or an address from here; the caller points it at an
    // existing list or allocates one.
    return std::make_shared<::jom::io::JomListOf<JomSnippetDef>>(std::move(data));
}

} // namespace com::vantrel::io::jom::snippet
