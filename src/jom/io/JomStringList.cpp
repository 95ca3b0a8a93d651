/*
 * Both calls work at the cursor address that the base list keeps, and step it only after the byte
 * store returns, so a call that throws leaves the cursor in place.
 */
#include "jom/io/JomStringList.h"

#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace jom::io {

JomStringList::JomStringList(std::shared_ptr<JomIO> data)
    : JomListBase(std::move(data), core::JomTypes::STRING()) {}

const std::string& JomStringList::readString() {
    const std::string& result = m_data->readString(elementAddress);
    elementAddress += elementSize;
    return result;
}

void JomStringList::writeString(const std::string& value) {
    m_data->writeString(elementAddress, value);
    elementAddress += elementSize;
}

} // namespace jom::io
