/*
 * Reads and writes custom block records held in a JomIO: their texts, a flag, a snippet ID and a
 * list of blanks. As a view it keeps no values of its own; the accessors compute a place from the
 * record's address and the address of a static field. The constructor runs initializeType, so
 * those fields are set before an accessor uses them. The blanks are records of their own, reached
 * through a list whose address the block stores.
 */
#include "com/vantrel/io/jom/JomCustomBlock.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom {

// Base and list receive copies of the same pointer, so an address read from the block's record is
// valid for the list too.
JomCustomBlock::JomCustomBlock(std::shared_ptr<::jom::io::JomIO> data) : JomResource(data), _blanks(data) {
    initializeType();
}

const ::jom::core::JomType* JomCustomBlock::getJomType() const {
    return JOM_CUSTOM_BLOCK;
}

void JomCustomBlock::allocateNew() {
    // Moves the view to the new record, so later setters and createBlanks fill that one and no
    // longer the previous record.
    setAddress(m_data->allocate(JOM_CUSTOM_BLOCK->getSize()));
}

const std::string& JomCustomBlock::getBlocktag() const {
    // A block at 500 with a field address of 12 has this string's entry at 512.
    return m_data->readString(m_address + JomCustomBlock::blocktag->getAddress());
}

void JomCustomBlock::setBlocktag(const std::string& value) {
    m_data->writeString(m_address + JomCustomBlock::blocktag->getAddress(), value);
}

const std::string& JomCustomBlock::getBlocktype() const {
    return m_data->readString(m_address + JomCustomBlock::blocktype->getAddress());
}

void JomCustomBlock::setBlocktype(const std::string& value) {
    m_data->writeString(m_address + JomCustomBlock::blocktype->getAddress(), value);
}

const std::string& JomCustomBlock::getCode() const {
    return m_data->readString(m_address + JomCustomBlock::code->getAddress());
}

void JomCustomBlock::setCode(const std::string& value) {
    m_data->writeString(m_address + JomCustomBlock::code->getAddress(), value);
}

bool JomCustomBlock::getGlobal() const {
    return m_data->readBool(m_address + JomCustomBlock::global->getAddress());
}

void JomCustomBlock::setGlobal(bool value) {
    m_data->writeBool(m_address + JomCustomBlock::global->getAddress(), value);
}

const std::string& JomCustomBlock::getGui() const {
    return m_data->readString(m_address + JomCustomBlock::gui->getAddress());
}

void JomCustomBlock::setGui(const std::string& value) {
    m_data->writeString(m_address + JomCustomBlock::gui->getAddress(), value);
}

const std::string& JomCustomBlock::getMessage() const {
    return m_data->readString(m_address + JomCustomBlock::message->getAddress());
}

void JomCustomBlock::setMessage(const std::string& value) {
    m_data->writeString(m_address + JomCustomBlock::message->getAddress(), value);
}

const std::string& JomCustomBlock::getReturnType() const {
    return m_data->readString(m_address + JomCustomBlock::returnType->getAddress());
}

void JomCustomBlock::setReturnType(const std::string& value) {
    m_data->writeString(m_address + JomCustomBlock::returnType->getAddress(), value);
}

int JomCustomBlock::getSnippetID() const {
    return m_data->readInt(m_address + JomCustomBlock::snippetID->getAddress());
}

void JomCustomBlock::setSnippetID(int value) {
    m_data->writeInt(m_address + JomCustomBlock::snippetID->getAddress(), value);
}

::jom::io::JomListOf<JomBlank>& JomCustomBlock::getBlanks() {
    // Reads the list's address from the current record each time, so it has to be called again
    // after the view has moved. The returned list is the same member object on each call, not an
    // independent copy.
    _blanks.setAddress(m_data->readInt(m_address + JomCustomBlock::blanks->getAddress()));
    return _blanks;
}

::jom::io::JomListOf<JomBlank>& JomCustomBlock::createBlanks(int length) {
    // Allocation comes first because it gives the list the address that the next line stores. The
    // caller still has to fill in the blanks.
    _blanks.allocateNew(length);
    m_data->writeInt(m_address + JomCustomBlock::blanks->getAddress(), _blanks.getAddress());
    return _blanks;
}

::jom::io::JomListBase* JomCustomBlock::listNamed(std::string_view field) {
    // The name has to stay equal to the one given to createField below. The list is returned with
    // its present address, which getBlanks or createBlanks sets.
    if (field == "blanks")
        return &_blanks;
    return JomResource::listNamed(field);
}

void JomCustomBlock::initializeType() {
    // The static pointer doubles as the mark that the work is done, so the type and its fields are
    // created once.
    if (JOM_CUSTOM_BLOCK)
        return;
    // Has to precede the inherit call, which takes the base type's static pointer.
    JomResource::initializeType();
    JOM_CUSTOM_BLOCK = ::jom::core::ComposedType::create("JomCustomBlock");
    // The instantiator captures nothing and returns the view as a JomObject, so a caller needs no
    // knowledge of this class.
    JOM_CUSTOM_BLOCK->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomCustomBlock>(data);
        });
    JOM_CUSTOM_BLOCK->inherit(JomResource::JOM_RESOURCE);
    // A new field needs a static pointer, a createField call here and accessors whose read and
    // write methods fit the kind chosen.
    blocktag = JOM_CUSTOM_BLOCK->createField("blocktag", ::jom::core::JomTypes::STRING());
    blocktype = JOM_CUSTOM_BLOCK->createField("blocktype", ::jom::core::JomTypes::STRING());
    code = JOM_CUSTOM_BLOCK->createField("code", ::jom::core::JomTypes::STRING());
    global = JOM_CUSTOM_BLOCK->createField("global", ::jom::core::JomTypes::BOOLEAN());
    gui = JOM_CUSTOM_BLOCK->createField("gui", ::jom::core::JomTypes::STRING());
    message = JOM_CUSTOM_BLOCK->createField("message", ::jom::core::JomTypes::STRING());
    returnType = JOM_CUSTOM_BLOCK->createField("returnType", ::jom::core::JomTypes::STRING());
    snippetID = JOM_CUSTOM_BLOCK->createField("snippetID", ::jom::core::JomTypes::INTEGER());
    // Declared LIST, but read and written as an integer, because the record holds the list's
    // address.
    blanks = JOM_CUSTOM_BLOCK->createField("blanks", ::jom::core::JomTypes::LIST());
}

::jom::core::ComposedType* JomCustomBlock::staticType() {
    // Lets the type be asked for before an instance has been made.
    initializeType();
    return JOM_CUSTOM_BLOCK;
}

std::shared_ptr<::jom::io::JomListOf<JomCustomBlock>>
JomCustomBlock::new_JomCustomBlock_list(std::shared_ptr<::jom::io::JomIO> data) {
    // Creates the list object on the data without choosing an address or a length for it.
    return std::make_shared<::jom::io::JomListOf<JomCustomBlock>>(std::move(data));
}

} // namespace com::vantrel::io::jom
