#include "build-content/ContentBuilder.h"

#include "build-content/FontGlyphs.h"
#include "build-content/OggEncoder.h"
#include "build-content/Synth.h"
#include "com/vantrel/io/jom/Typedefs.h"
#include "jom/core/ComposedType.h"
#include "jomwrite/JomWriter.h"
#include "jomwrite/ScnWriter.h"
#include "runtime/Error.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

namespace content {

namespace fs = std::filesystem;
using runtime::Dynamic;

namespace {

// Bumped when the tool's output for the same sources changes, so that cached jobs run again.
constexpr const char* toolVersion = "build-content 1";

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bytes toBytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// A JSON value as a dynamic value: an integer stays an integer, a number with a point is a float,
// {"float": 3} forces a float.
Dynamic toDynamic(const Json& json) {
    switch (json.type()) {
    case Json::value_t::null:
        return nullptr;
    case Json::value_t::boolean:
        return json.get<bool>();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return json.get<int>();
    case Json::value_t::number_float:
        return json.get<double>();
    case Json::value_t::string:
        return json.get<std::string>();
    case Json::value_t::array: {
        Dynamic out = Dynamic::newArray();
        for (const Json& item : json)
            out.push(toDynamic(item));
        return out;
    }
    case Json::value_t::object: {
        if (json.size() == 1 && json.contains("float") && json["float"].is_number())
            return json["float"].get<double>();
        Dynamic out = Dynamic::newMap();
        for (auto& [key, value] : json.items())
            out.set(key, toDynamic(value));
        return out;
    }
    default:
        return nullptr;
    }
}

std::string escapeDep(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '$')
            out += c == '$' ? "$" : "\\";
        out += c;
    }
    return out;
}

int scaleFactor(const std::string& scale) {
    if (scale.size() < 2 || scale.back() != 'x' || scale.find_first_not_of("0123456789") != scale.size() - 1)
        return 0;
    return std::stoi(scale.substr(0, scale.size() - 1));
}

std::uint32_t colourOf(const std::string& text) {
    if (text.size() != 9 || text[0] != '#')
        return 0;
    return static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16));
}

// A member of a JSON object, or the fallback when it is missing or of another kind; a value of the wrong
// kind for a record field is reported by the writer, at its position, when the record is checked.
template <class T>
T field(const Json& object, const char* key, T fallback) {
    if (!object.is_object() || !object.contains(key))
        return fallback;
    const Json& value = object[key];
    if constexpr (std::is_same_v<T, Json>) {
        bool container = fallback.is_array() || fallback.is_object();
        return container && value.type() != fallback.type() ? fallback : value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return value.is_boolean() ? value.get<bool>() : fallback;
    } else if constexpr (std::is_integral_v<T>) {
        return value.is_number_integer() ? value.get<T>() : fallback;
    } else if constexpr (std::is_floating_point_v<T>) {
        return value.is_number() ? value.get<T>() : fallback;
    } else {
        return value.is_string() ? value.get<std::string>() : fallback;
    }
}

std::string field(const Json& object, const char* key, const char* fallback) {
    return field(object, key, std::string(fallback));
}

} // namespace

struct ContentBuilder::Impl {
    BuildOptions options;
    Diagnostics diagnostics;
    OutputStore store;
    std::vector<std::string> dependencies;
    std::vector<int> factors;
    std::map<std::string, std::vector<std::string>> standIns;
    std::vector<std::string> soundLengths;

    Palette palette;
    std::string paletteText;

    // --- Behaviour definitions ---
    struct AttributeDef {
        int id;
        std::string type;
    };
    struct BehaviorDef {
        int id;
        bool isEvent;
        std::map<std::string, AttributeDef> attributes; // by field name
    };
    std::map<std::string, BehaviorDef> behaviors;
    Dynamic behaviorRecords = Dynamic::newArray();

    // --- Resources ---
    std::map<int, std::string> resourceIDs; // every resource ID → "kind 'name'", one table for all kinds
    std::map<std::string, std::map<std::string, int>> names; // kind → name → ID
    Dynamic resourceRecords = Dynamic::newArray();
    std::vector<std::string> preload;
    std::vector<int> atlasMembers;

    explicit Impl(BuildOptions o) : options(std::move(o)), store(options.output) {}

    std::string source(const std::string& relative) const { return options.sources + "/" + relative; }
    std::string relativeName(const std::string& path) const {
        // Named from the content folder ("content/data/game.json"), whatever folder the tool runs in.
        fs::path base = fs::weakly_canonical(fs::absolute(options.sources)).parent_path();
        return fs::weakly_canonical(fs::absolute(path)).lexically_relative(base).generic_string();
    }

