/*
 * Moves integers to or from the store one at a time; the cursor advances after the store call
 * returns, so a throw leaves it in place.
 */
#include "jom/io/JomIntList.h"

#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace jom::io {

JomIntList::JomIntList(std::shared_ptr<JomIO> data)
    : JomListBase(std::move(data), core::JomTypes::INTEGER()) {}

int JomIntList::readInt() {
    int result = m_data->readInt(elementAddress);
    elementAddress += elementSize;
    return result;
}

void JomIntList::writeInt(int value) {
    m_data->writeInt(elementAddress, value);
    elementAddress += elementSize;
}

} // namespace jom::io
