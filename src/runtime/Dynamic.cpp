/*
 * Implements conversion, printing, element access and equality for the variant value. Text links
 * many of the conversions: asFloat parses the printed form of kinds that hold no number, and asInt
 * falls back on asFloat. Arrays and maps print through appendText, which passes one path of open
 * containers down the recursion. Reading an element from the wrong kind gives null, while writing
 * or calling throws through wrongKind.
 */
#include "runtime/Dynamic.h"

#include "runtime/Error.h"
#include "runtime/Numbers.h"

#include <algorithm>

namespace runtime {
namespace {

// Printing stops descending here, so a deeply nested value cannot exhaust the stack.
constexpr std::size_t maxTextDepth = 200;

void appendText(std::string& out, const Dynamic& value, std::vector<const void*>& path);

// The path holds just the containers being printed at this moment, outermost first. maxTextDepth
// bounds its length, so a linear scan is enough.
bool onPath(const std::vector<const void*>& path, const void* target) {
    return std::find(path.begin(), path.end(), target) != path.end();
}

// Array a holding 1 and itself prints as [1,[...]]. Because the path is popped at the end, an
// array that merely occurs twice side by side prints in full both times.
void appendArray(std::string& out, const Array& array, std::vector<const void*>& path) {
    // With 200 containers already open, the next one is abbreviated even when it is not part of a
    // cycle.
    if (onPath(path, &array) || path.size() >= maxTextDepth) {
        out += "[...]";
        return;
    }
    path.push_back(&array);
    out += '[';
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (i > 0)
            out += ',';
        appendText(out, array[i], path);
    }
    out += ']';
    path.pop_back();
}

// Follows the same path rule as appendArray, so a map and an array that contain each other are
// also caught. A map whose key k leads back to itself prints as {k => {...}}.
void appendMap(std::string& out, const Map& map, std::vector<const void*>& path) {
    if (onPath(path, &map) || path.size() >= maxTextDepth) {
        out += "{...}";
        return;
    }
    path.push_back(&map);
    out += '{';
    bool first = true;
    for (const auto& entry : map) {
        if (!first)
            out += ", ";
        first = false;
        out += entry.key;
        out += " => ";
        appendText(out, entry.value, path);
    }
    out += '}';
    path.pop_back();
}

// Arrays and maps are dispatched with the caller's path. Sending them through toString would start
// an empty path at every level, and a cycle would never be noticed.
void appendText(std::string& out, const Dynamic& value, std::vector<const void*>& path) {
    switch (value.kind()) {
    case Dynamic::Kind::Array:
        appendArray(out, *value.ifArray(), path);
        return;
    case Dynamic::Kind::Map:
        appendMap(out, *value.ifMap(), path);
        return;
    default:
        out += value.toString();
        return;
    }
}

// Counts bool as a number for equality, unlike Dynamic::isNumber.
bool isNumeric(Dynamic::Kind kind) {
    return kind == Dynamic::Kind::Bool || kind == Dynamic::Kind::Int || kind == Dynamic::Kind::Float;
}

bool textEqualsObject(const std::string& text, const Object* object) {
    return object->toString() == text;
}

// Does not return, so callers can use their pointer without a further test.
[[noreturn]] void wrongKind(const char* operation, Dynamic::Kind kind) {
    throw TextError(std::string(operation) + " on a value of kind " + Dynamic::kindName(kind));
}

} // namespace

Dynamic::Dynamic(const char* text) {
    // A null pointer leaves the default null value; building a std::string from it would be
    // undefined behaviour.
    if (text)
        m_value.emplace<std::shared_ptr<const std::string>>(std::make_shared<const std::string>(text));
}
Dynamic::Dynamic(std::string_view text) : m_value(std::make_shared<const std::string>(text)) {}
Dynamic::Dynamic(const std::string& text) : m_value(std::make_shared<const std::string>(text)) {}
Dynamic::Dynamic(std::string&& text) : m_value(std::make_shared<const std::string>(std::move(text))) {}

// m_value starts as null and changes only for a real pointer, so this constructor does not produce
// an Array kind without an array behind it. The printing code dereferences ifArray on that basis.
Dynamic::Dynamic(std::shared_ptr<Array> array) noexcept {
    if (array)
        m_value.emplace<std::shared_ptr<Array>>(std::move(array));
}
Dynamic::Dynamic(std::shared_ptr<Map> map) noexcept {
    if (map)
        m_value.emplace<std::shared_ptr<Map>>(std::move(map));
}
Dynamic::Dynamic(std::shared_ptr<Function> function) noexcept {
    if (function)
        m_value.emplace<std::shared_ptr<Function>>(std::move(function));
}

Dynamic Dynamic::newArray() {
    return Dynamic(std::make_shared<Array>());
}
Dynamic Dynamic::newArray(std::initializer_list<Dynamic> items) {
    return Dynamic(std::make_shared<Array>(items));
}
Dynamic Dynamic::newMap() {
    return Dynamic(std::make_shared<Map>());
}
Dynamic Dynamic::newFunction(std::function<Dynamic(Args)> body) {
    return Dynamic(Function::make(std::move(body)));
}

const char* Dynamic::kindName(Kind kind) {
    switch (kind) {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return "bool";
    case Kind::Int:
        return "int";
    case Kind::Float:
        return "float";
    case Kind::String:
        return "string";
    case Kind::Array:
        return "array";
    case Kind::Map:
        return "map";
    case Kind::Object:
        return "object";
    case Kind::Function:
        return "function";
    }
    return "unknown";
}