    std::unique_ptr<JsonSource> loadJson(const std::string& path) {
        dependencies.push_back(fs::absolute(path).string());
        try {
            return std::make_unique<JsonSource>(relativeName(path), readText(path));
        } catch (const SourceError& fault) {
            diagnostics.error(fault);
            return nullptr;
        }
    }
    std::string loadText(const std::string& path) {
        dependencies.push_back(fs::absolute(path).string());
        return readText(path);
    }
    std::vector<std::string> filesIn(const std::string& folder, const std::string& extension) {
        std::vector<std::string> out;
        if (!fs::is_directory(folder))
            return out;
        dependencies.push_back(fs::absolute(folder).string());
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().extension() == extension)
                out.push_back(entry.path().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    // --- Records through the schema ---
    const jom::core::ComposedType* recordType(const std::string& name) {
        static auto scratch = jomwrite::JomWriter::create(com::vantrel::io::jom::Typedefs::get());
        return dynamic_cast<const jom::core::ComposedType*>(scratch->typeNamed(name));
    }
    // Writes the record into a scratch file, so that a fault the writer finds is filed at the record's
    // source position (at the field the message names, when there is one).
    bool checkRecord(const std::string& type, const Dynamic& fields, const JsonSource& json,
                     const std::string& pointer) {
        auto writer = jomwrite::JomWriter::create(com::vantrel::io::jom::Typedefs::get());
        try {
            writer->writeRecord(recordType(type), *fields.ifMap());
            return true;
        } catch (const runtime::TextError& error) {
            std::string where = pointer;
            std::string text = error.text();
            auto quote = text.find("field '");
            if (quote != std::string::npos) {
                auto end = text.find('\'', quote + 7);
                std::string field = text.substr(quote + 7, end - quote - 7);
                const Json* object = &json.root();
                if (!pointer.empty())
                    object = &json.root().at(Json::json_pointer(pointer));
                if (object->is_object() && object->contains(field))
                    where = pointer + "/" + field;
            }
            diagnostics.error(json.at(where), text);
            return false;
        }
    }

    void claimID(int id, const std::string& what, const SourcePos& where) {
        auto [it, fresh] = resourceIDs.emplace(id, what);
        if (!fresh)
            diagnostics.error(where, "the resource ID " + std::to_string(id) + " of " + what +
                                         " is taken by " + it->second);
    }
    void claimName(const std::string& kind, const std::string& name, int id, const SourcePos& where) {
        auto [it, fresh] = names[kind].emplace(name, id);
        if (!fresh)
            diagnostics.error(where, "the " + kind + " name '" + name + "' is used twice");
    }
    // A reference by name, resolved to its ID; an ID given as a number stands as it is.
    Dynamic resolve(const std::string& kind, const Json& value, const JsonSource& json,
                    const std::string& pointer) {
        if (value.is_number_integer())
            return value.get<int>();
        if (value.is_string()) {
            auto& table = names[kind];
            auto found = table.find(value.get<std::string>());
            if (found != table.end())
                return found->second;
            diagnostics.error(json.at(pointer), "no " + kind + " named '" + value.get<std::string>() + "'");
            return -1;
        }
        diagnostics.error(json.at(pointer), "a " + kind + " is named by a text");
        return -1;
    }
    int resolveBehavior(const Json& value, const JsonSource& json, const std::string& pointer) {
        if (value.is_string() && behaviors.count(value.get<std::string>()))
            return behaviors[value.get<std::string>()].id;
        diagnostics.error(json.at(pointer),
                          "no behaviour named '" +
                              (value.is_string() ? value.get<std::string>() : value.dump()) + "'");
        return -1;
    }

    // --- Steps ---
    void readScales();
    void loadPalette();
    void loadBehaviors();
    Dynamic snippets(const Json& list, const JsonSource& json, const std::string& pointer);
    void buildActors();
    Dynamic spriteRecord(int spriteID, const std::string& name, int groupID, const Json& declared,
                         const JsonSource& json);
    void buildBackgrounds();
    void buildFonts();
    void buildSounds();
    void writeData(const std::string& name, const Dynamic& root);
    void buildGame();
    void buildScenes();
    void writeManifest();
    void writeDepfile();
};

void ContentBuilder::Impl::readScales() {
    if (!options.config.empty()) {
        auto json = loadJson(options.config);
        if (json) {
            const Json& root = json->root();
            if (root.contains("config-desktop") && root["config-desktop"].contains("scales") &&
                root["config-desktop"]["scales"].is_array()) {
                options.scales.clear();
                for (const Json& scale : root["config-desktop"]["scales"])
                    options.scales.push_back(scale.is_string() ? scale.get<std::string>() : scale.dump());
            } else {
                diagnostics.error(json->at(""), "the configuration has no list 'scales' in 'config-desktop'");
            }
        }
    }
    for (const auto& scale : options.scales) {
        int factor = scaleFactor(scale);
        if (factor < 1)
            diagnostics.error({options.config.empty() ? "--scales" : relativeName(options.config), 0, 0},
                              "the scale '" + scale + "' is not a whole factor such as \"4x\"");
        factors.push_back(std::max(factor, 1));
    }
}

void ContentBuilder::Impl::loadPalette() {
    std::string path = source("art/palette.txt");
    paletteText = loadText(path);
    palette = Palette::parse(relativeName(path), paletteText, diagnostics);
}

void ContentBuilder::Impl::loadBehaviors() {
    auto json = loadJson(source("data/behaviors.json"));
    if (!json)
        return;
    const Json& list = field(json->root(), "behaviors", Json::array());
    std::set<int> ids;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string pointer = "/behaviors/" + std::to_string(i);
        const Json& entry = list[i];
        if (!entry.is_object() || !field(entry, "name", Json()).is_string() ||
            !field(entry, "id", Json()).is_number_integer()) {
            diagnostics.error(json->at(pointer), "a behaviour needs an 'id' and a 'name'");
            continue;
        }
        Dynamic fields = toDynamic(entry);
        BehaviorDef def{entry["id"].get<int>(), field(entry, "attachedEvent", false), {}};
        std::string name = entry["name"].get<std::string>();
        if (!ids.insert(def.id).second)
            diagnostics.error(json->at(pointer + "/id"),
                              "the behaviour ID " + std::to_string(def.id) + " is used twice");
        if (behaviors.count(name))
            diagnostics.error(json->at(pointer + "/name"), "the behaviour name '" + name + "' is used twice");
        // Attribute IDs count from 0 in the order written, unless one is given.
        Dynamic attributes = Dynamic::newArray();
        const Json& attrs = field(entry, "attributes", Json::array());
        for (std::size_t a = 0; a < attrs.size(); ++a) {
            Dynamic attr = toDynamic(attrs[a]);
            if (!attr.isMap() || !field(attrs[a], "name", Json()).is_string() ||
                !field(attrs[a], "type", Json()).is_string()) {
                diagnostics.error(json->at(pointer + "/attributes/" + std::to_string(a)),
                                  "an attribute needs a 'name' and a 'type'");
                continue;
            }
            int id = field(attrs[a], "id", static_cast<int>(a));
            attr.set("id", id);
            if (!attrs[a].contains("fullname"))
                attr.set("fullname", attrs[a]["name"].get<std::string>());
            if (!attrs[a].contains("order"))
                attr.set("order", static_cast<int>(a));
            std::string field = attrs[a]["name"].get<std::string>();
            if (!def.attributes.emplace(field, AttributeDef{id, attrs[a]["type"].get<std::string>()}).second)
                diagnostics.error(json->at(pointer + "/attributes/" + std::to_string(a)),
                                  "the attribute '" + field + "' is defined twice");
            attributes.push(attr);
        }
        fields.set("attributes", attributes);
        if (checkRecord("JomSnippetDef", fields, *json, pointer))
            behaviorRecords.push(fields);
        behaviors[name] = std::move(def);
    }
}

