/*
 * Adds a position to the polygon record and registers the combined type. Construction runs the
 * polygon base first, then the _position view, then initializeType, after which getPosition can
 * rely on the position handle.
 */
#include "com/vantrel/io/jom/shape/JomWireframe.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::shape {

JomWireframe::JomWireframe(std::shared_ptr<::jom::io::JomIO> data) : JomPolygon(data), _position(data) {
    initializeType();
}

const ::jom::core::JomType* JomWireframe::getJomType() const {
    return JOM_WIREFRAME;
}

void JomWireframe::allocateNew() {
    setAddress(m_data->allocate(JOM_WIREFRAME->getSize()));
}

// The point lies inside the record, so its address is computed, not read: a record at 100 and an
// offset of 8 give 108. The same _position view is moved each time; call again after the wireframe
// moves.
JomPoint& JomWireframe::getPosition() {
    _position.setAddress(m_address + JomWireframe::position->getAddress());
    return _position;
}

void JomWireframe::initializeType() {
    if (JOM_WIREFRAME)
        return;
    // JOM_POLYGON may still be null before this call, and inherit below needs it.
    JomPolygon::initializeType();
    JOM_WIREFRAME = ::jom::core::ComposedType::create("JomWireframe");
    JOM_WIREFRAME->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomWireframe>(data);
        });
    JOM_WIREFRAME->inherit(JomPolygon::JOM_POLYGON);
    position = JOM_WIREFRAME->createField("position", JomPoint::JOM_POINT);
}

::jom::core::ComposedType* JomWireframe::staticType() {
    initializeType();
    return JOM_WIREFRAME;
}

std::shared_ptr<::jom::io::JomListOf<JomWireframe>>
JomWireframe::new_JomWireframe_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomWireframe>>(std::move(data));
}

} // namespace com::vantrel::io::jom::shape
