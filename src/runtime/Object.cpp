/*
 * Names an object after its reflected class, or "Object" without one.
 */
#include "runtime/Object.h"

#include "runtime/ClassInfo.h"

namespace runtime {

std::string Object::className() const {
    return m_classInfo ? m_classInfo->name() : "Object";
}

std::string Object::toString() const {
    return className();
}

} // namespace runtime
