#pragma once

#include "runtime/Object.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace runtime {

class Dynamic;
class Map;
class Function;

// A growable list of values; shared by reference when held in a Dynamic.
using Array = std::vector<Dynamic>;
// The arguments of a call: any contiguous run of values, so a caller can pass a stack array without
// allocating.
using Args = std::span<const Dynamic>;

// The one value type for everything the engine treats dynamically. Null, bool, int, float and string are
// values; arrays, maps, objects and functions are shared references (copying a Dynamic copies the reference).
class Dynamic {
public:
    enum class Kind : std::uint8_t { Null, Bool, Int, Float, String, Array, Map, Object, Function };

    // --- Construction ---
    Dynamic() noexcept = default;
    Dynamic(std::nullptr_t) noexcept {}
    // bool stays bool, other integers become the engine's wrapping 32-bit int, floating point becomes double.
    template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, char>) Dynamic(T number)
    noexcept;
    Dynamic(const char* text);
    Dynamic(std::string_view text);
    Dynamic(const std::string& text);
    Dynamic(std::string&& text);
    // A null pointer of any reference kind makes a null value.
    Dynamic(std::shared_ptr<Array> array) noexcept;
    Dynamic(std::shared_ptr<Map> map) noexcept;
    Dynamic(std::shared_ptr<Function> function) noexcept;
    template <class T>
    requires std::is_base_of_v<Object, T> Dynamic(std::shared_ptr<T> object)
    noexcept;

    static Dynamic newArray();
    static Dynamic newArray(std::initializer_list<Dynamic> items);
    static Dynamic newMap();
    static Dynamic newFunction(std::function<Dynamic(Args)> body);

    // --- Kind ---
    Kind kind() const noexcept { return static_cast<Kind>(m_value.index()); }
    bool isNull() const noexcept { return kind() == Kind::Null; }
    bool isBool() const noexcept { return kind() == Kind::Bool; }
    bool isInt() const noexcept { return kind() == Kind::Int; }
    bool isFloat() const noexcept { return kind() == Kind::Float; }
    bool isNumber() const noexcept { return isInt() || isFloat(); } // not bool
    bool isString() const noexcept { return kind() == Kind::String; }
    bool isArray() const noexcept { return kind() == Kind::Array; }
    bool isMap() const noexcept { return kind() == Kind::Map; }
    bool isObject() const noexcept { return kind() == Kind::Object; }
    bool isFunction() const noexcept { return kind() == Kind::Function; }
    static const char* kindName(Kind kind);

    // --- The engine's conversions ---
    // True for true, for a number equal to 1 and for a value whose text form is exactly "true".
    bool asBool() const;
    // Numbers truncate toward zero and wrap to 32 bits (NaN and infinities give 0); otherwise asFloat's
    // rules.
    int asInt() const;
    // A number unchanged, a bool as 1 or 0, null as 0; a text, or any other value's text form, parsed
    // (NaN when it does not start with a number).
    double asFloat() const;
    // The text form (same as toString).
    std::string asString() const { return toString(); }
    // The text form the engine prints: see Numbers::toText for numbers, "null", "true"/"false",
    // "[a,b]" for arrays, "{k => v, k2 => v2}" for maps, the object's toString, "<function>".
    std::string toString() const;
    // Converts to a C++ type: int, double, bool, std::string, Dynamic, shared_ptr to Array, Map, Function or
    // an Object subclass (null when the value is not an object of that class).
    template <class T>
    T as() const;

    // --- Strict views: null when the value is of another kind ---
    // Inline: listener dispatch reads them for every callback.
    const std::string* ifString() const noexcept { return viewOf<std::shared_ptr<const std::string>>(); }
    Array* ifArray() const noexcept { return viewOf<std::shared_ptr<Array>>(); }
    Map* ifMap() const noexcept { return viewOf<std::shared_ptr<Map>>(); }
    Object* ifObject() const noexcept { return viewOf<std::shared_ptr<Object>>(); }
    Function* ifFunction() const noexcept { return viewOf<std::shared_ptr<Function>>(); }
    std::shared_ptr<Array> arrayPtr() const noexcept { return pointerOf<std::shared_ptr<Array>>(); }
    std::shared_ptr<Map> mapPtr() const noexcept { return pointerOf<std::shared_ptr<Map>>(); }
    std::shared_ptr<Object> objectPtr() const noexcept { return pointerOf<std::shared_ptr<Object>>(); }
    std::shared_ptr<Function> functionPtr() const noexcept { return pointerOf<std::shared_ptr<Function>>(); }
    template <class T>
    std::shared_ptr<T> objectAs() const noexcept;

    // --- Arrays, maps and functions through the value (they act on the shared target) ---
    // Elements of an array or entries of a map; 0 for every other kind.
    int length() const noexcept;
    // The element at the index; null outside the array, and for a value that is not an array.
    Dynamic at(int index) const;
    // The map's value under the key; null when absent, and for a value that is not a map.
    Dynamic get(std::string_view key) const;
    // These throw TextError when the value is not an array / map / function.
    void push(Dynamic item) const;
    void setAt(int index, Dynamic item) const; // past the end grows the array with nulls
    void set(std::string_view key, Dynamic item) const;
    Dynamic call(Args args) const;

    // The engine's one value equality: null equals only null; bools and ints compare as ints, and as doubles
    // when either side is a float; texts by characters, never equal to a number or bool; a text and an
    // object are equal when the object's text form is that text; everything else by identity.
    friend bool operator==(const Dynamic& a, const Dynamic& b);

