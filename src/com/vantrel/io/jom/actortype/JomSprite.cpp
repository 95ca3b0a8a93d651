/*
 * Gives access to a sprite record, which is a resource record extended with default animation,
 * size, image readability and a list of animations. The sprite type first takes over the fields of
 * JomResource and then adds its own, so one address serves both the inherited accessors and those
 * here. The animation list lives elsewhere in the data and the record keeps its address;
 * _animations is the view that is moved there. On writing, allocateNew comes first, then the
 * setters and createAnimations.
 */
#include "com/vantrel/io/jom/actortype/JomSprite.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::actortype {

JomSprite::JomSprite(std::shared_ptr<::jom::io::JomIO> data)
    : ::com::vantrel::io::jom::JomResource(data), _animations(data) {
    initializeType();
}

const ::jom::core::JomType* JomSprite::getJomType() const {
    return JOM_SPRITE;
}

void JomSprite::allocateNew() {
    // Uses the sprite type's size, not that of JomResource, so that the record has room for the
    // sprite's own fields as well.
    setAddress(m_data->allocate(JOM_SPRITE->getSize()));
}

int JomSprite::getDefaultAnimation() const {
    // An int from the record; it is not checked against the animations list here.
    return m_data->readInt(m_address + JomSprite::defaultAnimation->getAddress());
}

void JomSprite::setDefaultAnimation(int value) {
    m_data->writeInt(m_address + JomSprite::defaultAnimation->getAddress(), value);
}

bool JomSprite::getReadableImages() const {
    return m_data->readBool(m_address + JomSprite::readableImages->getAddress());
}

void JomSprite::setReadableImages(bool value) {
    m_data->writeBool(m_address + JomSprite::readableImages->getAddress(), value);
}

int JomSprite::getHeight() const {
    return m_data->readInt(m_address + JomSprite::height->getAddress());
}

void JomSprite::setHeight(int value) {
    m_data->writeInt(m_address + JomSprite::height->getAddress(), value);
}

int JomSprite::getWidth() const {
    return m_data->readInt(m_address + JomSprite::width->getAddress());
}

void JomSprite::setWidth(int value) {
    m_data->writeInt(m_address + JomSprite::width->getAddress(), value);
}

::jom::io::JomListOf<JomAnimation>& JomSprite::getAnimations() {
    // Repoints the shared member view, so copy out what is needed from one sprite's list before
    // moving this view to another sprite and calling again.
    _animations.setAddress(m_data->readInt(m_address + JomSprite::animations->getAddress()));
    return _animations;
}

::jom::io::JomListOf<JomAnimation>& JomSprite::createAnimations(int length) {
    // Allocation fixes the list's address, which the next line stores; in the other order the
    // field would get the view's old address.
    _animations.allocateNew(length);
    m_data->writeInt(m_address + JomSprite::animations->getAddress(), _animations.getAddress());
    return _animations;
}

::jom::io::JomListBase* JomSprite::listNamed(std::string_view field) {
    if (field == "animations")
        return &_animations;
    // Gives the resource base a chance to answer for names other than animations.
    return ::com::vantrel::io::jom::JomResource::listNamed(field);
}

void JomSprite::initializeType() {
    if (JOM_SPRITE)
        return;
    ::com::vantrel::io::jom::JomResource::initializeType();
    JOM_SPRITE = ::jom::core::ComposedType::create("JomSprite");
    JOM_SPRITE->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomSprite>(data);
        });
    // Needs JOM_RESOURCE to be set, which is why the base type is initialised above, before this
    // type is created.
    JOM_SPRITE->inherit(::com::vantrel::io::jom::JomResource::JOM_RESOURCE);
    defaultAnimation = JOM_SPRITE->createField("defaultAnimation", ::jom::core::JomTypes::INTEGER());
    readableImages = JOM_SPRITE->createField("readableImages", ::jom::core::JomTypes::BOOLEAN());
    height = JOM_SPRITE->createField("height", ::jom::core::JomTypes::INTEGER());
    width = JOM_SPRITE->createField("width", ::jom::core::JomTypes::INTEGER());
    animations = JOM_SPRITE->createField("animations", ::jom::core::JomTypes::LIST());
}

::jom::core::ComposedType* JomSprite::staticType() {
    initializeType();
    return JOM_SPRITE;
}

std::shared_ptr<::jom::io::JomListOf<JomSprite>>
JomSprite::new_JomSprite_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomSprite>>(std::move(data));
}

} // namespace com::vantrel::io::jom::actortype
