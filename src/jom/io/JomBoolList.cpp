/*
 * Reads or writes one boolean at the cursor, then steps by elementSize, the stride of the current
 * block; the caller keeps count against length().
 */
#include "jom/io/JomBoolList.h"

#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace jom::io {

JomBoolList::JomBoolList(std::shared_ptr<JomIO> data)
    : JomListBase(std::move(data), core::JomTypes::BOOLEAN()) {}

bool JomBoolList::readBool() {
    bool result = m_data->readBool(elementAddress);
    elementAddress += elementSize;
    return result;
}

void JomBoolList::writeBool(bool value) {
    m_data->writeBool(elementAddress, value);
    elementAddress += elementSize;
}

} // namespace jom::io
