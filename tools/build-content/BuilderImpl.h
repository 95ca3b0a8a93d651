#pragma once

// Internal to build-content: the builder's state and the helpers its steps share. The steps are kept in
// ContentBuilder.cpp (the run, scales, data files, manifest), DataSteps.cpp (behaviours, actor types, the
// game file and the scenes) and MediaSteps.cpp (sprites, backgrounds, fonts and sounds).

#include "build-content/ContentBuilder.h"
#include "com/vantrel/io/jom/Typedefs.h"
#include "jom/core/ComposedType.h"
#include "jomwrite/JomWriter.h"
#include "runtime/Error.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace content {

namespace fs = std::filesystem;
using runtime::Dynamic;

// Bumped when the tool's output for the same sources changes, so that cached jobs run again.
inline constexpr const char* toolVersion = "build-content 2";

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

inline std::string field(const Json& object, const char* key, const char* fallback) {
    return field(object, key, std::string(fallback));
}

std::string readText(const std::string& path);
Bytes toBytes(const std::string& text);
// A JSON value as a dynamic value: an integer stays an integer, a number with a point is a float,
// {"float": 3} forces a float.
Dynamic toDynamic(const Json& json);
// "#RRGGBBAA" as 0xRRGGBBAA; 0 when the text is not a colour.
std::uint32_t colourOf(const std::string& text);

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
    // The sources stamps are taken from, each read once: its text and its frames.
    std::map<std::string, std::pair<std::string, ArtSheet>> stampSources;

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
    StampLookup stampLookup(Hasher& key);
    Dynamic spriteRecord(int spriteID, const std::string& name, int groupID, const Json& declared,
                         const JsonSource& json);
    void buildBackgrounds();
    void buildFonts();
    void buildSounds();
    void writeData(const std::string& name, const Dynamic& root);
    void buildGame();
    void buildScenes();
    void writeManifest();
    void checkOrphans();
    void writeDepfile();
};

} // namespace content
