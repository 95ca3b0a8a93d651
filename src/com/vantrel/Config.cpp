/*
 * Parses the JSON configuration, flattens it into one map, copies that into typed static fields
 * and reacts to what changed. The text is first converted to Dynamic values, then the sections
 * that apply are merged by loadMap. The new map and the static fields are in place before the
 * comparison starts, because the reactions read the fields and not the map.
 */
#include "com/vantrel/Config.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/Universal.h"
#include "com/vantrel/graphics/Scale.h"
#include "com/vantrel/graphics/ScaleMode.h"
#include "com/vantrel/models/PhysicsMode.h"
#include "com/vantrel/utils/Utils.h"
#include "com/vantrel/utils/detail/Truncate.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

#include <nlohmann/json.hpp>

namespace com::vantrel {

using runtime::Dynamic;
using utils::detail::truncToInt;

std::shared_ptr<runtime::Map> Config::data;
bool Config::landscape = false;
bool Config::autorotate = false;
int Config::scaleMode = graphics::ScaleMode::NO_SCALING;
int Config::stageWidth = 0;
int Config::stageHeight = 0;
int Config::initSceneID = 0;
int Config::physicsMode = models::PhysicsMode::NORMAL_PHYSICS;
double Config::gameScale = 0;
bool Config::forceHiResAssets = false;
bool Config::antialias = false;
bool Config::pixelsnap = false;
bool Config::startInFullScreen = false;
bool Config::disposeImages = false;
bool Config::releaseMode = false;
bool Config::showConsole = false;
bool Config::debugDraw = false;
bool Config::disableBackButton = false;
bool Config::useGciLogging = false;
Config::KeyList Config::keys;
std::optional<std::vector<const graphics::Scale*>> Config::scales;
std::optional<std::string> Config::toolsetInterfaceHost;
Dynamic Config::toolsetInterfacePort;
Dynamic Config::buildConfig;

namespace {

constexpr std::string_view sectionPrefix = "config-";

// Objects keep the file's key order, so "last written wins" follows the text.
Dynamic fromJson(const nlohmann::ordered_json& json) {
    switch (json.type()) {
    case nlohmann::ordered_json::value_t::boolean:
        return Dynamic(json.get<bool>());
    case nlohmann::ordered_json::value_t::number_integer:
    case nlohmann::ordered_json::value_t::number_unsigned: {
        // Integers beyond 32 bits stay numbers rather than wrapping.
        const double value = json.get<double>();
        // For example, 42 goes in as an integer, while 3000000000 is above 2147483647 and goes in
        // as a double.
        if (value >= -2147483648.0 && value <= 2147483647.0) {
            return Dynamic(json.get<std::int64_t>());
        }
        return Dynamic(value);
    }
    case nlohmann::ordered_json::value_t::number_float:
        return Dynamic(json.get<double>());
    case nlohmann::ordered_json::value_t::string:
        return Dynamic(json.get<std::string>());
    case nlohmann::ordered_json::value_t::array: {
        Dynamic list = Dynamic::newArray();
        for (const auto& item : json) {
            list.push(fromJson(item));
        }
        return list;
    }
    case nlohmann::ordered_json::value_t::object: {
        Dynamic record = Dynamic::newMap();
        for (const auto& [key, item] : json.items()) {
            record.set(key, fromJson(item));
        }
        return record;
    }
    default:
        return Dynamic();
    }
}

// A whole number read from any value; NaN and out-of-range values saturate.
int integerOf(const Dynamic& value) {
    return truncToInt(value.asFloat());
}

// The number is truncated before the test, so 0.5 counts as false and 1 as true.
bool truthOf(const Dynamic& value) {
    return integerOf(value) != 0;
}

// A string is taken as it is; other values go through their text form, so a number can stand where
// a name is expected.
std::string nameOf(const Dynamic& value) {
    return value.isString() ? *value.ifString() : value.toString();
}

// A value that is no map gives an empty list. A control whose own value is no array still gets its
// entry, with no key names.
Config::KeyList keysOf(const Dynamic& value) {
    Config::KeyList result;
    const runtime::Map* record = value.ifMap();
    if (!record) {
        return result;
    }
    const std::shared_ptr<runtime::Map> controls = Config::asMap(*record);
    for (const auto& entry : *controls) {
        std::vector<std::string> names;
        if (const runtime::Array* list = entry.value.ifArray()) {
            for (const Dynamic& name : *list) {
                names.push_back(nameOf(name));
            }
        }
        result.emplace_back(entry.key, std::move(names));
    }
    return result;
}

// A missing, empty or non-array value gives none, so a list that is present has at least one
// entry.
std::optional<std::vector<const graphics::Scale*>> scalesOf(const Dynamic& value) {
    const runtime::Array* list = value.ifArray();
    if (!list || list->empty()) {
        return std::nullopt;
    }
    std::vector<const graphics::Scale*> result;
    for (const Dynamic& name : *list) {
        result.push_back(graphics::Scale::fromString(nameOf(name)));
    }
    return result;
}

// Far past any real configuration; the values are copied out recursively, so deeper ones are refused.
constexpr int maxNesting = 64;

std::shared_ptr<runtime::Map> parse(std::string_view text) {
    // The parser calls this while it reads, so excessive depth is refused before fromJson starts
    // to recurse. Returning true keeps the value; false would drop it from the result.
    const auto bounded = [](int depth, nlohmann::ordered_json::parse_event_t, nlohmann::ordered_json&) {
        if (depth > maxNesting) {
            throw runtime::TextError("Config: values nested deeper than " + std::to_string(maxNesting));
        }
        return true;
    };
    // This local owns the map that the pointer below refers to, so it has to live until loadMap
    // has returned.
    const Dynamic record = fromJson(nlohmann::ordered_json::parse(text, bounded));
    const runtime::Map* map = record.ifMap();
    if (!map) {
        throw runtime::TextError("Config: the configuration is not a JSON object");
    }
    return Config::loadMap(*map, std::make_shared<runtime::Map>());
}

// What a changed key asks for once every key is compared.
struct Reaction {
    bool fullReload = false;
    bool screenReload = false;
};

// Light effects happen at once, but reloads are only noted. When stageWidth and stageHeight change
// together, the caller still reloads the screen once. Keys not named here need no more than their
// new static field.
void react(const std::string& key, Reaction& reaction) {
    if (key == "debugDraw") {
        Engine::DEBUG_DRAW = Config::debugDraw;
        if (!Config::debugDraw && Engine::engine) {
            Engine::engine->clearDebugDrawing();
        }
    } else if (key == "disposeImages" || key == "physicsMode") {
        reaction.fullReload = true;
    } else if (key == "antialias" || key == "forceHiResAssets" || key == "gameScale" || key == "scaleMode" ||
               key == "scales" || key == "stageHeight" || key == "stageWidth") {
        reaction.screenReload = true;
    } else if (key == "keys") {
        Input::loadInputConfig();
    } else if (key == "releaseMode" || key == "useGciLogging") {
        // Both keys lead to the same call, and its argument depends on releaseMode alone.
        Universal::setupTracing(!Config::releaseMode);
    } else if (key == "showConsole") {
        if (Engine::engine) {
            Engine::engine->setStatsVisible(Config::showConsole);
        }
    }
}

} // namespace

void Config::load() {
    const std::optional<std::string> text = utils::Utils::getConfigText("config/game-config.json");
    if (!text) {
        throw runtime::TextError("Config: the embedded resource config/game-config.json is missing");
    }
    // The compare flag stays unset, so loading again while data is present compares the values and
    // may trigger a reload.
    loadFromString(*text);
}

void Config::loadFromString(std::string_view text, std::optional<bool> compare) {
    // Parsing comes first and works on a separate map: if it throws, data and the static fields
    // are still the old ones.
    std::shared_ptr<runtime::Map> fresh = parse(text);
    // Shares ownership of the old map, which keeps it alive for the comparison once data points to
    // the new one.
    const std::shared_ptr<runtime::Map> old = data;
    data = std::move(fresh);
    setStaticFields();
    // An unset compare is not equal to false, so only an explicit false skips the comparison when
    // there is an old map.
    if (!old || compare == false) {
        return;
    }
    Reaction reaction;
    for (const auto& entry : *old) {
        const std::string oldText = entry.value.toString();
        // Comparing text handles lists and nested records in the same way as plain values. It also
        // means that the number 1 and the string "1" count as unchanged.
        const std::string newText = data->get(entry.key).toString();
        if (oldText == newText) {
            continue;
        }
        runtime::trace("value of " + entry.key + " changed: " + oldText + " -> " + newText);
        react(entry.key, reaction);
    }
    // Runs after the loop, so at most one reload follows, and the full one wins: if disposeImages
    // and scales both changed, only reloadGame is called.
    if (reaction.fullReload) {
        Universal::reloadGame();
    } else if (reaction.screenReload && Engine::engine) {
        Engine::engine->reloadScreen();
    }
}

// Entries are written in source order and a later one replaces an earlier one. With stageWidth 640
// followed by a "config-mac" section holding stageWidth 800, the result is 800; with the section
// placed first, it is 640.
std::shared_ptr<runtime::Map> Config::loadMap(const runtime::Map& source,
                                              std::shared_ptr<runtime::Map> target) {
    for (const auto& entry : source) {
        if (std::string_view(entry.key).starts_with(sectionPrefix)) {
            const std::string_view tag = std::string_view(entry.key).substr(sectionPrefix.size());
            const runtime::Map* section = entry.value.ifMap();
            if (section && defines().contains(tag)) {
                // The recursion lets sections nest: "config-desktop" inside "config-mac" is merged
                // only because both tags are defines.
                loadMap(*section, target);
            }
            // A prefixed key is not copied under its own name, whether its section was merged or
            // left out.
            continue;
        }
        target->set(entry.key, entry.value);
    }
    return target;
}

// Needs data to be set, as it is dereferenced unchecked. Each typed field is assigned again, so a
// key dropped from the configuration does not leave its earlier value behind.
void Config::setStaticFields() {
    const runtime::Map& d = *data;
    landscape = truthOf(d.get("landscape"));
    autorotate = truthOf(d.get("autorotate"));
    scaleMode = graphics::ScaleMode::fromString(nameOf(d.get("scaleMode")));
    stageWidth = integerOf(d.get("stageWidth"));
    stageHeight = integerOf(d.get("stageHeight"));
    initSceneID = integerOf(d.get("initSceneID"));
    physicsMode = models::PhysicsMode::fromString(nameOf(d.get("physicsMode")));
    // An absent key gives 0 explicitly, without depending on how a missing value converts to a
    // number.
    gameScale = d.exists("gameScale") ? d.get("gameScale").asFloat() : 0;
    forceHiResAssets = truthOf(d.get("forceHiResAssets"));
    antialias = truthOf(d.get("antialias"));
    pixelsnap = truthOf(d.get("pixelsnap"));
    startInFullScreen = truthOf(d.get("startInFullScreen"));
    disposeImages = truthOf(d.get("disposeImages"));
    releaseMode = truthOf(d.get("releaseMode"));
    showConsole = truthOf(d.get("showConsole"));
    debugDraw = truthOf(d.get("debugDraw"));
    disableBackButton = truthOf(d.get("disableBackButton"));
    useGciLogging = truthOf(d.get("useGciLogging"));
    keys = keysOf(d.get("keys"));
    scales = scalesOf(d.get("scales"));
    const Dynamic host = d.get("toolsetInterfaceHost");
    toolsetInterfaceHost = host.isNull() ? std::nullopt : std::optional<std::string>(nameOf(host));
    toolsetInterfacePort = d.get("toolsetInterfacePort");
    buildConfig = d.get("buildConfig");
}

std::shared_ptr<runtime::Map> Config::asMap(const runtime::Map& record) {
    auto map = std::make_shared<runtime::Map>();
    for (const auto& entry : record) {
        map->set(entry.key, entry.value);
    }
    return map;
}

// The transparent comparator lets loadMap look up a tag that is a view into a longer key without
// building a string. Only the table's keys matter there; the values are not read.
const std::map<std::string, std::string, std::less<>>& Config::defines() {
    static const std::map<std::string, std::string, std::less<>> table = {
        {"cpp", "1"}, {"desktop", "1"}, {"mac", "1"}, {"macos", "1"}, {"native", "1"}, {"vantrel", "1"},
    };
    return table;
}

void Config::resetForTests() {
    // Without data, the next loadFromString counts as a first load and triggers no reactions.
    data.reset();
    scales.reset();
    keys.clear();
    toolsetInterfaceHost.reset();
}

// Missing data, or links that are no map, fall through as an empty value, so the caller gets none
// instead of an error. The text is copied out because the pointer refers into a local value.
std::optional<std::string> Config::link(std::string_view key) {
    const Dynamic links = data ? data->get("links") : Dynamic();
    const Dynamic entry = links.isMap() ? links.ifMap()->get(key) : Dynamic();
    const std::string* address = entry.ifString();
    return address ? std::optional<std::string>(*address) : std::nullopt;
}

} // namespace com::vantrel