// Attached behaviours: [{"id": name, "properties": {field: value}}] as snippet records.
Dynamic ContentBuilder::Impl::snippets(const Json& list, const JsonSource& json, const std::string& pointer) {
    Dynamic out = Dynamic::newArray();
    if (!list.is_array()) {
        diagnostics.error(json.at(pointer), "'snippets' is a list of attached behaviours");
        return out;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string at = pointer + "/" + std::to_string(i);
        const Json& entry = list[i];
        if (!entry.is_object() || !entry.contains("id")) {
            diagnostics.error(json.at(at),
                              "an attached behaviour is {\"id\": its name, \"properties\": {...}}");
            continue;
        }
        int id = resolveBehavior(entry["id"], json, at + "/id");
        Dynamic properties = Dynamic::newArray();
        auto def =
            std::find_if(behaviors.begin(), behaviors.end(), [&](auto& b) { return b.second.id == id; });
        const Json givenProperties = field(entry, "properties", Json::object());
        for (auto& [field, value] : givenProperties.items()) {
            std::string where = at + "/properties/" + field;
            if (def == behaviors.end())
                break;
            auto attr = def->second.attributes.find(field);
            if (attr == def->second.attributes.end()) {
                diagnostics.error(json.at(where),
                                  "the behaviour '" + def->first + "' has no attribute '" + field + "'");
                continue;
            }
            if (def->second.isEvent) {
                diagnostics.error(json.at(where), "the event sheet '" + def->first +
                                                      "' takes no values: its attributes are hidden");
                continue;
            }
            const std::string& type = attr->second.type;
            if ((type == "list" || type == "map") && value.is_null()) {
                diagnostics.error(json.at(where),
                                  "the " + type + " attribute '" + field +
                                      "' has no value: a started behaviour empties a list or map that its "
                                      "instance carries without a value, losing the behaviour's own table; "
                                      "leave the attribute out");
                continue;
            }
            bool kindFits = type == "list"   ? value.is_array()
                            : type == "map"  ? value.is_object()
                            : type == "text" ? value.is_string()
                            : type == "number"
                                ? value.is_number() || (value.is_object() && value.contains("float"))
                            : type == "boolean" || type == "bool" ? value.is_boolean()
                                                                  : true;
            if (!kindFits) {
                diagnostics.error(json.at(where), "the attribute '" + field + "' is of type " + type +
                                                      "; the value " + value.dump() + " does not fit");
                continue;
            }
            Dynamic property = Dynamic::newMap();
            property.set("id", attr->second.id);
            property.set("type", type);
            property.set("value", toDynamic(value));
            properties.push(property);
        }
        Dynamic snippet = Dynamic::newMap();
        snippet.set("enabled", field(entry, "enabled", true));
        snippet.set("id", id);
        snippet.set("properties", properties);
        out.push(snippet);
    }
    return out;
}

