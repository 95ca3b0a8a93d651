/*
 * Hands out records by moving obj to the cursor, then stepping the cursor by the current block's
 * stride.
 */
#include "jom/io/JomList.h"

namespace jom::io {

JomList::JomList(std::shared_ptr<JomIO> data, const core::JomType* type, std::shared_ptr<core::JomObject> obj)
    : JomListBase(std::move(data), type), obj(std::move(obj)) {}

core::JomObject& JomList::getNextObject() {
    obj->setAddress(elementAddress);
    elementAddress += elementSize;
    return *obj;
}

} // namespace jom::io
