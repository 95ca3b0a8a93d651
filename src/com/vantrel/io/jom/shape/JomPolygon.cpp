/*
 * Reads and writes a polygon record that holds the address of its point list, not the points
 * themselves. One member list view serves both directions: getPoints moves it to the stored
 * address, and createPoints reserves a new list and stores where it lies.
 */
#include "com/vantrel/io/jom/shape/JomPolygon.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::shape {

JomPolygon::JomPolygon(std::shared_ptr<::jom::io::JomIO> data) : JomShape(data), _points(data) {
    initializeType();
}

const ::jom::core::JomType* JomPolygon::getJomType() const {
    return JOM_POLYGON;
}

void JomPolygon::allocateNew() {
    setAddress(m_data->allocate(JOM_POLYGON->getSize()));
}

::jom::io::JomListOf<JomPoint>& JomPolygon::getPoints() {
    // Two steps: the record yields an integer, say 640, and the list view is then placed at 640.
    // An earlier reference is the same object and moves too.
    _points.setAddress(m_data->readInt(m_address + JomPolygon::points->getAddress()));
    return _points;
}

::jom::io::JomListOf<JomPoint>& JomPolygon::createPoints(int length) {
    // The list must be reserved first, because its address is known just after that. The view must
    // already be at its own record, or the address is written into the wrong one.
    _points.allocateNew(length);
    m_data->writeInt(m_address + JomPolygon::points->getAddress(), _points.getAddress());
    return _points;
}

::jom::io::JomListBase* JomPolygon::listNamed(std::string_view field) {
    // Returns the list view as it stands, without reading its address from the record as getPoints
    // does.
    if (field == "points")
        return &_points;
    return JomShape::listNamed(field);
}

void JomPolygon::initializeType() {
    if (JOM_POLYGON)
        return;
    JomShape::initializeType();
    JOM_POLYGON = ::jom::core::ComposedType::create("JomPolygon");
    JOM_POLYGON->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomPolygon>(data);
        });
    JOM_POLYGON->inherit(JomShape::JOM_SHAPE);
    points = JOM_POLYGON->createField("points", ::jom::core::JomTypes::LIST());
}

::jom::core::ComposedType* JomPolygon::staticType() {
    initializeType();
    return JOM_POLYGON;
}

std::shared_ptr<::jom::io::JomListOf<JomPolygon>>
JomPolygon::new_JomPolygon_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomPolygon>>(std::move(data));
}

} // namespace com::vantrel::io::jom::shape
