/*
 * Turns a runtime map into the JSON text of a save and back. Encoding wraps the data in a root
 * object with a format name and version, and encodeValue and encodeMap call each other down the
 * tree. Decoding checks that wrapper first, then decodeValue walks the same shapes in reverse. No
 * state is kept between calls, but the two halves mirror each other: a form written by one must be
 * understood by the other. Encoding fails by exception, decoding by null and a reason.
 */
#include "platform/net/SaveFormat.h"

#include "runtime/Dynamic.h"
#include "runtime/Error.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace platform::net {
namespace {

using Json = nlohmann::ordered_json;
using runtime::Dynamic;

// Written by encode and compared by decode, so changing this or the version makes existing saves
// unreadable.
constexpr const char* formatName = "vantrel-save";
constexpr int formatVersion = 1;

bool hasDollarKey(const runtime::Map& map) {
    for (const auto& entry : map)
        if (!entry.key.empty() && entry.key.front() == '$')
            return true;
    return false;
}

Json encodeValue(const Dynamic& value, int depth);

// A single "$" key switches the whole map to pairs, so a data key such as "$float" can't be
// mistaken for a marker on reading. Either form adds one level per map, which keeps the depth
// count equal on both sides.
Json encodeMap(const runtime::Map& map, int depth) {
    if (hasDollarKey(map)) {
        Json pairs = Json::array();
        for (const auto& entry : map)
            pairs.push_back(Json::array({entry.key, encodeValue(entry.value, depth + 1)}));
        return Json{{"$map", std::move(pairs)}};
    }
    Json object = Json::object();
    for (const auto& entry : map)
        object[entry.key] = encodeValue(entry.value, depth + 1);
    return object;
}

Json encodeFloat(double value) {
    if (std::isnan(value))
        return Json{{"$float", "nan"}};
    if (std::isinf(value))
        return Json{{"$float", value > 0 ? "inf" : "-inf"}};
    return Json(value);
}

Json encodeValue(const Dynamic& value, int depth) {
    // Tested before going deeper, which is what ends the recursion on a map that holds itself. The
    // top map is level 0 and its values level 1; level 200 passes and 201 throws.
    if (depth > SaveFormat::maxDepth)
        throw runtime::TextError("save data is nested more than " + std::to_string(SaveFormat::maxDepth) +
                                 " levels deep (does a list or map hold itself?)");
    switch (value.kind()) {
    case Dynamic::Kind::Null:
        return nullptr;
    case Dynamic::Kind::Bool:
        return value.asBool();
    case Dynamic::Kind::Int:
        return value.asInt();
    case Dynamic::Kind::Float:
        return encodeFloat(value.asFloat());
    case Dynamic::Kind::String:
        return *value.ifString();
    case Dynamic::Kind::Array: {
        Json array = Json::array();
        for (const Dynamic& item : *value.ifArray())
            array.push_back(encodeValue(item, depth + 1));
        return array;
    }
    case Dynamic::Kind::Map:
        return encodeMap(*value.ifMap(), depth);
    case Dynamic::Kind::Object:
    case Dynamic::Kind::Function:
        break;
    }
    throw runtime::TextError(std::string("save data cannot hold a value of kind ") +
                             Dynamic::kindName(value.kind()));
}

// Decoding reports a damaged file by throwing this; it never leaves this file.
struct Damaged {
    std::string reason;
};

Dynamic decodeValue(const Json& json, int depth);

// The parser stores non-negative integers as unsigned and negative ones as signed, hence two range
// checks. 2147483647 stays an int; 2147483648 becomes a float, and past 2^53 that may round.
Dynamic decodeInteger(const Json& json) {
    if (json.is_number_unsigned()) {
        auto v = json.get<std::uint64_t>();
        return v <= std::uint64_t(std::numeric_limits<int>::max()) ? Dynamic(static_cast<int>(v))
                                                                   : Dynamic(static_cast<double>(v));
    }
    auto v = json.get<std::int64_t>();
    bool fits = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    return fits ? Dynamic(static_cast<int>(v)) : Dynamic(static_cast<double>(v));
}

// A marker counts only as the sole key with the expected value type: {"$float":"nan","x":1} and
// {"$float":5} both reach the last throw.
Dynamic decodeMarked(const Json& json, int depth) {
    if (json.size() == 1 && json.contains("$float") && json["$float"].is_string()) {
        const auto& text = json["$float"].get_ref<const std::string&>();
        if (text == "nan")
            return Dynamic(std::numeric_limits<double>::quiet_NaN());
        if (text == "inf")
            return Dynamic(std::numeric_limits<double>::infinity());
        if (text == "-inf")
            return Dynamic(-std::numeric_limits<double>::infinity());
        throw Damaged{"unknown $float \"" + text + "\""};
    }
    if (json.size() == 1 && json.contains("$map") && json["$map"].is_array()) {
        Dynamic map = Dynamic::newMap();
        for (const Json& pair : json["$map"]) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string())
                throw Damaged{"a $map entry is not a [key, value] pair"};
            // Keys inside pairs are plain data, so one that starts with "$" is restored as it is.
            map.set(pair[0].get_ref<const std::string&>(), decodeValue(pair[1], depth + 1));
        }
        return map;
    }
    throw Damaged{"an object with a \"$\" key that is neither $float nor $map"};
}

