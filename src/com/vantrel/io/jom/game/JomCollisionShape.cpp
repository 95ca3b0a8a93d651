/*
 * Gives access to a record that holds an integer id and the address of a point list lying
 * elsewhere in the same data. Reading follows that address through getPoints; writing places the
 * record first, then calls createPoints to reserve the list and link it in. Both return the one
 * _points member, so a reference kept from an earlier call moves when either is called again.
 */
#include "com/vantrel/io/jom/game/JomCollisionShape.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::game {

JomCollisionShape::JomCollisionShape(std::shared_ptr<::jom::io::JomIO> data)
    : ::jom::core::JomObject(data), _points(data) {
    initializeType();
}

const ::jom::core::JomType* JomCollisionShape::getJomType() const {
    return JOM_COLLISION_SHAPE;
}

void JomCollisionShape::allocateNew() {
    setAddress(m_data->allocate(JOM_COLLISION_SHAPE->getSize()));
}

int JomCollisionShape::getId() const {
    return m_data->readInt(m_address + JomCollisionShape::id->getAddress());
}

void JomCollisionShape::setId(int value) {
    m_data->writeInt(m_address + JomCollisionShape::id->getAddress(), value);
}

::jom::io::JomListOf<::com::vantrel::io::jom::shape::JomPoint>& JomCollisionShape::getPoints() {
    // The stored address is read anew on each call, so the list follows this object when it is
    // moved to another record.
    _points.setAddress(m_data->readInt(m_address + JomCollisionShape::points->getAddress()));
    return _points;
}

::jom::io::JomListOf<::com::vantrel::io::jom::shape::JomPoint>& JomCollisionShape::createPoints(int length) {
    // The list has to be reserved before its address is written; in the other order the record
    // would keep the address _points had before.
    _points.allocateNew(length);
    m_data->writeInt(m_address + JomCollisionShape::points->getAddress(), _points.getAddress());
    return _points;
}

::jom::io::JomListBase* JomCollisionShape::listNamed(std::string_view field) {
    // Hands out the view where it currently stands, without reading the record as getPoints does.
    if (field == "points")
        return &_points;
    return ::jom::core::JomObject::listNamed(field);
}

void JomCollisionShape::initializeType() {
    if (JOM_COLLISION_SHAPE)
        return;
    JOM_COLLISION_SHAPE = ::jom::core::ComposedType::create("JomCollisionShape");
    JOM_COLLISION_SHAPE->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomCollisionShape>(data);
        });
    id = JOM_COLLISION_SHAPE->createField("id", ::jom::core::JomTypes::INTEGER());
    points = JOM_COLLISION_SHAPE->createField("points", ::jom::core::JomTypes::LIST());
}

::jom::core::ComposedType* JomCollisionShape::staticType() {
    initializeType();
    return JOM_COLLISION_SHAPE;
}

std::shared_ptr<::jom::io::JomListOf<JomCollisionShape>>
JomCollisionShape::new_JomCollisionShape_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomCollisionShape>>(std::move(data));
}

} // namespace com::vantrel::io::jom::game
