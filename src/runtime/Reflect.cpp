/*
 * Gives access to fields and methods by name, forwarding each request to the ClassInfo the object
 * carries. The Dynamic overloads first unwrap the object and then call the Object overloads, so a
 * failure at either step surfaces as a TextError naming the member asked for.
 */
#include "runtime/Reflect.h"

#include "runtime/ClassInfo.h"
#include "runtime/Error.h"

namespace runtime {
namespace {

// The returned reference is the object's own class pointer, checked for null, so callers can use
// it directly.
const ClassInfo& classOf(const Object& object, std::string_view name) {
    const ClassInfo* info = object.classInfo();
    if (!info)
        throw TextError("Object " + object.className() + " is not reflected; cannot use '" +
                        std::string(name) + "'");
    return *info;
}

Object& objectIn(const Dynamic& target, std::string_view name) {
    Object* object = target.ifObject();
    if (!object)
        throw TextError("Cannot use '" + std::string(name) + "' of a value of kind " +
                        Dynamic::kindName(target.kind()));
    return *object;
}

} // namespace

// An object without a class answers false here, whereas getField and setField throw for it.
bool Reflect::hasField(const Object& object, std::string_view name) {
    return object.classInfo() && object.classInfo()->hasField(name);
}

bool Reflect::hasMethod(const Object& object, std::string_view name) {
    return object.classInfo() && object.classInfo()->hasMethod(name);
}

Dynamic Reflect::getField(Object& object, std::string_view name) {
    return classOf(object, name).getField(object, name);
}

void Reflect::setField(Object& object, std::string_view name, const Dynamic& value) {
    classOf(object, name).setField(object, name, value);
}

Dynamic Reflect::callMethod(Object& object, std::string_view name, Args args) {
    return classOf(object, name).callMethod(object, name, args);
}

// Two checks run in order: the value must hold an object, then that object must be reflected.
Dynamic Reflect::getField(const Dynamic& target, std::string_view name) {
    return getField(objectIn(target, name), name);
}

void Reflect::setField(const Dynamic& target, std::string_view name, const Dynamic& value) {
    setField(objectIn(target, name), name, value);
}

Dynamic Reflect::callMethod(const Dynamic& target, std::string_view name, Args args) {
    return callMethod(objectIn(target, name), name, args);
}

} // namespace runtime
