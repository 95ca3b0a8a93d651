/*
 * Reads and writes a circle record whose position is a point stored inside the record itself. The
 * radius is accessed directly, while the position is reached through a member point view that
 * getPosition moves into place.
 */
#include "com/vantrel/io/jom/shape/JomCircle.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::shape {

JomCircle::JomCircle(std::shared_ptr<::jom::io::JomIO> data) : JomShape(data), _position(data) {
    initializeType();
}

const ::jom::core::JomType* JomCircle::getJomType() const {
    return JOM_CIRCLE;
}

void JomCircle::allocateNew() {
    setAddress(m_data->allocate(JOM_CIRCLE->getSize()));
}

// The point's address is computed, not read from the record: with the circle at 200 and an offset
// of 8, the point is at 208. Setters on the returned point therefore write into the circle. Do not
// call allocateNew on it, which would move it to a separate record. The same object is returned
// each time, so call this again after the circle moves.
JomPoint& JomCircle::getPosition() {
    _position.setAddress(m_address + JomCircle::position->getAddress());
    return _position;
}

double JomCircle::getRadius() const {
    return m_data->readFloat(m_address + JomCircle::radius->getAddress());
}

void JomCircle::setRadius(double value) {
    m_data->writeFloat(m_address + JomCircle::radius->getAddress(), value);
}

void JomCircle::initializeType() {
    if (JOM_CIRCLE)
        return;
    JomShape::initializeType();
    JOM_CIRCLE = ::jom::core::ComposedType::create("JomCircle");
    JOM_CIRCLE->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomCircle>(data);
        });
    JOM_CIRCLE->inherit(JomShape::JOM_SHAPE);
    position = JOM_CIRCLE->createField("position", JomPoint::JOM_POINT);
    radius = JOM_CIRCLE->createField("radius", ::jom::core::JomTypes::FLOAT());
}

::jom::core::ComposedType* JomCircle::staticType() {
    initializeType();
    return JOM_CIRCLE;
}

std::shared_ptr<::jom::io::JomListOf<JomCircle>>
JomCircle::new_JomCircle_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomCircle>>(std::move(data));
}

} // namespace com::vantrel::io::jom::shape