// The sprite of an actor type: its animations from the art source when there is one, else a marked
// stand-in of the declared sizes; its PNGs at every scale.
Dynamic ContentBuilder::Impl::spriteRecord(int spriteID, const std::string& name, int groupID,
                                           const Json& declared, const JsonSource& json) {
    std::string artPath = source("art/sprites/" + name + ".txt");
    bool hasArt = fs::exists(artPath);
    ArtSheet sheet;
    Hasher key;
    key.add(toolVersion).add(paletteText);
    for (int factor : factors)
        key.add(std::to_string(factor));
    if (hasArt) {
        std::string text = loadText(artPath);
        key.add(text);
        sheet = parseArt(relativeName(artPath), text, palette, diagnostics);
    } else {
        key.add(declared.dump());
        standIns["sprite"].push_back(name);
        char groupChar = static_cast<char>('0' + std::clamp(groupID, 0, 7));
        for (std::size_t i = 0; i < declared.size(); ++i) {
            const Json& a = declared[i];
            ArtAnimation anim;
            anim.name = field(a, "name", "");
            anim.width = a["size"][0].get<int>();
            anim.height = a["size"][1].get<int>();
            int frames = field(a, "frames", 1);
            for (int f = 0; f < frames; ++f)
                anim.frames.push_back(standInFrame(anim.width, anim.height, f, palette.colour(groupChar),
                                                   palette.colour('k'), palette.colour('w')));
            const Json& d = field(a, "durations", Json(100));
            for (int f = 0; f < frames; ++f)
                anim.durations.push_back(d.is_array() && d.at(f).is_number_integer() ? d.at(f).get<int>()
                                         : d.is_number_integer()                     ? d.get<int>()
                                                                                     : 100);
            anim.loop = field(a, "loop", false);
            sheet.animations.push_back(std::move(anim));
        }
    }
    // The art must show what the data declares: the same animations, frame counts and sizes.
    if (hasArt && declared.size() != sheet.animations.size())
        diagnostics.error(json.at("/animations"),
                          "the art of '" + name + "' has " + std::to_string(sheet.animations.size()) +
                              " animations; " + std::to_string(declared.size()) + " are declared");
    std::string job = "sprite " + name;
    bool fresh = store.upToDate(job, key.hex());
    if (!fresh)
        store.setKey(job, key.hex());

    Dynamic animations = Dynamic::newArray();
    for (std::size_t i = 0; i < sheet.animations.size(); ++i) {
        const ArtAnimation& anim = sheet.animations[i];
        const Json* declaredAnim = i < declared.size() ? &declared[i] : nullptr;
        std::string pointer = "/animations/" + std::to_string(i);
        if (hasArt && declaredAnim) {
            int frames = declaredAnim->value("frames", 1);
            if (declaredAnim->value("name", "") != anim.name ||
                frames != static_cast<int>(anim.frames.size()) || (*declaredAnim)["size"][0] != anim.width ||
                (*declaredAnim)["size"][1] != anim.height)
                diagnostics.error(anim.where,
                                  "the animation '" + anim.name + "' (" + std::to_string(anim.frames.size()) +
                                      " frames of " + std::to_string(anim.width) + " x " +
                                      std::to_string(anim.height) + ") differs from the declared '" +
                                      declaredAnim->value("name", "") + "' (" + std::to_string(frames) +
                                      " frames of " + (*declaredAnim)["size"].dump() + ")");
        }
        // The shape: the art's, else the declared kind ("box" inset 1 px, or "circle"), a sensor.
        std::vector<ArtShape> shapes = anim.shapes;
        if (shapes.empty()) {
            Json declaredShape = declaredAnim ? declaredAnim->value("shape", Json("box")) : Json("box");
            std::string kind = declaredShape.is_string() ? declaredShape.get<std::string>() : "";
            int inset = anim.width >= 4 && anim.height >= 4 ? 1 : 0;
            ArtShape shape;
            if (declaredShape.is_object() && declaredShape.contains("box") &&
                declaredShape["box"].size() == 4) {
                const Json& box = declaredShape["box"];
                shape.x = box[0].get<double>(), shape.y = box[1].get<double>();
                shape.w = box[2].get<double>(), shape.h = box[3].get<double>();
            } else if (kind != "box" && kind != "circle") {
                diagnostics.error(json.at(pointer + "/shape"),
                                  "a shape is \"box\", \"circle\" or {\"box\": [x, y, w, h]}");
            } else if (kind == "circle") {
                shape.kind = ArtShape::Kind::Circle;
                shape.r = std::min(anim.width, anim.height) / 2.0 - inset;
                shape.x = anim.width / 2.0 - shape.r;
                shape.y = anim.height / 2.0 - shape.r;
            } else {
                shape.x = shape.y = inset;
                shape.w = anim.width - 2 * inset;
                shape.h = anim.height - 2 * inset;
            }
            shapes.push_back(shape);
        }
        Dynamic shapeRecords = Dynamic::newArray();
        for (std::size_t s = 0; s < shapes.size(); ++s) {
            const ArtShape& shape = shapes[s];
            Dynamic geometry = Dynamic::newMap();
            auto point = [](double x, double y) {
                Dynamic p = Dynamic::newMap();
                p.set("x", x);
                p.set("y", y);
                return p;
            };
            if (shape.kind == ArtShape::Kind::Circle) {
                geometry.set("$type", "JomCircle");
                geometry.set("position", point(shape.x, shape.y));
                geometry.set("radius", shape.r);
            } else {
                geometry.set("$type", "JomPolygon");
                Dynamic points = Dynamic::newArray();
                if (shape.kind == ArtShape::Kind::Box) {
                    points.push(point(shape.x, shape.y));
                    points.push(point(shape.x + shape.w, shape.y));
                    points.push(point(shape.x + shape.w, shape.y + shape.h));
                    points.push(point(shape.x, shape.y + shape.h));
                } else {
                    for (auto [x, y] : shape.points)
                        points.push(point(x, y));
                }
                geometry.set("points", points);
            }
            Dynamic record = Dynamic::newMap();
            record.set("shape", geometry);
            record.set("density", 0.1);
            record.set("friction", 0.0);
            record.set("restitution", 0.0);
            record.set("groupID", groupID);
            record.set("id", static_cast<int>(s));
            record.set("name", "");
            record.set("sensor", shape.sensor);
            shapeRecords.push(record);
        }
        Dynamic durations = Dynamic::newArray();
        for (int d : anim.durations)
            durations.push(d);
        int frames = static_cast<int>(anim.frames.size());
        Dynamic record = Dynamic::newMap();
        record.set("across", frames);
        record.set("down", 1);
        record.set("durations", durations);
        record.set("width", anim.width * frames);
        record.set("height", anim.height);
        record.set("id", static_cast<int>(i));
        record.set("loop", anim.loop);
        record.set("name", anim.name);
        record.set("numFrames", frames);
        record.set("originX", anim.hasOrigin ? anim.originX : anim.width / 2);
        record.set("originY", anim.hasOrigin ? anim.originY : anim.height / 2);
        record.set("sync", false);
        record.set("version", 1);
        record.set("shapes", shapeRecords);
        animations.push(record);

        std::string file = "sprite-" + std::to_string(spriteID) + "-" + std::to_string(i) + ".png";
        preload.push_back("assets/graphics/IMG_BASE/" + file);
        if (!fresh && !anim.frames.empty()) {
            Image strip = Image::across(anim.frames);
            for (std::size_t s = 0; s < factors.size(); ++s)
                store.put(job, "assets/graphics/" + options.scales[s] + "/" + file,
                          encodePng(factors[s] == 1 ? strip : strip.scaled(factors[s])));
        }
    }
    Dynamic sprite = Dynamic::newMap();
    sprite.set("$type", "JomSprite");
    sprite.set("atlasID", 0);
    sprite.set("id", spriteID);
    sprite.set("name", name);
    sprite.set("defaultAnimation", 0);
    sprite.set("readableImages", false);
    if (!sheet.animations.empty()) {
        sprite.set("width", sheet.animations[0].width);
        sprite.set("height", sheet.animations[0].height);
    }
    sprite.set("animations", animations);
    return sprite;
}

