/*
 * Gives typed access to a background record that lives in a JomIO. The object is a view: it holds
 * no field values, and an accessor finds its value by adding the field's address to the address of
 * the record. The type and its fields are static and shared by the instances; initializeType
 * builds them once, and the constructor calls it so that accessors find them set. The frame
 * durations lie outside the record, which stores just the address of their list.
 */
#include "com/vantrel/io/jom/JomBackground.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom {

// The data pointer is copied, not moved, since both the base and the durations list need it and
// have to work on the same storage.
JomBackground::JomBackground(std::shared_ptr<::jom::io::JomIO> data) : JomResource(data), _durations(data) {
    initializeType();
}

const ::jom::core::JomType* JomBackground::getJomType() const {
    return JOM_BACKGROUND;
}

void JomBackground::allocateNew() {
    // Has to come before the setters when a new record is written, because they write relative to
    // the address set here.
    setAddress(m_data->allocate(JOM_BACKGROUND->getSize()));
}

bool JomBackground::getReadableImages() const {
    // With a record at 1000 and a field address of 8, the value is read at 1008; the other
    // accessors work the same way.
    return m_data->readBool(m_address + JomBackground::readableImages->getAddress());
}

void JomBackground::setReadableImages(bool value) {
    m_data->writeBool(m_address + JomBackground::readableImages->getAddress(), value);
}

::jom::io::JomIntList& JomBackground::getDurations() {
    // The one list member is aimed again on each call, so a reference kept from earlier follows
    // the view when it moves to another record and this is called again.
    _durations.setAddress(m_data->readInt(m_address + JomBackground::durations->getAddress()));
    return _durations;
}

::jom::io::JomIntList& JomBackground::createDurations(int length) {
    // The list has to be allocated first, as its address is what goes into the record. The record
    // itself must already have its place, or the address would be written elsewhere.
    _durations.allocateNew(length);
    m_data->writeInt(m_address + JomBackground::durations->getAddress(), _durations.getAddress());
    return _durations;
}

int JomBackground::getHeight() const {
    return m_data->readInt(m_address + JomBackground::height->getAddress());
}

void JomBackground::setHeight(int value) {
    m_data->writeInt(m_address + JomBackground::height->getAddress(), value);
}

int JomBackground::getNumFrames() const {
    return m_data->readInt(m_address + JomBackground::numFrames->getAddress());
}

void JomBackground::setNumFrames(int value) {
    m_data->writeInt(m_address + JomBackground::numFrames->getAddress(), value);
}

bool JomBackground::getRepeats() const {
    return m_data->readBool(m_address + JomBackground::repeats->getAddress());
}

void JomBackground::setRepeats(bool value) {
    m_data->writeBool(m_address + JomBackground::repeats->getAddress(), value);
}

bool JomBackground::getResized() const {
    return m_data->readBool(m_address + JomBackground::resized->getAddress());
}

void JomBackground::setResized(bool value) {
    m_data->writeBool(m_address + JomBackground::resized->getAddress(), value);
}

int JomBackground::getWidth() const {
    return m_data->readInt(m_address + JomBackground::width->getAddress());
}

void JomBackground::setWidth(int value) {
    m_data->writeInt(m_address + JomBackground::width->getAddress(), value);
}

double JomBackground::getXParallaxFactor() const {
    // The field is declared FLOAT, so it goes through readFloat and writeFloat although the
    // interface uses double.
    return m_data->readFloat(m_address + JomBackground::xParallaxFactor->getAddress());
}

void JomBackground::setXParallaxFactor(double value) {
    m_data->writeFloat(m_address + JomBackground::xParallaxFactor->getAddress(), value);
}

double JomBackground::getXVelocity() const {
    return m_data->readFloat(m_address + JomBackground::xVelocity->getAddress());
}

void JomBackground::setXVelocity(double value) {
    m_data->writeFloat(m_address + JomBackground::xVelocity->getAddress(), value);
}

double JomBackground::getYParallaxFactor() const {
    return m_data->readFloat(m_address + JomBackground::yParallaxFactor->getAddress());
}

void JomBackground::setYParallaxFactor(double value) {
    m_data->writeFloat(m_address + JomBackground::yParallaxFactor->getAddress(), value);
}

double JomBackground::getYVelocity() const {
    return m_data->readFloat(m_address + JomBackground::yVelocity->getAddress());
}

void JomBackground::setYVelocity(double value) {
    m_data->writeFloat(m_address + JomBackground::yVelocity->getAddress(), value);
}

::jom::io::JomListBase* JomBackground::listNamed(std::string_view field) {
    // Hands out the member with the address it has at the moment; unlike getDurations, this does
    // not read the address from the record. Other names are left to the base class.
    if (field == "durations")
        return &_durations;
    return JomResource::listNamed(field);
}

void JomBackground::initializeType() {
    // Makes repeated calls harmless: constructors and staticType come through here each time, and
    // a second pass would replace the type and the fields already in use.
    if (JOM_BACKGROUND)
        return;
    // The base type is set up first because inherit below is passed JOM_RESOURCE.
    JomResource::initializeType();
    JOM_BACKGROUND = ::jom::core::ComposedType::create("JomBackground");
    // Lets code that holds just the type create a matching view on given data.
    JOM_BACKGROUND->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomBackground>(data);
        });
    JOM_BACKGROUND->inherit(JomResource::JOM_RESOURCE);
    // The kind given to a field has to agree with its accessors: BOOLEAN goes with readBool,
    // INTEGER with readInt and FLOAT with readFloat, while the LIST field is read with readInt, as
    // an address.
    readableImages = JOM_BACKGROUND->createField("readableImages", ::jom::core::JomTypes::BOOLEAN());
    durations = JOM_BACKGROUND->createField("durations", ::jom::core::JomTypes::LIST());
    height = JOM_BACKGROUND->createField("height", ::jom::core::JomTypes::INTEGER());
    numFrames = JOM_BACKGROUND->createField("numFrames", ::jom::core::JomTypes::INTEGER());
    repeats = JOM_BACKGROUND->createField("repeats", ::jom::core::JomTypes::BOOLEAN());
    resized = JOM_BACKGROUND->createField("resized", ::jom::core::JomTypes::BOOLEAN());
    width = JOM_BACKGROUND->createField("width", ::jom::core::JomTypes::INTEGER());
    xParallaxFactor = JOM_BACKGROUND->createField("xParallaxFactor", ::jom::core::JomTypes::FLOAT());
    xVelocity = JOM_BACKGROUND->createField("xVelocity", ::jom::core::JomTypes::FLOAT());
    yParallaxFactor = JOM_BACKGROUND->createField("yParallaxFactor", ::jom::core::JomTypes::FLOAT());
    yVelocity = JOM_BACKGROUND->createField("yVelocity", ::jom::core::JomTypes::FLOAT());
}

::jom::core::ComposedType* JomBackground::staticType() {
    initializeType();
    return JOM_BACKGROUND;
}

std::shared_ptr<::jom::io::JomListOf<JomBackground>>
JomBackground::new_JomBackground_list(std::shared_ptr<::jom::io::JomIO> data) {
    // The list gets no length or address here; setAddress or allocateNew gives it its place.
    return std::make_shared<::jom::io::JomListOf<JomBackground>>(std::move(data));
}

} // namespace com::vantrel::io::jom
