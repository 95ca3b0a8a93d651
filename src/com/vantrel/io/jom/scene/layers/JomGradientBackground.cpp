/*
 * Reads and writes a background record made of two integer colours. Both accessor pairs work from
 * the same view address and differ just in the field whose offset they add. The offsets come from
 * a type description shared by all instances and built on first use, and the view has to be placed
 * before a colour is read or written.
 */
#include "com/vantrel/io/jom/scene/layers/JomGradientBackground.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::scene::layers {

JomGradientBackground::JomGradientBackground(std::shared_ptr<::jom::io::JomIO> data)
    : ::jom::core::JomObject(data) {
    initializeType();
}

const ::jom::core::JomType* JomGradientBackground::getJomType() const {
    return JOM_GRADIENT_BACKGROUND;
}

void JomGradientBackground::allocateNew() {
    setAddress(m_data->allocate(JOM_GRADIENT_BACKGROUND->getSize()));
}

int JomGradientBackground::getColor1() const {
    // With the view at 200 and an offset of 4 for this field, the read is at 204.
    return m_data->readInt(m_address + JomGradientBackground::color1->getAddress());
}

void JomGradientBackground::setColor1(int value) {
    m_data->writeInt(m_address + JomGradientBackground::color1->getAddress(), value);
}

int JomGradientBackground::getColor2() const {
    return m_data->readInt(m_address + JomGradientBackground::color2->getAddress());
}

void JomGradientBackground::setColor2(int value) {
    m_data->writeInt(m_address + JomGradientBackground::color2->getAddress(), value);
}

void JomGradientBackground::initializeType() {
    if (JOM_GRADIENT_BACKGROUND)
        return;
    JOM_GRADIENT_BACKGROUND = ::jom::core::ComposedType::create("JomGradientBackground");
    JOM_GRADIENT_BACKGROUND->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            // Builds a view from the data alone; its constructor calls initializeType again, which
            // returns early because the constant is already set.
            return std::make_shared<JomGradientBackground>(data);
        });
    // The pointers kept here are what the accessors ask for offsets, so each field must be created
    // before its accessors run.
    color1 = JOM_GRADIENT_BACKGROUND->createField("color1", ::jom::core::JomTypes::INTEGER());
    color2 = JOM_GRADIENT_BACKGROUND->createField("color2", ::jom::core::JomTypes::INTEGER());
}

::jom::core::ComposedType* JomGradientBackground::staticType() {
    initializeType();
    return JOM_GRADIENT_BACKGROUND;
}

std::shared_ptr<::jom::io::JomListOf<JomGradientBackground>>
JomGradientBackground::new_JomGradientBackground_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomGradientBackground>>(std::move(data));
}

} // namespace com::vantrel::io::jom::scene::layers
