/*
 * Reads or writes the float under the cursor, then steps by the block's stride. Callers see
 * doubles, though a read decodes a 4-byte single.
 */
#include "jom/io/JomFloatList.h"

#include "jom/core/JomTypes.h"
#include "jom/io/JomIO.h"

namespace jom::io {

JomFloatList::JomFloatList(std::shared_ptr<JomIO> data)
    : JomListBase(std::move(data), core::JomTypes::FLOAT()) {}

double JomFloatList::readFloat() {
    double result = m_data->readFloat(elementAddress);
    elementAddress += elementSize;
    return result;
}

void JomFloatList::writeFloat(double value) {
    m_data->writeFloat(elementAddress, value);
    elementAddress += elementSize;
}

} // namespace jom::io
