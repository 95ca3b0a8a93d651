/*
 * Passes the slot under the cursor to JomDynamicHelper, then steps to the next one. A call that
 * throws leaves the cursor on its slot.
 */
#include "jom/io/JomDynamicList.h"

#include "jom/core/JomTypes.h"

namespace jom::io {

JomDynamicList::JomDynamicList(std::shared_ptr<JomIO> data)
    : JomListBase(std::move(data), core::JomTypes::DYNAMIC()) {}

runtime::Dynamic JomDynamicList::readObject() {
    runtime::Dynamic result = JomDynamicHelper::readDynamic(m_data, elementAddress);
    elementAddress += elementSize;
    return result;
}

// A record read here shares its view with other reads through the same pool, even those made by
// another list.
runtime::Dynamic JomDynamicList::readObjectUsingPool(JomDynamicHelper::ObjectPool& pool) {
    runtime::Dynamic result = JomDynamicHelper::readDynamicUsingPool(m_data, elementAddress, pool);
    elementAddress += elementSize;
    return result;
}

void JomDynamicList::writeObject(const runtime::Dynamic& value) {
    JomDynamicHelper::writeDynamic(*m_data, elementAddress, value);
    elementAddress += elementSize;
}

} // namespace jom::io