private:
    using Storage = std::variant<std::monostate, bool, int, double, std::shared_ptr<const std::string>,
                                 std::shared_ptr<Array>, std::shared_ptr<Map>, std::shared_ptr<Object>,
                                 std::shared_ptr<Function>>;
    Storage m_value;

    template <class P>
    typename P::element_type* viewOf() const noexcept {
        const P* held = std::get_if<P>(&m_value);
        return held ? held->get() : nullptr;
    }
    template <class P>
    P pointerOf() const noexcept {
        const P* held = std::get_if<P>(&m_value);
        return held ? *held : nullptr;
    }
};

template <class T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, char>) Dynamic::Dynamic(T number)
noexcept {
    if constexpr (std::is_same_v<T, bool>)
        m_value.emplace<bool>(number);
    else if constexpr (std::is_integral_v<T>)
        m_value.emplace<int>(static_cast<int>(number));
    else
        m_value.emplace<double>(static_cast<double>(number));
}

template <class T>
requires std::is_base_of_v<Object, T> Dynamic::Dynamic(std::shared_ptr<T> object)
noexcept {
    if (object)
        m_value.emplace<std::shared_ptr<Object>>(std::move(object));
}

template <class T>
std::shared_ptr<T> Dynamic::objectAs() const noexcept {
    if (auto* object = std::get_if<std::shared_ptr<Object>>(&m_value))
        return std::dynamic_pointer_cast<T>(*object);
    return nullptr;
}

namespace detail {
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
} // namespace detail

template <class T>
T Dynamic::as() const {
    if constexpr (std::is_same_v<T, Dynamic>)
        return *this;
    else if constexpr (std::is_same_v<T, bool>)
        return asBool();
    else if constexpr (std::is_integral_v<T>)
        return static_cast<T>(asInt());
    else if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(asFloat());
    else if constexpr (std::is_same_v<T, std::string>)
        return toString();
    else if constexpr (std::is_same_v<T, std::shared_ptr<Array>>)
        return arrayPtr();
    else if constexpr (std::is_same_v<T, std::shared_ptr<Map>>)
        return mapPtr();
    else if constexpr (std::is_same_v<T, std::shared_ptr<Function>>)
        return functionPtr();
    else if constexpr (detail::IsSharedPtr<T>::value)
        return objectAs<typename T::element_type>();
    else
        static_assert(!sizeof(T), "Dynamic::as: unsupported type");
}

} // namespace runtime

// The kinds' own classes need Dynamic complete; including them here lets users include Dynamic.h alone.
#include "runtime/Function.h"
#include "runtime/Map.h"
