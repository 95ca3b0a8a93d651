/*
 * Gives typed access to actor type records, which extend the resource head with physics settings,
 * references and a list of snippets. Plain values are read and written in the store at m_address
 * plus the field's offset. The list is stored elsewhere, and the record holds only its address, so
 * getSnippets follows that address and createSnippets makes a new list and records where it is.
 * Both work through the single member _snippets. The record needs its own address before either is
 * called, and the constructor makes sure that the static field pointers exist.
 */
#include "com/vantrel/io/jom/actortype/JomActorType.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::actortype {

// The list view shares the record's store, since the address kept in the snippets field only has
// meaning there. It points at no list of this record until getSnippets() or createSnippets() aims
// it.
JomActorType::JomActorType(std::shared_ptr<::jom::io::JomIO> data)
    : ::com::vantrel::io::jom::JomResource(data), _snippets(data) {
    initializeType();
}

const ::jom::core::JomType* JomActorType::getJomType() const {
    return JOM_ACTOR_TYPE;
}

void JomActorType::allocateNew() {
    // Reserves the record with room for the list's address, not for the snippets themselves;
    // createSnippets() allocates those separately.
    setAddress(m_data->allocate(JOM_ACTOR_TYPE->getSize()));
}

double JomActorType::getAngularDamping() const {
    // The value is handled as a double in memory but stored as the format's FLOAT, so the
    // precision that survives a write is that of the stored type.
    return m_data->readFloat(m_address + JomActorType::angularDamping->getAddress());
}

void JomActorType::setAngularDamping(double value) {
    m_data->writeFloat(m_address + JomActorType::angularDamping->getAddress(), value);
}

bool JomActorType::getAutoScale() const {
    return m_data->readBool(m_address + JomActorType::autoScale->getAddress());
}

void JomActorType::setAutoScale(bool value) {
    m_data->writeBool(m_address + JomActorType::autoScale->getAddress(), value);
}

int JomActorType::getBodyType() const {
    return m_data->readInt(m_address + JomActorType::bodyType->getAddress());
}

void JomActorType::setBodyType(int value) {
    m_data->writeInt(m_address + JomActorType::bodyType->getAddress(), value);
}

bool JomActorType::getContinuous() const {
    return m_data->readBool(m_address + JomActorType::continuous->getAddress());
}

void JomActorType::setContinuous(bool value) {
    m_data->writeBool(m_address + JomActorType::continuous->getAddress(), value);
}

int JomActorType::getEventSnippetID() const {
    // A plain number, declared as INTEGER. Unlike the snippets field it is not followed to another
    // record here; looking up the ID is up to the caller.
    return m_data->readInt(m_address + JomActorType::eventSnippetID->getAddress());
}

void JomActorType::setEventSnippetID(int value) {
    m_data->writeInt(m_address + JomActorType::eventSnippetID->getAddress(), value);
}

bool JomActorType::getFixedRotation() const {
    return m_data->readBool(m_address + JomActorType::fixedRotation->getAddress());
}

void JomActorType::setFixedRotation(bool value) {
    m_data->writeBool(m_address + JomActorType::fixedRotation->getAddress(), value);
}

double JomActorType::getFriction() const {
    return m_data->readFloat(m_address + JomActorType::friction->getAddress());
}

void JomActorType::setFriction(double value) {
    m_data->writeFloat(m_address + JomActorType::friction->getAddress(), value);
}

int JomActorType::getGroupID() const {
    return m_data->readInt(m_address + JomActorType::groupID->getAddress());
}

void JomActorType::setGroupID(int value) {
    m_data->writeInt(m_address + JomActorType::groupID->getAddress(), value);
}

bool JomActorType::getIgnoreGravity() const {
    return m_data->readBool(m_address + JomActorType::ignoreGravity->getAddress());
}

void JomActorType::setIgnoreGravity(bool value) {
    m_data->writeBool(m_address + JomActorType::ignoreGravity->getAddress(), value);
}

double JomActorType::getInertia() const {
    return m_data->readFloat(m_address + JomActorType::inertia->getAddress());
}

void JomActorType::setInertia(double value) {
    m_data->writeFloat(m_address + JomActorType::inertia->getAddress(), value);
}

double JomActorType::getLinearDamping() const {
    return m_data->readFloat(m_address + JomActorType::linearDamping->getAddress());
}

void JomActorType::setLinearDamping(double value) {
    m_data->writeFloat(m_address + JomActorType::linearDamping->getAddress(), value);
}

double JomActorType::getMass() const {
    return m_data->readFloat(m_address + JomActorType::mass->getAddress());
}

void JomActorType::setMass(double value) {
    m_data->writeFloat(m_address + JomActorType::mass->getAddress(), value);
}

bool JomActorType::getPausable() const {
    return m_data->readBool(m_address + JomActorType::pausable->getAddress());
}

void JomActorType::setPausable(bool value) {
    m_data->writeBool(m_address + JomActorType::pausable->getAddress(), value);
}

int JomActorType::getPhysicsMode() const {
    return m_data->readInt(m_address + JomActorType::physicsMode->getAddress());
}

void JomActorType::setPhysicsMode(int value) {
    m_data->writeInt(m_address + JomActorType::physicsMode->getAddress(), value);
}

double JomActorType::getRestitution() const {
    return m_data->readFloat(m_address + JomActorType::restitution->getAddress());
}

void JomActorType::setRestitution(double value) {
    m_data->writeFloat(m_address + JomActorType::restitution->getAddress(), value);
}

int JomActorType::getSprite() const {
    // Returns the stored integer and not a sprite view.
    return m_data->readInt(m_address + JomActorType::sprite->getAddress());
}