void ContentBuilder::Impl::buildActors() {
    auto defaults = loadJson(source("data/resources/actor-defaults.json"));
    std::vector<std::unique_ptr<JsonSource>> sources;
    for (const auto& path : filesIn(source("data/resources/actors"), ".json"))
        if (auto json = loadJson(path))
            sources.push_back(std::move(json));
    // Names and IDs first, so that any record can name any other.
    for (const auto& json : sources) {
        const Json& root = json->root();
        if (!root.is_object() || !root.contains("id") || !root["id"].is_number_integer() ||
            !root.contains("name") || !root["name"].is_string()) {
            diagnostics.error(json->at(""), "an actor type needs an integer 'id' and a text 'name'");
            continue;
        }
        int id = root["id"].get<int>();
        std::string name = root["name"].get<std::string>();
        std::string stem = fs::path(json->file()).stem().string();
        if (stem != name)
            diagnostics.error(json->at("/name"), "the actor type '" + name + "' is kept in " + json->file() +
                                                     "; its file is named after it");
        claimID(id, "actor type '" + name + "'", json->at("/id"));
        claimID(1000 + id, "sprite '" + name + "'", json->at("/id"));
        claimName("actor type", name, id, json->at("/name"));
        claimName("sprite", name, 1000 + id, json->at("/name"));
    }
    for (const auto& json : sources) {
        const Json& root = json->root();
        if (!root.is_object() || !root.contains("id") || !root["id"].is_number_integer())
            continue;
        Json fields = defaults ? defaults->root() : Json::object();
        for (auto& [key, value] : root.items())
            fields[key] = value;
        int id = root["id"].get<int>();
        std::string name = field(root, "name", "");
        int group = field(root, "groupID", 0);
        Json declared = field(root, "animations", Json::array());
        fields.erase("animations");
        Dynamic record = Dynamic::newMap();
        for (auto& [key, value] : fields.items()) {
            if (key == "snippets" || key == "eventSnippetID" || key == "sprite")
                continue;
            record.set(key, toDynamic(value));
        }
        record.set("atlasID", 0);
        record.set("sprite", root.contains("sprite") ? resolve("sprite", root["sprite"], *json, "/sprite")
                                                     : Dynamic(1000 + id));
        record.set("eventSnippetID", root.contains("eventSnippetID")
                                         ? resolveBehavior(root["eventSnippetID"], *json, "/eventSnippetID")
                                         : -1);
        record.set("snippets", snippets(field(root, "snippets", Json::array()), *json, "/snippets"));
        if (declared.empty())
            diagnostics.error(json->at(""), "the actor type '" + name + "' declares no animations");
        for (std::size_t i = 0; i < declared.size(); ++i) {
            const Json& a = declared[i];
            std::string pointer = "/animations/" + std::to_string(i);
            if (!a.is_object() || !a.contains("name") || !a.contains("size") || !a["size"].is_array() ||
                a["size"].size() != 2 || !a["size"][0].is_number_integer() ||
                !a["size"][1].is_number_integer()) {
                diagnostics.error(json->at(pointer),
                                  "an animation needs a 'name' and a 'size' [width, height]");
                declared = Json::array();
                break;
            }
            const Json& d = field(a, "durations", Json(100));
            if (d.is_array() && static_cast<int>(d.size()) != field(a, "frames", 1)) {
                diagnostics.error(json->at(pointer + "/durations"),
                                  "the durations do not match the frame count");
                declared = Json::array();
                break;
            }
        }
        Dynamic withType = record;
        withType.set("$type", "JomActorType");
        record.set("$type", "JomActorType");
        Dynamic check = Dynamic::newMap();
        for (const auto& entry : *record.ifMap())
            if (entry.key != "$type")
                check.set(entry.key, entry.value);
        if (!checkRecord("JomActorType", check, *json, ""))
            continue;
        resourceRecords.push(record);
        atlasMembers.push_back(id);
        Dynamic sprite = spriteRecord(1000 + id, name, group, declared, *json);
        resourceRecords.push(sprite);
        atlasMembers.push_back(1000 + id);
    }
}

void ContentBuilder::Impl::buildBackgrounds() {
    auto json = loadJson(source("data/resources/backgrounds.json"));
    if (!json)
        return;
    const Json& list = field(json->root(), "backgrounds", Json::array());
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string pointer = "/backgrounds/" + std::to_string(i);
        const Json& entry = list[i];
        std::string name = field(entry, "name", "");
        int id = field(entry, "id", -1);
        claimID(id, "background '" + name + "'", json->at(pointer + "/id"));
        claimName("background", name, id, json->at(pointer + "/name"));
        std::string artPath = source("art/backgrounds/" + name + ".txt");
        std::vector<Image> frames;
        std::vector<int> durations;
        Hasher key;
        key.add(toolVersion).add(paletteText).add(entry.dump());
        for (int factor : factors)
            key.add(std::to_string(factor));
        if (fs::exists(artPath)) {
            std::string text = loadText(artPath);
            key.add(text);
            ArtSheet sheet = parseArt(relativeName(artPath), text, palette, diagnostics);
            if (sheet.animations.size() != 1)
                diagnostics.error({relativeName(artPath), 0, 0}, "a background has one animation block");
            else
                frames = sheet.animations[0].frames, durations = sheet.animations[0].durations;
        } else {
            standIns["background"].push_back(name);
            int count = field(entry, "numFrames", 1);
            for (int f = 0; f < count; ++f)
                frames.push_back(standInFrame(field(entry, "width", 80), field(entry, "height", 140), f,
                                              palette.colour('b'), palette.colour('k'), palette.colour('w')));
            const Json& d = field(entry, "durations", Json::array());
            for (const Json& ms : d)
                durations.push_back(ms.is_number_integer() ? ms.get<int>() : 0);
            if (count > 1 && static_cast<int>(durations.size()) != count)
                diagnostics.error(json->at(pointer + "/durations"), "the durations do not match 'numFrames'");
        }
        Dynamic record = toDynamic(entry);
        record.set("atlasID", 0);
        record.set("numFrames", static_cast<int>(frames.size()));
        Dynamic ds = Dynamic::newArray();
        if (frames.size() > 1)
            for (int ms : durations)
                ds.push(ms);
        record.set("durations", ds);
        if (!frames.empty()) {
            record.set("width", frames[0].width);
            record.set("height", frames[0].height);
        }
        if (!checkRecord("JomBackground", record, *json, pointer))
            continue;
        record.set("$type", "JomBackground");
        resourceRecords.push(record);
        atlasMembers.push_back(id);
        std::string job = "background " + name;
        bool fresh = store.upToDate(job, key.hex());
        if (!fresh)
            store.setKey(job, key.hex());
        for (std::size_t f = 0; f < frames.size(); ++f) {
            std::string file = "background-" + std::to_string(id) + "-" + std::to_string(f) + ".png";
            preload.push_back("assets/graphics/IMG_BASE/" + file);
            if (fresh)
                continue;
            for (std::size_t s = 0; s < factors.size(); ++s)
                store.put(job, "assets/graphics/" + options.scales[s] + "/" + file,
                          encodePng(factors[s] == 1 ? frames[f] : frames[f].scaled(factors[s])));
        }
    }
}

