/*
 * Gives access to the record of one actor placed in a scene: its identifiers, name, position,
 * scale, angle and ordering values, plus a list of snippets. The plain accessors go straight to
 * the data at m_address plus the field's address, so a set value is seen by other views of the
 * same record. Snippets lie outside the record, which stores just their address; getSnippets
 * follows it and createSnippets replaces it. The object must be on a record before any of this,
 * either through setAddress or, for a new one, allocateNew.
 */
#include "com/vantrel/io/jom/scene/JomActorInstance.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::scene {

// The constructor doesn't choose a record; it only connects the object and its snippet list to the
// data and makes sure the field constants exist.
JomActorInstance::JomActorInstance(std::shared_ptr<::jom::io::JomIO> data)
    : ::jom::core::JomObject(data), _snippets(data) {
    initializeType();
}

const ::jom::core::JomType* JomActorInstance::getJomType() const {
    return JOM_ACTOR_INSTANCE;
}

void JomActorInstance::allocateNew() {
    // Reserves the fixed-size record alone. The snippet list is separate and comes from
    // createSnippets, which must follow this call because it writes into the new record.
    setAddress(m_data->allocate(JOM_ACTOR_INSTANCE->getSize()));
}

double JomActorInstance::getAngle() const {
    // The interface uses double, but the data call is readFloat, matching the FLOAT kind declared
    // in initializeType. No unit is converted and no range is applied on the way.
    return m_data->readFloat(m_address + JomActorInstance::angle->getAddress());
}

void JomActorInstance::setAngle(double value) {
    m_data->writeFloat(m_address + JomActorInstance::angle->getAddress(), value);
}

int JomActorInstance::getAid() const {
    // Separate from the id field: both are integers with a slot each, and setting one leaves the
    // other alone.
    return m_data->readInt(m_address + JomActorInstance::aid->getAddress());
}

void JomActorInstance::setAid(int value) {
    m_data->writeInt(m_address + JomActorInstance::aid->getAddress(), value);
}

bool JomActorInstance::getCustomized() const {
    return m_data->readBool(m_address + JomActorInstance::customized->getAddress());
}

void JomActorInstance::setCustomized(bool value) {
    // Sets the flag and nothing else. Creating snippets doesn't turn it on, and clearing it
    // doesn't remove the snippet list from the record.
    m_data->writeBool(m_address + JomActorInstance::customized->getAddress(), value);
}

int JomActorInstance::getGroupID() const {
    return m_data->readInt(m_address + JomActorInstance::groupID->getAddress());
}

void JomActorInstance::setGroupID(int value) {
    m_data->writeInt(m_address + JomActorInstance::groupID->getAddress(), value);
}

int JomActorInstance::getId() const {
    return m_data->readInt(m_address + JomActorInstance::id->getAddress());
}

void JomActorInstance::setId(int value) {
    m_data->writeInt(m_address + JomActorInstance::id->getAddress(), value);
}

const std::string& JomActorInstance::getName() const {
    // Returns readString's reference as it is, so how long it stays usable depends on the JomIO
    // and not on this object.
    return m_data->readString(m_address + JomActorInstance::name->getAddress());
}

void JomActorInstance::setName(const std::string& value) {
    m_data->writeString(m_address + JomActorInstance::name->getAddress(), value);
}

double JomActorInstance::getScaleX() const {
    return m_data->readFloat(m_address + JomActorInstance::scaleX->getAddress());
}

void JomActorInstance::setScaleX(double value) {
    // The two scales are independent; to scale evenly, a caller sets both. Zero and negative
    // values are stored unchanged.
    m_data->writeFloat(m_address + JomActorInstance::scaleX->getAddress(), value);
}

double JomActorInstance::getScaleY() const {
    return m_data->readFloat(m_address + JomActorInstance::scaleY->getAddress());
}

void JomActorInstance::setScaleY(double value) {
    m_data->writeFloat(m_address + JomActorInstance::scaleY->getAddress(), value);
}

int JomActorInstance::getX() const {
    return m_data->readInt(m_address + JomActorInstance::x->getAddress());
}

void JomActorInstance::setX(int value) {
    // Positions are whole numbers, unlike angle and scale. A double passed here is cut towards
    // zero by the language: 12.7 is stored as 12 and -0.5 as 0.
    m_data->writeInt(m_address + JomActorInstance::x->getAddress(), value);
}

int JomActorInstance::getY() const {
    return m_data->readInt(m_address + JomActorInstance::y->getAddress());
}

void JomActorInstance::setY(int value) {
    m_data->writeInt(m_address + JomActorInstance::y->getAddress(), value);
}

