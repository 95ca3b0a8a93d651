#pragma once

#include "runtime/Dynamic.h"

#include <string_view>

namespace runtime {

// Field and method access by name on an object, through the class it was created as. Every failure (an
// object made outside the registry, a null target, an unknown name) throws a TextError naming it.
class Reflect {
public:
    static bool hasField(const Object& object, std::string_view name);
    static bool hasMethod(const Object& object, std::string_view name);
    static Dynamic getField(Object& object, std::string_view name);
    static void setField(Object& object, std::string_view name, const Dynamic& value);
    static Dynamic callMethod(Object& object, std::string_view name, Args args);

    // The same on a value holding an object.
    static Dynamic getField(const Dynamic& target, std::string_view name);
    static void setField(const Dynamic& target, std::string_view name, const Dynamic& value);
    static Dynamic callMethod(const Dynamic& target, std::string_view name, Args args);
};

} // namespace runtime