void ContentBuilder::Impl::buildFonts() {
    auto json = loadJson(source("data/resources/fonts.json"));
    if (!json)
        return;
    std::string glyphPath = source("fonts/glyphs.txt");
    GlyphSet glyphs;
    std::string glyphText;
    bool standIn = !fs::exists(glyphPath);
    if (standIn) {
        glyphs = builtInGlyphs();
    } else {
        glyphText = loadText(glyphPath);
        glyphs = parseGlyphs(relativeName(glyphPath), glyphText, diagnostics);
    }
    const Json& list = field(json->root(), "fonts", Json::array());
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string pointer = "/fonts/" + std::to_string(i);
        const Json& entry = list[i];
        std::string name = field(entry, "name", "");
        bool isDefault = field(entry, "default", false);
        int id = field(entry, "id", -1);
        std::uint32_t fill = colourOf(field(entry, "fill", "")),
                      outline = colourOf(field(entry, "outline", ""));
        if (fill == 0 || outline == 0)
            diagnostics.error(json->at(pointer), "a font needs a 'fill' and an 'outline' colour #RRGGBBAA");
        if (standIn)
            standIns["font"].push_back(name);
        Hasher key;
        key.add(toolVersion).add(glyphText).add(entry.dump());
        for (int factor : factors)
            key.add(std::to_string(factor));
        std::string job = "font " + name;
        bool fresh = store.upToDate(job, key.hex());
        if (!fresh)
            store.setKey(job, key.hex());
        if (isDefault) {
            // The default font is drawn at the asset scale, so it is written once, at 1x.
            if (!fresh) {
                FontFiles files = renderFont(glyphs, name, "default-font.png", fill, outline, 1);
                store.put(job, "assets/graphics/default-font.png", encodePng(files.image));
                store.put(job, "assets/graphics/default-font.fnt", toBytes(files.description));
            }
            continue;
        }
        claimID(id, "font '" + name + "'", json->at(pointer + "/id"));
        claimName("font", name, id, json->at(pointer + "/name"));
        Dynamic record = Dynamic::newMap();
        record.set("atlasID", 0);
        record.set("id", id);
        record.set("name", name);
        record.set("height", glyphs.lineHeight);
        record.set("rowHeight", glyphs.lineHeight);
        if (!checkRecord("JomFont", record, *json, pointer))
            continue;
        record.set("$type", "JomFont");
        resourceRecords.push(record);
        atlasMembers.push_back(id);
        std::string base = "font-" + std::to_string(id);
        preload.push_back("assets/graphics/IMG_BASE/" + base + ".fnt");
        preload.push_back("assets/graphics/IMG_BASE/" + base + ".png");
        if (fresh)
            continue;
        for (std::size_t s = 0; s < factors.size(); ++s) {
            FontFiles files = renderFont(glyphs, name, base + ".png", fill, outline, factors[s]);
            store.put(job, "assets/graphics/" + options.scales[s] + "/" + base + ".png",
                      encodePng(files.image));
            store.put(job, "assets/graphics/" + options.scales[s] + "/" + base + ".fnt",
                      toBytes(files.description));
        }
    }
}

void ContentBuilder::Impl::buildSounds() {
    auto json = loadJson(source("data/resources/sounds.json"));
    if (!json)
        return;
    struct Task {
        std::string name, job, key, path, recipe;
        int id = 0;
        bool music = false;
        double standInLength = 0;
        std::unique_ptr<JsonSource> source;
        Bytes ogg;
        double seconds = 0;
        std::unique_ptr<SourceError> fault;
    };
    std::vector<Task> tasks;
    const Json& list = field(json->root(), "sounds", Json::array());
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string pointer = "/sounds/" + std::to_string(i);
        const Json& entry = list[i];
        Task task;
        task.name = field(entry, "name", "");
        task.id = field(entry, "id", -1);
        task.music = field(entry, "stream", false);
        task.standInLength = field(entry, "length", 1.0);
        claimID(task.id, "sound '" + task.name + "'", json->at(pointer + "/id"));
        claimName("sound", task.name, task.id, json->at(pointer + "/name"));
        Dynamic record = toDynamic(entry);
        record.ifMap()->remove("length");
        record.set("atlasID", 0);
        if (!entry.contains("type"))
            record.set("type", "ogg");
        if (!entry.contains("volume"))
            record.set("volume", 100);
        if (!checkRecord("JomMusic", record, *json, pointer))
            continue;
        record.set("$type", "JomMusic");
        resourceRecords.push(record);
        atlasMembers.push_back(task.id);
        std::string recipe = source((task.music ? "music/" : "sounds/") + task.name + ".json");
        task.path = std::string(task.music ? "assets/music/" : "assets/sfx/") + "sound-" +
                    std::to_string(task.id) + ".ogg";
        if (!task.music)
            preload.push_back(task.path);
        Hasher key;
        key.add(toolVersion).add(std::to_string(task.id)).add(task.music ? "music" : "effect");
        if (fs::exists(recipe)) {
            task.source = loadJson(recipe);
            if (!task.source)
                continue;
            key.add(task.source->root().dump());
        } else {
            standIns[task.music ? "music" : "sound"].push_back(task.name);
            key.add("stand-in").add(std::to_string(task.standInLength));
        }
        task.job = "sound " + task.name;
        task.key = key.hex();
        tasks.push_back(std::move(task));
    }
    // Synthesis and encoding are the slow part: they run in parallel, each task writing only its own slot.
    std::vector<Task*> pending;
    for (auto& task : tasks)
        if (!store.upToDate(task.job, task.key))
            pending.push_back(&task);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < pending.size();) {
            Task& task = *pending[i];
            try {
                auto seed = static_cast<std::uint32_t>(task.id) * 2654435761u;
                Audio audio = task.source ? (task.music ? renderMusic(*task.source, seed)
                                                        : renderEffect(*task.source, seed))
                                          : (task.music ? standInMusic(task.id, task.standInLength)
                                                        : standInEffect(task.id, task.standInLength));
                task.seconds = audio.seconds();
                task.ogg = encodeOgg(audio, 0x5000 + task.id);
            } catch (const SourceError& fault) {
                task.fault = std::make_unique<SourceError>(fault);
            }
        }
    };
    int threads = options.jobs > 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    for (int t = 1; t < std::min<int>(threads, static_cast<int>(pending.size())); ++t)
        pool.emplace_back(work);
    work();
    for (auto& thread : pool)
        thread.join();
    for (Task* task : pending) {
        if (task->fault) {
            diagnostics.error(*task->fault);
            continue;
        }
        store.setKey(task->job, task->key);
        store.put(task->job, task->path, std::move(task->ogg));
        store.setInfo(task->job, std::to_string(task->seconds));
    }
    for (const auto& task : tasks) {
        std::ostringstream line;
        line.precision(3);
        line << std::fixed << task.name << " (" << task.id
             << "): " << std::stod(store.info(task.job).empty() ? "0" : store.info(task.job)) << " s";
        soundLengths.push_back(line.str());
    }
}