void JomActorType::setSprite(int value) {
    m_data->writeInt(m_address + JomActorType::sprite->getAddress(), value);
}

bool JomActorType::getIsStatic() const {
    return m_data->readBool(m_address + JomActorType::isStatic->getAddress());
}

void JomActorType::setIsStatic(bool value) {
    m_data->writeBool(m_address + JomActorType::isStatic->getAddress(), value);
}

::jom::io::JomListOf<::com::vantrel::io::jom::snippet::JomSnippet>& JomActorType::getSnippets() {
    // The address is read afresh on each call, so the view follows a record change made through
    // setAddress(). As the same member is returned each time, a reference kept from an earlier
    // call moves along: after re-aiming this actor type and calling again, the old reference shows
    // the new record's list.
    _snippets.setAddress(m_data->readInt(m_address + JomActorType::snippets->getAddress()));
    return _snippets;
}

::jom::io::JomListOf<::com::vantrel::io::jom::snippet::JomSnippet>& JomActorType::createSnippets(int length) {
    // Allocation comes first because it determines the address that the next line stores. A second
    // call makes another list and redirects the field to it; the elements of the former list are
    // not carried over.
    _snippets.allocateNew(length);
    // Links the list to the record. If the list was placed at 640, the field now holds 640, and
    // getSnippets() on another view of this record will aim at the same place.
    m_data->writeInt(m_address + JomActorType::snippets->getAddress(), _snippets.getAddress());
    return _snippets;
}

::jom::io::JomListBase* JomActorType::listNamed(std::string_view field) {
    // Hands out the member as it stands, without reading the address from the record as
    // getSnippets() does. The pointer refers into this object, so it must not be deleted or used
    // after the view is gone.
    if (field == "snippets")
        return &_snippets;
    // Names not known at this level go up to the parent, so the outcome for an unknown field is
    // decided there.
    return ::com::vantrel::io::jom::JomResource::listNamed(field);
}

void JomActorType::initializeType() {
    // Makes repeated calls cheap; without it, each new view would create a second type object and
    // redirect the static field pointers to it.
    if (JOM_ACTOR_TYPE)
        return;
    ::com::vantrel::io::jom::JomResource::initializeType();
    JOM_ACTOR_TYPE = ::jom::core::ComposedType::create("JomActorType");
    JOM_ACTOR_TYPE->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomActorType>(data);
        });
    // Places the resource head before the fields below, which keeps the inherited accessors'
    // offsets valid for actor types.
    JOM_ACTOR_TYPE->inherit(::com::vantrel::io::jom::JomResource::JOM_RESOURCE);
    angularDamping = JOM_ACTOR_TYPE->createField("angularDamping", ::jom::core::JomTypes::FLOAT());
    autoScale = JOM_ACTOR_TYPE->createField("autoScale", ::jom::core::JomTypes::BOOLEAN());
    bodyType = JOM_ACTOR_TYPE->createField("bodyType", ::jom::core::JomTypes::INTEGER());
    continuous = JOM_ACTOR_TYPE->createField("continuous", ::jom::core::JomTypes::BOOLEAN());
    eventSnippetID = JOM_ACTOR_TYPE->createField("eventSnippetID", ::jom::core::JomTypes::INTEGER());
    fixedRotation = JOM_ACTOR_TYPE->createField("fixedRotation", ::jom::core::JomTypes::BOOLEAN());
    friction = JOM_ACTOR_TYPE->createField("friction", ::jom::core::JomTypes::FLOAT());
    groupID = JOM_ACTOR_TYPE->createField("groupID", ::jom::core::JomTypes::INTEGER());
    ignoreGravity = JOM_ACTOR_TYPE->createField("ignoreGravity", ::jom::core::JomTypes::BOOLEAN());
    inertia = JOM_ACTOR_TYPE->createField("inertia", ::jom::core::JomTypes::FLOAT());
    linearDamping = JOM_ACTOR_TYPE->createField("linearDamping", ::jom::core::JomTypes::FLOAT());
    mass = JOM_ACTOR_TYPE->createField("mass", ::jom::core::JomTypes::FLOAT());
    pausable = JOM_ACTOR_TYPE->createField("pausable", ::jom::core::JomTypes::BOOLEAN());
    physicsMode = JOM_ACTOR_TYPE->createField("physicsMode", ::jom::core::JomTypes::INTEGER());
    restitution = JOM_ACTOR_TYPE->createField("restitution", ::jom::core::JomTypes::FLOAT());
    sprite = JOM_ACTOR_TYPE->createField("sprite", ::jom::core::JomTypes::INTEGER());
    // Stands after sprite, outside the alphabetical run of the fields above. Since creation order
    // sets the layout, moving it into that run would change offsets in the record.
    isStatic = JOM_ACTOR_TYPE->createField("isStatic", ::jom::core::JomTypes::BOOLEAN());
    // The record's slot for a list is its address, which the accessors read and write as an int.
    snippets = JOM_ACTOR_TYPE->createField("snippets", ::jom::core::JomTypes::LIST());
}

::jom::core::ComposedType* JomActorType::staticType() {
    initializeType();
    return JOM_ACTOR_TYPE;
}

std::shared_ptr<::jom::io::JomListOf<JomActorType>>
JomActorType::new_JomActorType_list(std::shared_ptr<::jom::io::JomIO> data) {
    // Creates just the list view. The caller still has to give it an address or allocate it with a
    // length, as this class does with its own snippet list.
    return std::make_shared<::jom::io::JomListOf<JomActorType>>(std::move(data));
}

} // namespace com::vantrel::io::jom::actortype
