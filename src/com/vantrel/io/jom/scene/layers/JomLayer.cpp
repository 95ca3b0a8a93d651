/*
 * Holds what the scene's layer kinds have in common, as a view onto a record in a shared JomIO.
 * Accessors combine the view's address with the offset of a field, so one object can be moved from
 * record to record. Derived layers inherit these accessors and add their own fields to a type that
 * inherits from the one built here. The first construction of a layer, or a staticType call,
 * builds that type, and later calls reuse it.
 */
#include "com/vantrel/io/jom/scene/layers/JomLayer.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::scene::layers {

JomLayer::JomLayer(std::shared_ptr<::jom::io::JomIO> data) : ::jom::core::JomObject(data) {
    // The method is static, so this builds the plain layer type even when a derived layer is being
    // constructed; the derived constructor then builds its own.
    initializeType();
}

const ::jom::core::JomType* JomLayer::getJomType() const {
    return JOM_LAYER;
}

void JomLayer::allocateNew() {
    // Moving the view means that values set earlier stay with the old record and are not carried
    // over to the new one.
    setAddress(m_data->allocate(JOM_LAYER->getSize()));
}

int JomLayer::getId() const {
    return m_data->readInt(m_address + JomLayer::id->getAddress());
}

void JomLayer::setId(int value) {
    m_data->writeInt(m_address + JomLayer::id->getAddress(), value);
}

const std::string& JomLayer::getName() const {
    // Passes on the reference from readString without a copy, so callers who need the text for
    // longer than the reader keeps it should copy it.
    return m_data->readString(m_address + JomLayer::name->getAddress());
}

void JomLayer::setName(const std::string& value) {
    m_data->writeString(m_address + JomLayer::name->getAddress(), value);
}

int JomLayer::getOrder() const {
    return m_data->readInt(m_address + JomLayer::order->getAddress());
}

void JomLayer::setOrder(int value) {
    m_data->writeInt(m_address + JomLayer::order->getAddress(), value);
}

int JomLayer::getOpacity() const {
    // Returned as stored, with no scaling or clamping.
    return m_data->readInt(m_address + JomLayer::opacity->getAddress());
}

void JomLayer::setOpacity(int value) {
    m_data->writeInt(m_address + JomLayer::opacity->getAddress(), value);
}

const std::string& JomLayer::getBlendmode() const {
    return m_data->readString(m_address + JomLayer::blendmode->getAddress());
}

void JomLayer::setBlendmode(const std::string& value) {
    // Stores the text as given; it is not checked against a set of known modes.
    m_data->writeString(m_address + JomLayer::blendmode->getAddress(), value);
}

double JomLayer::getScrollFactorX() const {
    // The read call has to match the FLOAT type given to this field in initializeType, and so does
    // the write call below.
    return m_data->readFloat(m_address + JomLayer::scrollFactorX->getAddress());
}

void JomLayer::setScrollFactorX(double value) {
    m_data->writeFloat(m_address + JomLayer::scrollFactorX->getAddress(), value);
}

double JomLayer::getScrollFactorY() const {
    return m_data->readFloat(m_address + JomLayer::scrollFactorY->getAddress());
}

void JomLayer::setScrollFactorY(double value) {
    m_data->writeFloat(m_address + JomLayer::scrollFactorY->getAddress(), value);
}

bool JomLayer::getVisible() const {
    return m_data->readBool(m_address + JomLayer::visible->getAddress());
}

void JomLayer::setVisible(bool value) {
    m_data->writeBool(m_address + JomLayer::visible->getAddress(), value);
}

bool JomLayer::getLocked() const {
    return m_data->readBool(m_address + JomLayer::locked->getAddress());
}

void JomLayer::setLocked(bool value) {
    m_data->writeBool(m_address + JomLayer::locked->getAddress(), value);
}

void JomLayer::initializeType() {
    // The type pointer doubles as the guard. Without it, each new layer would create the type
    // again and replace the field pointers.
    if (JOM_LAYER)
        return;
    JOM_LAYER = ::jom::core::ComposedType::create("JomLayer");
    JOM_LAYER->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomLayer>(data);
        });
    // The quoted name identifies the field within the type, and the second argument says how it is
    // stored. Changing that argument means changing the matching getter and setter too.
    id = JOM_LAYER->createField("id", ::jom::core::JomTypes::INTEGER());
    name = JOM_LAYER->createField("name", ::jom::core::JomTypes::STRING());
    order = JOM_LAYER->createField("order", ::jom::core::JomTypes::INTEGER());
    opacity = JOM_LAYER->createField("opacity", ::jom::core::JomTypes::INTEGER());
    blendmode = JOM_LAYER->createField("blendmode", ::jom::core::JomTypes::STRING());
    scrollFactorX = JOM_LAYER->createField("scrollFactorX", ::jom::core::JomTypes::FLOAT());
    scrollFactorY = JOM_LAYER->createField("scrollFactorY", ::jom::core::JomTypes::FLOAT());
    visible = JOM_LAYER->createField("visible", ::jom::core::JomTypes::BOOLEAN());
    locked = JOM_LAYER->createField("locked", ::jom::core::JomTypes::BOOLEAN());
}

::jom::core::ComposedType* JomLayer::staticType() {
    initializeType();
    return JOM_LAYER;
}

std::shared_ptr<::jom::io::JomListOf<JomLayer>>
JomLayer::new_JomLayer_list(std::shared_ptr<::jom::io::JomIO> data) {
    // Creates the list object alone; no records are allocated at this point.
    return std::make_shared<::jom::io::JomListOf<JomLayer>>(std::move(data));
}

} // namespace com::vantrel::io::jom::scene::layers