void ContentBuilder::Impl::writeData(const std::string& name, const Dynamic& root) {
    auto writer = jomwrite::JomWriter::create(com::vantrel::io::jom::Typedefs::get());
    try {
        writer->setRoot(root);
        store.put("data", "assets/data/" + name, writer->finish());
    } catch (const runtime::TextError& error) {
        diagnostics.error({"assets/data/" + name, 0, 0}, error.text());
    }
}

void ContentBuilder::Impl::buildGame() {
    auto json = loadJson(source("data/game.json"));
    if (!json)
        return;
    const Json& root = json->root();
    Dynamic fields = Dynamic::newMap();
    fields.set("groups", toDynamic(field(root, "groups", Json::array())));
    fields.set("cgroups", toDynamic(field(root, "cgroups", Json::array())));
    Dynamic attributes = Dynamic::newArray();
    const Json gameAttributes = field(root, "gameAttributes", Json::object());
    for (auto& [key, value] : gameAttributes.items()) {
        Dynamic element = Dynamic::newMap();
        element.set("key", key);
        element.set("value", toDynamic(value));
        attributes.push(element);
    }
    fields.set("gameAttributes", attributes);
    // One atlas for every scene holds every resource, so each loads as soon as it is made.
    Dynamic members = Dynamic::newArray();
    std::sort(atlasMembers.begin(), atlasMembers.end());
    for (int id : atlasMembers)
        members.push(id);
    Dynamic atlas = Dynamic::newMap();
    atlas.set("id", 0);
    atlas.set("name", "Default");
    atlas.set("members", members);
    atlas.set("allScenes", true);
    Dynamic atlases = Dynamic::newArray();
    atlases.push(atlas);
    fields.set("atlases", atlases);
    for (auto& [key, value] : root.items())
        if (key != "groups" && key != "cgroups" && key != "gameAttributes")
            diagnostics.error(json->at("/" + key), "unknown field '" + key + "' of the game file");
    std::set<int> groups;
    for (std::size_t i = 0; i < field(root, "groups", Json::array()).size(); ++i)
        groups.insert(field(root["groups"][i], "id", -100));
    for (std::size_t i = 0; i < field(root, "cgroups", Json::array()).size(); ++i)
        for (const char* side : {"group1", "group2"})
            if (!groups.count(field(root["cgroups"][i], side, -100)))
                diagnostics.error(json->at("/cgroups/" + std::to_string(i) + "/" + side),
                                  "no collision group with this ID");
    if (!checkRecord("JomGame", fields, *json, ""))
        return;
    fields.set("$type", "JomGame");
    writeData("game.jom", fields);
}

void ContentBuilder::Impl::buildScenes() {
    Dynamic headers = Dynamic::newArray();
    for (const auto& path : filesIn(source("data/scenes"), ".json")) {
        auto json = loadJson(path);
        if (!json)
            continue;
        const Json& root = json->root();
        int id = field(root, "id", -1);
        if (fs::path(path).stem().string() != "scene-" + std::to_string(id))
            diagnostics.error(json->at("/id"), "scene " + std::to_string(id) + " is kept in scene-" +
                                                   std::to_string(id) + ".json");
        Dynamic fields = Dynamic::newMap();
        for (auto& [key, value] : root.items())
            if (key != "layers" && key != "actorInstances" && key != "snippets" && key != "eventSnippetID")
                fields.set(key, toDynamic(value));
        fields.set("eventSnippetID", root.contains("eventSnippetID")
                                         ? resolveBehavior(root["eventSnippetID"], *json, "/eventSnippetID")
                                         : -1);
        fields.set("snippets", snippets(field(root, "snippets", Json::array()), *json, "/snippets"));
        std::map<std::string, int> layerIDs;
        std::set<int> layerSet;
        Dynamic layers = Dynamic::newArray();
        const Json& layerList = field(root, "layers", Json::array());
        for (std::size_t i = 0; i < layerList.size(); ++i) {
            std::string pointer = "/layers/" + std::to_string(i);
            const Json& layer = layerList[i];
            Dynamic record = Dynamic::newMap();
            for (auto& [key, value] : layer.items())
                if (key != "$type" && key != "resourceID")
                    record.set(key, toDynamic(value));
            std::string type = field(layer, "$type", "");
            if (layer.contains("resourceID"))
                record.set("resourceID",
                           resolve("background", layer["resourceID"], *json, pointer + "/resourceID"));
            if (type != "JomInteractiveLayer" && type != "JomImageBackground" &&
                type != "JomColorBackground" && type != "JomGradientBackground") {
                diagnostics.error(json->at(pointer),
                                  "a layer's \"$type\" is JomInteractiveLayer, JomImageBackground, "
                                  "JomColorBackground or JomGradientBackground");
                continue;
            }
            if (layer.contains("id")) {
                if (!layerSet.insert(field(layer, "id", 0)).second)
                    diagnostics.error(json->at(pointer + "/id"), "the layer ID is used twice");
                if (!layerIDs.emplace(field(layer, "name", ""), field(layer, "id", 0)).second)
                    diagnostics.error(json->at(pointer + "/name"), "the layer name is used twice");
            }
            if (!checkRecord(type, record, *json, pointer))
                continue;
            record.set("$type", type);
            layers.push(record);
        }
        fields.set("layers", layers);
        Dynamic instances = Dynamic::newArray();
        const Json& instanceList = field(root, "actorInstances", Json::array());
        for (std::size_t i = 0; i < instanceList.size(); ++i) {
            std::string pointer = "/actorInstances/" + std::to_string(i);
            const Json& instance = instanceList[i];
            Dynamic record = Dynamic::newMap();
            for (auto& [key, value] : instance.items())
                if (key != "id" && key != "z" && key != "snippets")
                    record.set(key, toDynamic(value));
            record.set("id", resolve("actor type", field(instance, "id", Json()), *json, pointer + "/id"));
            const Json& z = field(instance, "z", Json());
            if (z.is_string()) {
                auto found = layerIDs.find(z.get<std::string>());
                if (found == layerIDs.end())
                    diagnostics.error(json->at(pointer + "/z"),
                                      "no layer named '" + z.get<std::string>() + "'");
                record.set("z", found == layerIDs.end() ? -1 : found->second);
            } else if (z.is_number_integer() && layerSet.count(z.get<int>())) {
                record.set("z", z.get<int>());
            } else {
                diagnostics.error(json->at(pointer + "/z"), "'z' names a layer of the scene");
            }
            if (instance.contains("snippets")) {
                record.set("snippets", snippets(instance["snippets"], *json, pointer + "/snippets"));
                record.set("customized", true);
            }
            if (checkRecord("JomActorInstance", record, *json, pointer))
                instances.push(record);
        }
        fields.set("actorInstances", instances);
        // No layer of ours has tiles, so the raw tile file has no blocks.
        fields.set("depth", 0);
        if (!checkRecord("JomScene", fields, *json, ""))
            continue;
        fields.set("$type", "JomScene");
        writeData("scene-" + std::to_string(id) + ".jom", fields);
        store.put("data", "assets/data/scene-" + std::to_string(id) + ".scn", jomwrite::ScnWriter::write({}));
        Dynamic header = Dynamic::newMap();
        header.set("id", id);
        header.set("name", field(root, "name", ""));
        header.set("description", field(root, "description", ""));
        header.set("format", field(root, "format", ""));
        headers.push(header);
    }
    Dynamic list = Dynamic::newMap();
    list.set("$listOf", "JomSceneHeader");
    list.set("items", headers);
    writeData("scenes.jom", list);
}

