/*
 * Reads and writes a point record of two FLOAT fields at the view's current address. A point can
 * be a record of its own, reserved by allocateNew, or part of a larger one, when the owner sets
 * the address; the accessors work the same way in both cases.
 */
#include "com/vantrel/io/jom/shape/JomPoint.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::shape {

JomPoint::JomPoint(std::shared_ptr<::jom::io::JomIO> data) : ::jom::core::JomObject(data) {
    initializeType();
}

const ::jom::core::JomType* JomPoint::getJomType() const {
    return JOM_POINT;
}

void JomPoint::allocateNew() {
    setAddress(m_data->allocate(JOM_POINT->getSize()));
}

double JomPoint::getX() const {
    return m_data->readFloat(m_address + JomPoint::x->getAddress());
}

void JomPoint::setX(double value) {
    m_data->writeFloat(m_address + JomPoint::x->getAddress(), value);
}

double JomPoint::getY() const {
    return m_data->readFloat(m_address + JomPoint::y->getAddress());
}

void JomPoint::setY(double value) {
    m_data->writeFloat(m_address + JomPoint::y->getAddress(), value);
}

void JomPoint::initializeType() {
    // The pointer is set before the fields are created, so it also stops a nested call from
    // building the type twice.
    if (JOM_POINT)
        return;
    JOM_POINT = ::jom::core::ComposedType::create("JomPoint");
    JOM_POINT->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomPoint>(data);
        });
    x = JOM_POINT->createField("x", ::jom::core::JomTypes::FLOAT());
    y = JOM_POINT->createField("y", ::jom::core::JomTypes::FLOAT());
}

::jom::core::ComposedType* JomPoint::staticType() {
    initializeType();
    return JOM_POINT;
}

std::shared_ptr<::jom::io::JomListOf<JomPoint>>
JomPoint::new_JomPoint_list(std::shared_ptr<::jom::io::JomIO> data) {
    // The parameter is already this function's own copy of the shared pointer, so it can be moved
    // on to the list.
    return std::make_shared<::jom::io::JomListOf<JomPoint>>(std::move(data));
}

} // namespace com::vantrel::io::jom::shape