int JomActorInstance::getZ() const {
    return m_data->readInt(m_address + JomActorInstance::z->getAddress());
}

void JomActorInstance::setZ(int value) {
    // Kept apart from orderInLayer, which has its own slot; neither setter adjusts the other or
    // looks at other actors for duplicates.
    m_data->writeInt(m_address + JomActorInstance::z->getAddress(), value);
}

int JomActorInstance::getOrderInLayer() const {
    return m_data->readInt(m_address + JomActorInstance::orderInLayer->getAddress());
}

void JomActorInstance::setOrderInLayer(int value) {
    m_data->writeInt(m_address + JomActorInstance::orderInLayer->getAddress(), value);
}

::jom::io::JomListOf<::com::vantrel::io::jom::snippet::JomSnippet>& JomActorInstance::getSnippets() {
    // The same member list is returned on each call. Someone comparing two actors' snippets needs
    // two JomActorInstance objects, since moving one object and calling this again also moves the
    // list obtained before.
    _snippets.setAddress(m_data->readInt(m_address + JomActorInstance::snippets->getAddress()));
    return _snippets;
}

::jom::io::JomListOf<::com::vantrel::io::jom::snippet::JomSnippet>&
JomActorInstance::createSnippets(int length) {
    // Reserve first, then link: _snippets has the new address only after allocateNew. If the list
    // lands at 1200, that number is what goes into the snippets slot for getSnippets to read back.
    _snippets.allocateNew(length);
    m_data->writeInt(m_address + JomActorInstance::snippets->getAddress(), _snippets.getAddress());
    return _snippets;
}

::jom::io::JomListBase* JomActorInstance::listNamed(std::string_view field) {
    // The sole list field; other names are left to the base class.
    if (field == "snippets")
        return &_snippets;
    return ::jom::core::JomObject::listNamed(field);
}

void JomActorInstance::initializeType() {
    // A set type pointer means the fields were declared before, so nothing is added twice.
    if (JOM_ACTOR_INSTANCE)
        return;
    JOM_ACTOR_INSTANCE = ::jom::core::ComposedType::create("JomActorInstance");
    JOM_ACTOR_INSTANCE->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomActorInstance>(data);
        });
    // These assignments have to cover every constant the accessors use, as each starts out null
    // and is dereferenced unchecked. A new field thus needs its constant, a line here and
    // accessors that use the matching read and write calls.
    angle = JOM_ACTOR_INSTANCE->createField("angle", ::jom::core::JomTypes::FLOAT());
    aid = JOM_ACTOR_INSTANCE->createField("aid", ::jom::core::JomTypes::INTEGER());
    customized = JOM_ACTOR_INSTANCE->createField("customized", ::jom::core::JomTypes::BOOLEAN());
    groupID = JOM_ACTOR_INSTANCE->createField("groupID", ::jom::core::JomTypes::INTEGER());
    id = JOM_ACTOR_INSTANCE->createField("id", ::jom::core::JomTypes::INTEGER());
    name = JOM_ACTOR_INSTANCE->createField("name", ::jom::core::JomTypes::STRING());
    scaleX = JOM_ACTOR_INSTANCE->createField("scaleX", ::jom::core::JomTypes::FLOAT());
    scaleY = JOM_ACTOR_INSTANCE->createField("scaleY", ::jom::core::JomTypes::FLOAT());
    x = JOM_ACTOR_INSTANCE->createField("x", ::jom::core::JomTypes::INTEGER());
    y = JOM_ACTOR_INSTANCE->createField("y", ::jom::core::JomTypes::INTEGER());
    z = JOM_ACTOR_INSTANCE->createField("z", ::jom::core::JomTypes::INTEGER());
    orderInLayer = JOM_ACTOR_INSTANCE->createField("orderInLayer", ::jom::core::JomTypes::INTEGER());
    snippets = JOM_ACTOR_INSTANCE->createField("snippets", ::jom::core::JomTypes::LIST());
}

::jom::core::ComposedType* JomActorInstance::staticType() {
    initializeType();
    return JOM_ACTOR_INSTANCE;
}

std::shared_ptr<::jom::io::JomListOf<JomActorInstance>>
JomActorInstance::new_JomActorInstance_list(std::shared_ptr<::jom::io::JomIO> data) {
    // The pointer is moved because this function has no further use for it, which spares a
    // reference count update.
    return std::make_shared<::jom::io::JomListOf<JomActorInstance>>(std::move(data));
}

} // namespace com::vantrel::io::jom::scene