// Stricter than C++ truth: the number 2 gives false, as only 1 counts as true.
bool Dynamic::asBool() const {
    switch (kind()) {
    case Kind::Null:
        return false;
    case Kind::Bool:
        return std::get<bool>(m_value);
    case Kind::Int:
        return std::get<int>(m_value) == 1;
    case Kind::Float:
        return std::get<double>(m_value) == 1.0;
    case Kind::String:
        return *std::get<std::shared_ptr<const std::string>>(m_value) == "true";
    case Kind::Object:
        return ifObject()->toString() == "true";
    default:
        return false; // arrays, maps and functions never print as "true"
    }
}

int Dynamic::asInt() const {
    switch (kind()) {
    case Kind::Null:
        return 0;
    case Kind::Bool:
        return std::get<bool>(m_value) ? 1 : 0;
    case Kind::Int:
        return std::get<int>(m_value);
    // Floats, texts and the remaining kinds go through double first: the text "12.9" parses to
    // 12.9 and truncates to 12. Bools and ints are answered above without that detour.
    default:
        return Numbers::toInt(asFloat());
    }
}

double Dynamic::asFloat() const {
    switch (kind()) {
    case Kind::Null:
        return 0.0;
    case Kind::Bool:
        return std::get<bool>(m_value) ? 1.0 : 0.0;
    case Kind::Int:
        return std::get<int>(m_value);
    case Kind::Float:
        return std::get<double>(m_value);
    case Kind::String:
        return Numbers::parseFloat(*std::get<std::shared_ptr<const std::string>>(m_value));
    default:
        // An array's text begins with a bracket, so it parses to NaN here, and asInt then gives 0.
        return Numbers::parseFloat(toString());
    }
}

std::string Dynamic::toString() const {
    switch (kind()) {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return std::get<bool>(m_value) ? "true" : "false";
    case Kind::Int:
        return Numbers::toText(std::get<int>(m_value));
    case Kind::Float:
        return Numbers::toText(std::get<double>(m_value));
    case Kind::String:
        return *std::get<std::shared_ptr<const std::string>>(m_value);
    case Kind::Object:
        return ifObject()->toString();
    case Kind::Function:
        return "<function>";
    case Kind::Array:
    case Kind::Map:
        break;
    }
    std::string out;
    std::vector<const void*> path;
    appendText(out, *this, path);
    return out;
}

int Dynamic::length() const noexcept {
    if (Array* array = ifArray())
        return static_cast<int>(array->size());
    if (Map* map = ifMap())
        return map->size();
    return 0;
}

Dynamic Dynamic::at(int index) const {
    Array* array = ifArray();
    // The order matters: the kind test guards the size call, and negatives are rejected before the
    // cast to an unsigned type.
    if (!array || index < 0 || static_cast<std::size_t>(index) >= array->size())
        return Dynamic();
    return (*array)[static_cast<std::size_t>(index)];
}

Dynamic Dynamic::get(std::string_view key) const {
    Map* map = ifMap();
    return map ? map->get(key) : Dynamic();
}

// Const because only the shared array changes, not this reference to it; every Dynamic holding the
// same array sees the new item.
void Dynamic::push(Dynamic item) const {
    Array* array = ifArray();
    if (!array)
        wrongKind("push", kind());
    array->push_back(std::move(item));
}

void Dynamic::setAt(int index, Dynamic item) const {
    Array* array = ifArray();
    if (!array)
        wrongKind("setAt", kind());
    if (index < 0)
        throw TextError("setAt: negative index " + std::to_string(index));
    // Index 5 on an array of 2 resizes it to 6: elements 2 to 4 become null and 5 takes the item.
    // The item was received by value, so it stays valid even if it came from this array and the
    // resize moves the storage.
    if (static_cast<std::size_t>(index) >= array->size())
        array->resize(static_cast<std::size_t>(index) + 1);
    (*array)[static_cast<std::size_t>(index)] = std::move(item);
}

void Dynamic::set(std::string_view key, Dynamic item) const {
    Map* map = ifMap();
    if (!map)
        wrongKind("set", kind());
    map->set(key, std::move(item));
}

Dynamic Dynamic::call(Args args) const {
    Function* function = ifFunction();
    if (!function)
        wrongKind("call", kind());
    return function->call(args);
}

// The order of the tests defines the result: null is settled first, then numbers, then text
// pairings, and only then are differing kinds unequal.
bool operator==(const Dynamic& a, const Dynamic& b) {
    using Kind = Dynamic::Kind;
    const Kind ka = a.kind();
    const Kind kb = b.kind();
    // Placed before the object tests, so an object whose text is "null" still does not equal null.
    if (ka == Kind::Null || kb == Kind::Null)
        return ka == kb;
    if (isNumeric(ka) && isNumeric(kb)) {
        // true equals 1.0, since both become 1.0, but not 1.5. A NaN is unequal even to itself.
        if (ka == Kind::Float || kb == Kind::Float)
            return a.asFloat() == b.asFloat();
        return a.asInt() == b.asInt();
    }
    if (ka == Kind::String && kb == Kind::String)
        return *a.ifString() == *b.ifString();
    if (ka == Kind::String && kb == Kind::Object)
        return textEqualsObject(*a.ifString(), b.ifObject());
    if (ka == Kind::Object && kb == Kind::String)
        return textEqualsObject(*b.ifString(), a.ifObject());
    if (ka != kb)
        return false;
    // Both sides now have the same kind, and references compare by address: two separate arrays
    // with equal elements are not equal.
    switch (ka) {
    case Kind::Array:
        return a.ifArray() == b.ifArray();
    case Kind::Map:
        return a.ifMap() == b.ifMap();
    case Kind::Object:
        return a.ifObject() == b.ifObject();
    case Kind::Function:
        return a.ifFunction() == b.ifFunction();
    default:
        return false;
    }
}

} // namespace runtime
