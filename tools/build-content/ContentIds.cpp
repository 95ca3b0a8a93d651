/*
 * Collects the IDs that the actor, game, scene, font and sound sources give and prints them as C++
 * constants in one header. contentIdsHeader fills a section per kind of source, has checkNames
 * sort and check them, and returns the text; writeContentIds then writes that text or compares it
 * with the file on disk. A fault in a source travels as a SourceError up to writeContentIds, so
 * the first one ends the work. Files and constants are sorted, so equal sources give equal text,
 * which the comparison relies on.
 */
#include "build-content/ContentIds.h"

#include "build-content/BuilderImpl.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <sstream>

namespace content {

namespace {

struct Constant {
    int id;
    std::string name;
};

struct Section {
    const char* title;
    std::vector<Constant> constants;
};

// Faults name the file from "content/", while the disk path starts at the sources folder, wherever
// that lies.
JsonSource load(const std::string& sources, const std::string& relative) {
    const std::string path = sources + "/" + relative;
    if (!fs::is_regular_file(path))
        throw SourceError({"content/" + relative}, "missing");
    return JsonSource("content/" + relative, readText(path));
}

// A missing folder gives an empty list, not a fault. The sort is needed because a directory is
// walked in no fixed order.
std::vector<std::string> jsonFiles(const std::string& folder) {
    std::vector<std::string> out;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The entry at the pointer as a constant named after its name; an entry without an ID names none (the
// default font).
void addEntry(Section& section, const JsonSource& json, const std::string& pointer, const char* suffix) {
    // The empty pointer stands for the whole document, which is how an actor file, holding a
    // single entry, is passed.
    const Json& entry = json.root().at(Json::json_pointer(pointer));
    if (!entry.is_object() || !entry.contains("id"))
        return;
    if (!entry["id"].is_number_integer())
        throw json.fault(pointer + "/id", "an ID is a whole number");
    // Empty for a missing name, for one of symbols alone and for one that starts with a digit;
    // none of these can be a constant.
    const std::string name = constantName(field(entry, "name", ""));
    if (name.empty())
        throw json.fault(pointer + "/name", "the ID needs a name that starts with a letter");
    section.constants.push_back({entry["id"].get<int>(), name + suffix});
}

void addList(Section& section, const JsonSource& json, const char* key, const char* suffix) {
    const Json& list = field(json.root(), key, Json::array());
    for (std::size_t i = 0; i < list.size(); ++i)
        addEntry(section, json, "/" + std::string(key) + "/" + std::to_string(i), suffix);
}

// Two entries may share a name only when they share the ID too (a layer of two scenes).
void checkNames(std::vector<Section>& sections) {
    // Shared by all sections, because their constants land in one namespace. The suffixes keep a
    // font and a sound of the same name apart.
    std::map<std::string, int> seen;
    for (Section& section : sections) {
        std::sort(section.constants.begin(), section.constants.end(),
                  [](const auto& a, const auto& b) { return a.id != b.id ? a.id < b.id : a.name < b.name; });
        // The sort has put equal pairs side by side, as std::unique needs. Pairs are merged within
        // a section only: the same name in two sections is a fault even with equal IDs.
        auto repeated = [](const Constant& a, const Constant& b) { return a.id == b.id && a.name == b.name; };
        section.constants.erase(std::unique(section.constants.begin(), section.constants.end(), repeated),
                                section.constants.end());
        for (const Constant& constant : section.constants) {
            auto [it, fresh] = seen.emplace(constant.name, constant.id);
            if (!fresh)
                throw SourceError({"content/data"}, "the ID names " + constant.name +
                                                        " twice: " + std::to_string(it->second) + " and " +
                                                        std::to_string(constant.id));
        }
    }
}

} // namespace

// Turns a content name into upper-case words joined by underscores: "Player 2ndShot" gives
// PLAYER_2ND_SHOT. The space makes the first underscore, the capital S after a small letter the
// second.
std::string constantName(const std::string& name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = name[i];
        if (!std::isalnum(c)) {
            // Leading symbols add nothing, and a run of symbols adds a single underscore.
            if (!out.empty() && out.back() != '_')
                out += '_';
            continue;
        }
        // A word starts at a capital after a small letter or a digit, and at the last capital of a run
        // that a small letter follows ("HUDLayer" → HUD_LAYER).
        const bool afterLower = i > 0 && (std::islower(name[i - 1]) || std::isdigit(name[i - 1]));
        const bool endsRun = i > 0 && std::isupper(name[i - 1]) && i + 1 < name.size() &&
                             std::islower(static_cast<unsigned char>(name[i + 1]));
        if (std::isupper(c) && (afterLower || endsRun) && !out.empty() && out.back() != '_')
            out += '_';
        out += static_cast<char>(std::toupper(c));
    }
    while (!out.empty() && out.back() == '_')
        out.pop_back();
    if (!out.empty() && std::isdigit(static_cast<unsigned char>(out.front())))
        return ""; // no identifier
    return out;
}

std::string contentIdsHeader(const std::string& sources) {
    std::vector<Section> sections{{"Actor types (content/data/resources/actors)", {}},
                                  {"Collision groups (content/data/game.json)", {}},
                                  {"Scene layers (content/data/scenes)", {}},
                                  {"Fonts (content/data/resources/fonts.json)", {}},
                                  {"Sounds and music (content/data/resources/sounds.json)", {}}};
    for (const std::string& file : jsonFiles(sources + "/data/resources/actors"))
        addEntry(sections[0], load(sources, "data/resources/actors/" + file), "", "");
    addList(sections[1], load(sources, "data/game.json"), "groups", "_GROUP");
    for (const std::string& file : jsonFiles(sources + "/data/scenes"))
        addList(sections[2], load(sources, "data/scenes/" + file), "layers", "_LAYER");
    addList(sections[3], load(sources, "data/resources/fonts.json"), "fonts", "_FONT");
    addList(sections[4], load(sources, "data/resources/sounds.json"), "sounds", "_SOUND");
    // Must come before the printing: it also sorts each section by ID and drops the repeats.
    checkNames(sections);

    std::ostringstream out;
    out << contentIdsMark << "\n#pragma once\n\n"
        << "// The game's content IDs, as the content's data gives them. The behaviours name an ID by its\n"
        << "// constant, so that a renumbered resource is renumbered everywhere at once.\n"
        << "namespace scripts {\n";
    for (const Section& section : sections) {
        out << "\n// " << section.title << "\n";
        for (const Constant& constant : section.constants)
            out << "inline constexpr int " << constant.name << " = " << constant.id << ";\n";
    }
    out << "\n} // namespace scripts\n";
    return out.str();
}

// Returns 0 when the file was written or already matches, and 1 on a source fault or, with check
// set, on a difference. With check set the file is never touched.
int writeContentIds(const std::string& sources, const std::string& path, bool check) {
    std::string text;
    try {
        text = contentIdsHeader(sources);
    } catch (const SourceError& fault) {
        std::cerr << formatPos(fault.where()) << ": " << fault.what() << "\n";
        return 1;
    }
    const std::string now = fs::is_regular_file(path) ? readText(path) : "";
    if (!check) {
        // An unchanged file keeps its time stamp, so the code that includes it is not rebuilt for
        // nothing.
        if (now != text)
            std::ofstream(path, std::ios::binary) << text;
        return 0;
    }
    if (now == text)
        return 0;
    std::istringstream wanted(text), found(now);
    std::string want, have;
    int line = 1;
    while (std::getline(wanted, want) && std::getline(found, have) && want == have)
        ++line;
    std::cerr << path << ":" << line << ": differs from what the content gives now (\"" << want
              << "\"): build the content-ids target\n";
    return 1;
}

} // namespace content