Dynamic decodeObject(const Json& json, int depth) {
    // One "$" key anywhere is enough, since encodeMap never puts such a key in a plain object.
    for (const auto& [key, item] : json.items())
        if (!key.empty() && key.front() == '$')
            return decodeMarked(json, depth);
    Dynamic map = Dynamic::newMap();
    for (const auto& [key, item] : json.items())
        map.set(key, decodeValue(item, depth + 1));
    return map;
}

Dynamic decodeValue(const Json& json, int depth) {
    if (depth > SaveFormat::maxDepth)
        throw Damaged{"nested more than " + std::to_string(SaveFormat::maxDepth) + " levels deep"};
    switch (json.type()) {
    case Json::value_t::null:
        return Dynamic();
    case Json::value_t::boolean:
        return Dynamic(json.get<bool>());
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return decodeInteger(json);
    case Json::value_t::number_float:
        return Dynamic(json.get<double>());
    case Json::value_t::string:
        return Dynamic(json.get_ref<const std::string&>());
    case Json::value_t::array: {
        Dynamic array = Dynamic::newArray();
        for (const Json& item : json)
            array.push(decodeValue(item, depth + 1));
        return array;
    }
    case Json::value_t::object:
        return decodeObject(json, depth);
    default:
        throw Damaged{"a value of an unknown kind"};
    }
}

} // namespace

std::string SaveFormat::encode(const runtime::Map& data) {
    Json root = Json::object();
    root["format"] = formatName;
    root["version"] = formatVersion;
    root["data"] = encodeMap(data, 0);
    // Without the replace handler, dump would throw on text that is not valid UTF-8.
    return root.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::shared_ptr<runtime::Map> SaveFormat::decode(std::string_view text, std::string& error) {
    // With exceptions off, a syntax error gives a discarded value instead of a throw.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "not JSON";
        return nullptr;
    }
    if (!root.is_object() || !root.contains("format") || root["format"] != formatName) {
        error = "not a save file";
        return nullptr;
    }
    // The integer test is needed because the library compares numbers across types: 1.0 would
    // equal 1.
    if (!root.contains("version") || !root["version"].is_number_integer() ||
        root["version"] != formatVersion) {
        error = "unknown version";
        return nullptr;
    }
    if (!root.contains("data") || !root["data"].is_object()) {
        error = "no data";
        return nullptr;
    }
    try {
        Dynamic data = decodeValue(root["data"], 0);
        // An object need not decode to a map: {"$float":"nan"} as the data gives a float.
        if (!data.isMap()) {
            error = "the data is not a map";
            return nullptr;
        }
        return data.mapPtr();
    } catch (const Damaged& damaged) {
        error = damaged.reason;
        return nullptr;
    }
}

} // namespace platform::net
