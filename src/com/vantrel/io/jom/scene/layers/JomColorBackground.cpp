/*
 * Reads and writes a background record that consists of a single integer colour, at an offset
 * taken from a type description built on first use. The view holds an address into a shared JomIO,
 * so it must be placed by setAddress or allocateNew before the colour is used.
 */
#include "com/vantrel/io/jom/scene/layers/JomColorBackground.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::scene::layers {

JomColorBackground::JomColorBackground(std::shared_ptr<::jom::io::JomIO> data)
    : ::jom::core::JomObject(data) {
    initializeType();
}

const ::jom::core::JomType* JomColorBackground::getJomType() const {
    return JOM_COLOR_BACKGROUND;
}

void JomColorBackground::allocateNew() {
    // The size comes from the type, so a field added in initializeType is meant to be covered
    // without a change here.
    setAddress(m_data->allocate(JOM_COLOR_BACKGROUND->getSize()));
}

int JomColorBackground::getColor() const {
    return m_data->readInt(m_address + JomColorBackground::color->getAddress());
}

void JomColorBackground::setColor(int value) {
    m_data->writeInt(m_address + JomColorBackground::color->getAddress(), value);
}

void JomColorBackground::initializeType() {
    if (JOM_COLOR_BACKGROUND)
        return;
    // Set before the rest of the setup, so that a nested call finds it and does not build a second
    // type.
    JOM_COLOR_BACKGROUND = ::jom::core::ComposedType::create("JomColorBackground");
    JOM_COLOR_BACKGROUND->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomColorBackground>(data);
        });
    color = JOM_COLOR_BACKGROUND->createField("color", ::jom::core::JomTypes::INTEGER());
}

::jom::core::ComposedType* JomColorBackground::staticType() {
    initializeType();
    return JOM_COLOR_BACKGROUND;
}

std::shared_ptr<::jom::io::JomListOf<JomColorBackground>>
JomColorBackground::new_JomColorBackground_list(std::shared_ptr<::jom::io::JomIO> data) {
    // The list is made without an address or length; the caller has to place it.
    return std::make_shared<::jom::io::JomListOf<JomColorBackground>>(std::move(data));
}

} // namespace com::vantrel::io::jom::scene::layers
