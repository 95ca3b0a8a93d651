#pragma once

// Internal to com/vantrel/utils: reading and writing x and y of the point-like objects the move helpers
// take (public fields, x()/setX() accessors, or a dynamic value: a map or a reflected object).

#include "runtime/Dynamic.h"
#include "runtime/Reflect.h"

#include <string_view>

namespace com::vantrel::utils::detail {

inline double dynamicCoordinate(const runtime::Dynamic& target, std::string_view name) {
    runtime::Dynamic value;
    if (target.isMap()) {
        value = target.get(name);
    } else if (target.isObject()) {
        value = runtime::Reflect::getField(target, name);
    }
    // A field that holds no number reads as 0.
    return value.isNumber() ? value.asFloat() : 0.0;
}

inline void setDynamicCoordinate(const runtime::Dynamic& target, std::string_view name, double value) {
    if (target.isMap()) {
        target.set(name, runtime::Dynamic(value));
    } else if (target.isObject()) {
        runtime::Reflect::setField(target, name, runtime::Dynamic(value));
    }
}

template <class T>
double getX(const T& object) {
    if constexpr (std::is_same_v<T, runtime::Dynamic>) {
        return dynamicCoordinate(object, "x");
    } else if constexpr (requires { object.x(); }) {
        return object.x();
    } else {
        return object.x;
    }
}

template <class T>
double getY(const T& object) {
    if constexpr (std::is_same_v<T, runtime::Dynamic>) {
        return dynamicCoordinate(object, "y");
    } else if constexpr (requires { object.y(); }) {
        return object.y();
    } else {
        return object.y;
    }
}

template <class T>
void setX(T& object, double value) {
    if constexpr (std::is_same_v<std::remove_const_t<T>, runtime::Dynamic>) {
        setDynamicCoordinate(object, "x", value);
    } else if constexpr (requires { object.setX(value); }) {
        object.setX(value);
    } else {
        object.x = value;
    }
}

template <class T>
void setY(T& object, double value) {
    if constexpr (std::is_same_v<std::remove_const_t<T>, runtime::Dynamic>) {
        setDynamicCoordinate(object, "y", value);
    } else if constexpr (requires { object.setY(value); }) {
        object.setY(value);
    } else {
        object.y = value;
    }
}

} // namespace com::vantrel::utils::detail
