/*
 * Builds the run-time type at the root of the shapes and gives views of that type their record.
 * The constructor and staticType both go through initializeType, so JOM_SHAPE is set before a view
 * or caller uses it.
 */
#include "com/vantrel/io/jom/shape/JomShape.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::shape {

JomShape::JomShape(std::shared_ptr<::jom::io::JomIO> data) : ::jom::core::JomObject(data) {
    initializeType();
}

const ::jom::core::JomType* JomShape::getJomType() const {
    return JOM_SHAPE;
}

// Reserves only JOM_SHAPE's size, so a derived shape with more fields must override this, as
// JomWireframe does.
void JomShape::allocateNew() {
    setAddress(m_data->allocate(JOM_SHAPE->getSize()));
}

void JomShape::initializeType() {
    if (JOM_SHAPE)
        return;
    JOM_SHAPE = ::jom::core::ComposedType::create("JomShape");
    JOM_SHAPE->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomShape>(data);
        });
}

::jom::core::ComposedType* JomShape::staticType() {
    initializeType();
    return JOM_SHAPE;
}

std::shared_ptr<::jom::io::JomListOf<JomShape>>
JomShape::new_JomShape_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomShape>>(std::move(data));
}

} // namespace com::vantrel::io::jom::shape
