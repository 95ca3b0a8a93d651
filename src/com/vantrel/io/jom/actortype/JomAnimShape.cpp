/*
 * Reads and writes the fields of one collision shape record in place. A view holds the shared
 * m_data and a record position m_address; an accessor adds the field's offset, taken from a static
 * handle, to that position and goes straight to the data. The handles are filled by
 * initializeType, which the constructor runs, so they are ready before an accessor can be called
 * on an instance. To write a new record, call allocateNew first and the setters afterwards, since
 * the setters write wherever m_address points.
 */
#include "com/vantrel/io/jom/actortype/JomAnimShape.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomDynamicHelper.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::actortype {

JomAnimShape::JomAnimShape(std::shared_ptr<::jom::io::JomIO> data) : ::jom::core::JomObject(data) {
    // Runs for each view made, but only the first run does any work; without it the accessors
    // would dereference null handles.
    initializeType();
}

const ::jom::core::JomType* JomAnimShape::getJomType() const {
    return JOM_ANIM_SHAPE;
}

void JomAnimShape::allocateNew() {
    // The size comes from the type, which the constructor has already built. Moving the view drops
    // the old address, so a caller who still needs the previous record must note its address
    // first.
    setAddress(m_data->allocate(JOM_ANIM_SHAPE->getSize()));
}

::runtime::Dynamic JomAnimShape::getShape() const {
    // Reading passes the shared pointer itself to the helper, while setShape passes a plain
    // reference to the same data.
    return ::jom::io::JomDynamicHelper::readDynamic(m_data, m_address + JomAnimShape::shape->getAddress());
}

void JomAnimShape::setShape(const ::runtime::Dynamic& value) {
    ::jom::io::JomDynamicHelper::writeDynamic(*m_data, m_address + JomAnimShape::shape->getAddress(), value);
}

double JomAnimShape::getDensity() const {
    // The position is record start plus field offset: with m_address at 200 and an offset of 12,
    // the read happens at 212. Another record of this type uses the same 12 with a different
    // start.
    return m_data->readFloat(m_address + JomAnimShape::density->getAddress());
}

void JomAnimShape::setDensity(double value) {
    m_data->writeFloat(m_address + JomAnimShape::density->getAddress(), value);
}

double JomAnimShape::getFriction() const {
    return m_data->readFloat(m_address + JomAnimShape::friction->getAddress());
}

void JomAnimShape::setFriction(double value) {
    m_data->writeFloat(m_address + JomAnimShape::friction->getAddress(), value);
}

int JomAnimShape::getGroupID() const {
    return m_data->readInt(m_address + JomAnimShape::groupID->getAddress());
}

void JomAnimShape::setGroupID(int value) {
    m_data->writeInt(m_address + JomAnimShape::groupID->getAddress(), value);
}

int JomAnimShape::getId() const {
    return m_data->readInt(m_address + JomAnimShape::id->getAddress());
}

void JomAnimShape::setId(int value) {
    m_data->writeInt(m_address + JomAnimShape::id->getAddress(), value);
}

const std::string& JomAnimShape::getName() const {
    // Passes on the reference that readString returns without making a copy.
    return m_data->readString(m_address + JomAnimShape::name->getAddress());
}

void JomAnimShape::setName(const std::string& value) {
    m_data->writeString(m_address + JomAnimShape::name->getAddress(), value);
}

double JomAnimShape::getRestitution() const {
    return m_data->readFloat(m_address + JomAnimShape::restitution->getAddress());
}

void JomAnimShape::setRestitution(double value) {
    m_data->writeFloat(m_address + JomAnimShape::restitution->getAddress(), value);
}

bool JomAnimShape::getSensor() const {
    return m_data->readBool(m_address + JomAnimShape::sensor->getAddress());
}

void JomAnimShape::setSensor(bool value) {
    m_data->writeBool(m_address + JomAnimShape::sensor->getAddress(), value);
}

void JomAnimShape::initializeType() {
    // The type pointer doubles as the "already built" flag, so the fields are not registered a
    // second time.
    if (JOM_ANIM_SHAPE)
        return;
    JOM_ANIM_SHAPE = ::jom::core::ComposedType::create("JomAnimShape");
    // Lets code that knows only the ComposedType make a view of the right class. The constructor
    // it calls enters initializeType again and returns at the guard.
    JOM_ANIM_SHAPE->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomAnimShape>(data);
        });
    // The type given to createField has to agree with the read and write calls in the accessors:
    // DYNAMIC goes with the JomDynamicHelper functions, FLOAT with readFloat and writeFloat, and
    // so on.
    shape = JOM_ANIM_SHAPE->createField("shape", ::jom::core::JomTypes::DYNAMIC());
    density = JOM_ANIM_SHAPE->createField("density", ::jom::core::JomTypes::FLOAT());
    friction = JOM_ANIM_SHAPE->createField("friction", ::jom::core::JomTypes::FLOAT());
    groupID = JOM_ANIM_SHAPE->createField("groupID", ::jom::core::JomTypes::INTEGER());
    id = JOM_ANIM_SHAPE->createField("id", ::jom::core::JomTypes::INTEGER());
    name = JOM_ANIM_SHAPE->createField("name", ::jom::core::JomTypes::STRING());
    restitution = JOM_ANIM_SHAPE->createField("restitution", ::jom::core::JomTypes::FLOAT());
    sensor = JOM_ANIM_SHAPE->createField("sensor", ::jom::core::JomTypes::BOOLEAN());
}

::jom::core::ComposedType* JomAnimShape::staticType() {
    initializeType();
    return JOM_ANIM_SHAPE;
}

std::shared_ptr<::jom::io::JomListOf<JomAnimShape>>
JomAnimShape::new_JomAnimShape_list(std::shared_ptr<::jom::io::JomIO> data) {
    // The list gets no address and no records here; the caller has to position or allocate it. The
    // move only hands over this function's own copy of the pointer.
    return std::make_shared<::jom::io::JomListOf<JomAnimShape>>(std::move(data));
}

} // namespace com::vantrel::io::jom::actortype