void ContentBuilder::Impl::writeManifest() {
    nlohmann::ordered_json manifest;
    manifest["name"] = "default";
    manifest["assets"] = nlohmann::ordered_json::array();
    for (const auto& path : store.produced()) {
        if (path.rfind("assets/", 0) != 0)
            continue;
        std::string extension = fs::path(path).extension().string();
        std::string type = extension == ".png"                   ? "IMAGE"
                           : extension == ".fnt"                 ? "TEXT"
                           : path.rfind("assets/music/", 0) == 0 ? "MUSIC"
                           : extension == ".ogg"                 ? "SOUND"
                                                                 : "BINARY";
        manifest["assets"].push_back({{"id", path},
                                      {"path", path},
                                      {"type", type},
                                      {"size", static_cast<std::int64_t>(store.sizeOf(path))}});
    }
    store.put("data", "manifest/default.json", toBytes(manifest.dump(1) + "\n"));
    std::sort(preload.begin(), preload.end());
    std::string text;
    for (const auto& line : preload)
        text += line + "\n";
    store.put("data", "config/preloadPaths.txt", toBytes(text));
}

void ContentBuilder::Impl::writeDepfile() {
    if (options.depfile.empty() || options.stamp.empty())
        return;
    std::sort(dependencies.begin(), dependencies.end());
    dependencies.erase(std::unique(dependencies.begin(), dependencies.end()), dependencies.end());
    std::string text = escapeDep(options.stamp) + ":";
    for (const auto& dependency : dependencies)
        text += " \\\n  " + escapeDep(dependency);
    text += "\n";
    Bytes old, bytes = toBytes(text);
    if (!OutputStore::readFile(options.depfile, old) || old != bytes)
        OutputStore::writeFileAtomic(options.depfile, bytes);
}

ContentBuilder::ContentBuilder(BuildOptions options) : m_impl(std::make_unique<Impl>(std::move(options))) {}
ContentBuilder::~ContentBuilder() = default;

int ContentBuilder::run() {
    Impl& b = *m_impl;
    b.store.loadCache();
    // A source added to one of these folders replaces a stand-in, so the folders count as inputs too.
    for (const char* folder : {"art/sprites", "art/backgrounds", "fonts", "sounds", "music"})
        if (fs::is_directory(b.source(folder)))
            b.dependencies.push_back(fs::absolute(b.source(folder)).string());
    b.readScales();
    b.loadPalette();
    b.loadBehaviors();
    if (!b.diagnostics.failed()) {
        // Each step files its own faults; a value of a kind no check foresaw stops only its step.
        auto step = [&](const char* what, auto&& body) {
            try {
                body();
            } catch (const Json::exception& error) {
                b.diagnostics.error({b.options.sources, 0, 0},
                                    std::string("while reading the ") + what + ": " + error.what());
            }
        };
        step("actor types", [&] { b.buildActors(); });
        step("backgrounds", [&] { b.buildBackgrounds(); });
        step("fonts", [&] { b.buildFonts(); });
        step("sounds", [&] { b.buildSounds(); });
        step("game file", [&] { b.buildGame(); });
        step("scenes", [&] { b.buildScenes(); });
        b.writeData("resources.jom", b.resourceRecords);
        Dynamic behaviors = Dynamic::newMap();
        behaviors.set("$listOf", "JomSnippetDef");
        behaviors.set("items", b.behaviorRecords);
        b.writeData("behaviors.jom", behaviors);
    }
    m_summary.standIns = b.standIns;
    m_summary.soundLengths = b.soundLengths;
    if (b.options.strict) {
        for (const auto& [kind, list] : b.standIns)
            for (const auto& name : list)
                b.diagnostics.error({"--strict", 0, 0}, "the " + kind + " '" + name + "' is a stand-in");
    }
    if (b.diagnostics.failed()) {
        m_summary.errors = b.diagnostics.lines();
        return 1;
    }
    b.writeManifest();
    try {
        m_summary.written = b.store.commit();
        b.writeDepfile();
        if (!b.options.stamp.empty()) {
            std::ofstream(b.options.stamp, std::ios::trunc) << "content\n";
        }
    } catch (const std::exception& error) {
        m_summary.errors.push_back(std::string("error: ") + error.what());
        return 1;
    }
    m_summary.produced = b.store.produced();
    return 0;
}

} // namespace content
