/*
 * Reads and writes font records in a shared JomIO store through a view that keeps no values of its
 * own. An accessor adds the field's address, which is relative to the record's start, to m_address
 * and leaves the typed read or write to m_data: with a record at 400 and a field at 16, the access
 * goes to 416. The field pointers are static and null until initializeType has run, which the
 * constructor sees to. When writing, allocateNew has to come before the setters, since they write
 * wherever the view points.
 */
#include "com/vantrel/io/jom/JomFont.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom {

JomFont::JomFont(std::shared_ptr<::jom::io::JomIO> data) : JomResource(data) {
    initializeType();
}

const ::jom::core::JomType* JomFont::getJomType() const {
    return JOM_FONT;
}

void JomFont::allocateNew() {
    // The size covers the inherited resource fields as well as the font's own, so the setters of
    // both classes stay inside the new record.
    setAddress(m_data->allocate(JOM_FONT->getSize()));
}

const std::string& JomFont::getAlphabet() const {
    return m_data->readString(m_address + JomFont::alphabet->getAddress());
}

void JomFont::setAlphabet(const std::string& value) {
    m_data->writeString(m_address + JomFont::alphabet->getAddress(), value);
}

bool JomFont::getReadableImages() const {
    return m_data->readBool(m_address + JomFont::readableImages->getAddress());
}

void JomFont::setReadableImages(bool value) {
    m_data->writeBool(m_address + JomFont::readableImages->getAddress(), value);
}

int JomFont::getHeight() const {
    return m_data->readInt(m_address + JomFont::height->getAddress());
}

void JomFont::setHeight(int value) {
    m_data->writeInt(m_address + JomFont::height->getAddress(), value);
}

const std::string& JomFont::getOffsets() const {
    return m_data->readString(m_address + JomFont::offsets->getAddress());
}

void JomFont::setOffsets(const std::string& value) {
    m_data->writeString(m_address + JomFont::offsets->getAddress(), value);
}

bool JomFont::getPrerendered() const {
    return m_data->readBool(m_address + JomFont::prerendered->getAddress());
}

void JomFont::setPrerendered(bool value) {
    m_data->writeBool(m_address + JomFont::prerendered->getAddress(), value);
}

int JomFont::getRowHeight() const {
    return m_data->readInt(m_address + JomFont::rowHeight->getAddress());
}

void JomFont::setRowHeight(int value) {
    m_data->writeInt(m_address + JomFont::rowHeight->getAddress(), value);
}

void JomFont::initializeType() {
    if (JOM_FONT)
        return;
    // inherit() needs the parent type with its fields in place, and a caller coming through
    // staticType() may not have constructed any resource yet.
    JomResource::initializeType();
    JOM_FONT = ::jom::core::ComposedType::create("JomFont");
    JOM_FONT->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomFont>(data);
        });
    // Has to precede the createField calls so that the resource fields keep the front of the
    // record. JomResource::getId() and its siblings apply the parent's own offsets to a font as
    // well.
    JOM_FONT->inherit(JomResource::JOM_RESOURCE);
    alphabet = JOM_FONT->createField("alphabet", ::jom::core::JomTypes::STRING());
    readableImages = JOM_FONT->createField("readableImages", ::jom::core::JomTypes::BOOLEAN());
    height = JOM_FONT->createField("height", ::jom::core::JomTypes::INTEGER());
    offsets = JOM_FONT->createField("offsets", ::jom::core::JomTypes::STRING());
    prerendered = JOM_FONT->createField("prerendered", ::jom::core::JomTypes::BOOLEAN());
    rowHeight = JOM_FONT->createField("rowHeight", ::jom::core::JomTypes::INTEGER());
}

::jom::core::ComposedType* JomFont::staticType() {
    initializeType();
    return JOM_FONT;
}

std::shared_ptr<::jom::io::JomListOf<JomFont>>
JomFont::new_JomFont_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomFont>>(std::move(data));
}

} // namespace com::vantrel::io::jom
