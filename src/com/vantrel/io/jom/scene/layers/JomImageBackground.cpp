/*
 * Extends the layer record with a resource ID and a custom scroll flag. The accessors here handle
 * those two values, while ID, name, opacity and the rest come from JomLayer and use the same
 * address. Its type is built on top of the layer type, so that one has to exist first.
 */
#include "com/vantrel/io/jom/scene/layers/JomImageBackground.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::scene::layers {

JomImageBackground::JomImageBackground(std::shared_ptr<::jom::io::JomIO> data) : JomLayer(data) {
    // JomLayer's constructor has already built the layer type; this adds the one for the derived
    // record.
    initializeType();
}

const ::jom::core::JomType* JomImageBackground::getJomType() const {
    return JOM_IMAGE_BACKGROUND;
}

void JomImageBackground::allocateNew() {
    // Uses this class's own type for the size, since a record sized for JomLayer is not meant for
    // the two extra fields.
    setAddress(m_data->allocate(JOM_IMAGE_BACKGROUND->getSize()));
}

int JomImageBackground::getResourceID() const {
    // The ID is returned as a plain number; no resource is looked up here.
    return m_data->readInt(m_address + JomImageBackground::resourceID->getAddress());
}

void JomImageBackground::setResourceID(int value) {
    m_data->writeInt(m_address + JomImageBackground::resourceID->getAddress(), value);
}

bool JomImageBackground::getCustomScroll() const {
    return m_data->readBool(m_address + JomImageBackground::customScroll->getAddress());
}

void JomImageBackground::setCustomScroll(bool value) {
    m_data->writeBool(m_address + JomImageBackground::customScroll->getAddress(), value);
}

void JomImageBackground::initializeType() {
    if (JOM_IMAGE_BACKGROUND)
        return;
    // The class name is needed: an unqualified call would mean this same method and recurse
    // without end, as the constant is still null.
    JomLayer::initializeType();
    JOM_IMAGE_BACKGROUND = ::jom::core::ComposedType::create("JomImageBackground");
    JOM_IMAGE_BACKGROUND->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomImageBackground>(data);
        });
    JOM_IMAGE_BACKGROUND->inherit(JomLayer::JOM_LAYER);
    resourceID = JOM_IMAGE_BACKGROUND->createField("resourceID", ::jom::core::JomTypes::INTEGER());
    customScroll = JOM_IMAGE_BACKGROUND->createField("customScroll", ::jom::core::JomTypes::BOOLEAN());
}

::jom::core::ComposedType* JomImageBackground::staticType() {
    initializeType();
    return JOM_IMAGE_BACKGROUND;
}

std::shared_ptr<::jom::io::JomListOf<JomImageBackground>>
JomImageBackground::new_JomImageBackground_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomImageBackground>>(std::move(data));
}

} // namespace com::vantrel::io::jom::scene::layers
