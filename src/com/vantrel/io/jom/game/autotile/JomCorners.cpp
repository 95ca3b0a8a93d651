/*
 * Gives access to a record with four points embedded in it, one per corner. Unlike a list field, a
 * point has no stored address to follow: its getter adds the field's address to the record's and
 * moves the member point there. Changes made through the returned point therefore land in the
 * record itself, and there are no create methods because allocateNew reserves the points with the
 * record.
 */
#include "com/vantrel/io/jom/game/autotile/JomCorners.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::game::autotile {

// The four member points share the record's data pointer but are not yet placed; the getters do
// that.
JomCorners::JomCorners(std::shared_ptr<::jom::io::JomIO> data)
    : ::jom::core::JomObject(data), _topLeft(data), _topRight(data), _bottomLeft(data), _bottomRight(data) {
    initializeType();
}

const ::jom::core::JomType* JomCorners::getJomType() const {
    return JOM_CORNERS;
}

void JomCorners::allocateNew() {
    setAddress(m_data->allocate(JOM_CORNERS->getSize()));
}

::com::vantrel::io::jom::shape::JomPoint& JomCorners::getTopLeft() {
    // No readInt here: the sum is already the point's address. With the record at 200 and topLeft
    // at 0, the point is at 200; were topRight at 8, its point would be at 208.
    _topLeft.setAddress(m_address + JomCorners::topLeft->getAddress());
    return _topLeft;
}

::com::vantrel::io::jom::shape::JomPoint& JomCorners::getTopRight() {
    _topRight.setAddress(m_address + JomCorners::topRight->getAddress());
    return _topRight;
}

::com::vantrel::io::jom::shape::JomPoint& JomCorners::getBottomLeft() {
    _bottomLeft.setAddress(m_address + JomCorners::bottomLeft->getAddress());
    return _bottomLeft;
}

::com::vantrel::io::jom::shape::JomPoint& JomCorners::getBottomRight() {
    _bottomRight.setAddress(m_address + JomCorners::bottomRight->getAddress());
    return _bottomRight;
}

void JomCorners::initializeType() {
    if (JOM_CORNERS)
        return;
    JOM_CORNERS = ::jom::core::ComposedType::create("JomCorners");
    JOM_CORNERS->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomCorners>(data);
        });
    // Passing the point type rather than LIST is what makes the field an embedded record.
    topLeft = JOM_CORNERS->createField("topLeft", ::com::vantrel::io::jom::shape::JomPoint::JOM_POINT);
    topRight = JOM_CORNERS->createField("topRight", ::com::vantrel::io::jom::shape::JomPoint::JOM_POINT);
    bottomLeft = JOM_CORNERS->createField("bottomLeft", ::com::vantrel::io::jom::shape::JomPoint::JOM_POINT);
    bottomRight =
        JOM_CORNERS->createField("bottomRight", ::com::vantrel::io::jom::shape::JomPoint::JOM_POINT);
}

::jom::core::ComposedType* JomCorners::staticType() {
    initializeType();
    return JOM_CORNERS;
}

std::shared_ptr<::jom::io::JomListOf<JomCorners>>
JomCorners::new_JomCorners_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomCorners>>(std::move(data));
}

} // namespace com::vantrel::io::jom::game::autotile
