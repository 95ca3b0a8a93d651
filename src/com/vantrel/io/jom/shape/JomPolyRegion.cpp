/*
 * Adds a width and a height to the polygon record, while the points are still handled by the
 * inherited getPoints and createPoints. The size is stored data and is not worked out from the
 * points, so a writer has to set it as well as fill the list. Start with allocateNew, since
 * createPoints and the setters write into the current record.
 */
#include "com/vantrel/io/jom/shape/JomPolyRegion.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::shape {

JomPolyRegion::JomPolyRegion(std::shared_ptr<::jom::io::JomIO> data) : JomPolygon(data) {
    initializeType();
}

const ::jom::core::JomType* JomPolyRegion::getJomType() const {
    return JOM_POLY_REGION;
}

// JomPolygon's version would reserve a record by the polygon's size, without room for width and
// height.
void JomPolyRegion::allocateNew() {
    setAddress(m_data->allocate(JOM_POLY_REGION->getSize()));
}

int JomPolyRegion::getWidth() const {
    return m_data->readInt(m_address + JomPolyRegion::width->getAddress());
}

// Changes this number alone; neither the points nor the height are adjusted to it.
void JomPolyRegion::setWidth(int value) {
    m_data->writeInt(m_address + JomPolyRegion::width->getAddress(), value);
}

int JomPolyRegion::getHeight() const {
    return m_data->readInt(m_address + JomPolyRegion::height->getAddress());
}

void JomPolyRegion::setHeight(int value) {
    m_data->writeInt(m_address + JomPolyRegion::height->getAddress(), value);
}

void JomPolyRegion::initializeType() {
    if (JOM_POLY_REGION)
        return;
    JomPolygon::initializeType();
    JOM_POLY_REGION = ::jom::core::ComposedType::create("JomPolyRegion");
    JOM_POLY_REGION->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomPolyRegion>(data);
        });
    JOM_POLY_REGION->inherit(JomPolygon::JOM_POLYGON);
    width = JOM_POLY_REGION->createField("width", ::jom::core::JomTypes::INTEGER());
    height = JOM_POLY_REGION->createField("height", ::jom::core::JomTypes::INTEGER());
}

::jom::core::ComposedType* JomPolyRegion::staticType() {
    initializeType();
    return JOM_POLY_REGION;
}

std::shared_ptr<::jom::io::JomListOf<JomPolyRegion>>
JomPolyRegion::new_JomPolyRegion_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomPolyRegion>>(std::move(data));
}

} // namespace com::vantrel::io::jom::shape
