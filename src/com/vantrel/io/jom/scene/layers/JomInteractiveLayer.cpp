/*
 * Extends the layer record with one integer colour and leaves the common layer values to the
 * accessors of JomLayer. Both classes work from the same address in the shared JomIO, so moving
 * the view moves the inherited values as well. The type is built once, after the layer type it
 * inherits from.
 */
#include "com/vantrel/io/jom/scene/layers/JomInteractiveLayer.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::scene::layers {

JomInteractiveLayer::JomInteractiveLayer(std::shared_ptr<::jom::io::JomIO> data) : JomLayer(data) {
    initializeType();
}

const ::jom::core::JomType* JomInteractiveLayer::getJomType() const {
    // Not null here, because the constructor has run initializeType.
    return JOM_INTERACTIVE_LAYER;
}

void JomInteractiveLayer::allocateNew() {
    setAddress(m_data->allocate(JOM_INTERACTIVE_LAYER->getSize()));
}

int JomInteractiveLayer::getColor() const {
    return m_data->readInt(m_address + JomInteractiveLayer::color->getAddress());
}

void JomInteractiveLayer::setColor(int value) {
    m_data->writeInt(m_address + JomInteractiveLayer::color->getAddress(), value);
}

void JomInteractiveLayer::initializeType() {
    if (JOM_INTERACTIVE_LAYER)
        return;
    // staticType can get here before any layer has been constructed, so the parent type is built
    // explicitly; otherwise inherit could be handed a null pointer.
    JomLayer::initializeType();
    JOM_INTERACTIVE_LAYER = ::jom::core::ComposedType::create("JomInteractiveLayer");
    JOM_INTERACTIVE_LAYER->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomInteractiveLayer>(data);
        });
    JOM_INTERACTIVE_LAYER->inherit(JomLayer::JOM_LAYER);
    color = JOM_INTERACTIVE_LAYER->createField("color", ::jom::core::JomTypes::INTEGER());
}

::jom::core::ComposedType* JomInteractiveLayer::staticType() {
    initializeType();
    return JOM_INTERACTIVE_LAYER;
}

std::shared_ptr<::jom::io::JomListOf<JomInteractiveLayer>>
JomInteractiveLayer::new_JomInteractiveLayer_list(std::shared_ptr<::jom::io::JomIO> data) {
    // The parameter is already this function's own copy, so moving it spares another reference
    // count change.
    return std::make_shared<::jom::io::JomListOf<JomInteractiveLayer>>(std::move(data));
}

} // namespace com::vantrel::io::jom::scene::layers
