/*
 * Gives typed access to a region record inside a JomIO. The class adds no instance data of its
 * own: a getter or setter takes the view's current address, adds the offset held by a static field
 * descriptor, and reads or writes there. initializeType builds the type and those descriptors, and
 * the constructor calls it so that they exist before an accessor can use them. To write a new
 * region, call allocateNew and then the setters; to read one, the view must first be placed at its
 * address.
 */
#include "com/vantrel/io/jom/scene/physics/JomRegion.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomDynamicHelper.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::scene::physics {

JomRegion::JomRegion(std::shared_ptr<::jom::io::JomIO> data) : ::jom::core::JomObject(data) {
    initializeType();
}

const ::jom::core::JomType* JomRegion::getJomType() const {
    return JOM_REGION;
}

// The size is taken from JOM_REGION, so a subclass that adds fields has to override this. Values
// set before the call stay in the old record and are not carried over.
void JomRegion::allocateNew() {
    setAddress(m_data->allocate(JOM_REGION->getSize()));
}

int JomRegion::getColor() const {
    return m_data->readInt(m_address + JomRegion::color->getAddress());
}

void JomRegion::setColor(int value) {
    m_data->writeInt(m_address + JomRegion::color->getAddress(), value);
}

int JomRegion::getId() const {
    return m_data->readInt(m_address + JomRegion::id->getAddress());
}

void JomRegion::setId(int value) {
    m_data->writeInt(m_address + JomRegion::id->getAddress(), value);
}

const std::string& JomRegion::getName() const {
    return m_data->readString(m_address + JomRegion::name->getAddress());
}

void JomRegion::setName(const std::string& value) {
    m_data->writeString(m_address + JomRegion::name->getAddress(), value);
}

::runtime::Dynamic JomRegion::getShape() const {
    // The field is declared DYNAMIC rather than as one fixed type, so both accessors go through
    // JomDynamicHelper instead of a direct call such as readInt.
    return ::jom::io::JomDynamicHelper::readDynamic(m_data, m_address + JomRegion::shape->getAddress());
}

void JomRegion::setShape(const ::runtime::Dynamic& value) {
    ::jom::io::JomDynamicHelper::writeDynamic(*m_data, m_address + JomRegion::shape->getAddress(), value);
}

int JomRegion::getX() const {
    return m_data->readInt(m_address + JomRegion::x->getAddress());
}

void JomRegion::setX(int value) {
    m_data->writeInt(m_address + JomRegion::x->getAddress(), value);
}

int JomRegion::getY() const {
    return m_data->readInt(m_address + JomRegion::y->getAddress());
}

void JomRegion::setY(int value) {
    m_data->writeInt(m_address + JomRegion::y->getAddress(), value);
}

void JomRegion::initializeType() {
    // Without this guard, every new view would build another type and repoint the shared
    // descriptors at it.
    if (JOM_REGION)
        return;
    JOM_REGION = ::jom::core::ComposedType::create("JomRegion");
    JOM_REGION->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomRegion>(data);
        });
    color = JOM_REGION->createField("color", ::jom::core::JomTypes::INTEGER());
    id = JOM_REGION->createField("id", ::jom::core::JomTypes::INTEGER());
    name = JOM_REGION->createField("name", ::jom::core::JomTypes::STRING());
    shape = JOM_REGION->createField("shape", ::jom::core::JomTypes::DYNAMIC());
    x = JOM_REGION->createField("x", ::jom::core::JomTypes::INTEGER());
    y = JOM_REGION->createField("y", ::jom::core::JomTypes::INTEGER());
}

::jom::core::ComposedType* JomRegion::staticType() {
    initializeType();
    return JOM_REGION;
}

std::shared_ptr<::jom::io::JomListOf<JomRegion>>
JomRegion::new_JomRegion_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomRegion>>(std::move(data));
}

} // namespace com::vantrel::io::jom::scene::physics
