/*
 * Maps a block record in a JomIO to a text and two integers, and registers the type that describes
 * it. The constructor makes sure the type exists; after that the view is placed by allocateNew or
 * setAddress, and the accessors work on the record at that address.
 */
#include "com/vantrel/io/jom/snippet/JomBlock.h"

#include "jom/core/ComposedType.h"
#include "jom/core/JomField.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace com::vantrel::io::jom::snippet {

JomBlock::JomBlock(std::shared_ptr<::jom::io::JomIO> data) : ::jom::core::JomObject(data) {
    initializeType();
}

const ::jom::core::JomType* JomBlock::getJomType() const {
    return JOM_BLOCK;
}

// The size is taken from the finished type, so the createField calls must have run; the
// constructor has seen to that.
void JomBlock::allocateNew() {
    setAddress(m_data->allocate(JOM_BLOCK->getSize()));
}

const std::string& JomBlock::getType() const {
    return m_data->readString(m_address + JomBlock::type->getAddress());
}

void JomBlock::setType(const std::string& value) {
    m_data->writeString(m_address + JomBlock::type->getAddress(), value);
}

int JomBlock::getId() const {
    return m_data->readInt(m_address + JomBlock::id->getAddress());
}

// Writes id only; blockID is a separate integer with its own handle, and neither setter updates
// the other.
void JomBlock::setId(int value) {
    m_data->writeInt(m_address + JomBlock::id->getAddress(), value);
}

int JomBlock::getBlockID() const {
    return m_data->readInt(m_address + JomBlock::blockID->getAddress());
}

void JomBlock::setBlockID(int value) {
    m_data->writeInt(m_address + JomBlock::blockID->getAddress(), value);
}

void JomBlock::initializeType() {
    if (JOM_BLOCK)
        return;
    JOM_BLOCK = ::jom::core::ComposedType::create("JomBlock");
    // Lets code that holds only the type make a JomBlock, returned as its JomObject base.
    JOM_BLOCK->setInstantiator(
        [](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {
            return std::make_shared<JomBlock>(data);
        });
    type = JOM_BLOCK->createField("type", ::jom::core::JomTypes::STRING());
    id = JOM_BLOCK->createField("id", ::jom::core::JomTypes::INTEGER());
    blockID = JOM_BLOCK->createField("blockID", ::jom::core::JomTypes::INTEGER());
}

::jom::core::ComposedType* JomBlock::staticType() {
    initializeType();
    return JOM_BLOCK;
}

std::shared_ptr<::jom::io::JomListOf<JomBlock>>
JomBlock::new_JomBlock_list(std::shared_ptr<::jom::io::JomIO> data) {
    return std::make_shared<::jom::io::JomListOf<JomBlock>>(std::move(data));
}

} // namespace com::vantrel::io::jom::snippet
