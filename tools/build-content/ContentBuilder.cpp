/*
 * Runs a content build from start to end and holds the helpers that read sources and write the
 * data files, the manifest and the dependency list. run() reads the scales, the palette and the
 * behaviours, then lets each step add its records, names, products and faults to the shared Impl.
 * Faults are gathered rather than thrown, so one run can report many of them, and nothing is
 * committed once one has been filed. The order of the calls matters, because later steps and the
 * manifest use what earlier ones left in Impl.
 */
#include "build-content/BuilderImpl.h"
#include "jomwrite/ScnWriter.h"

#include <algorithm>
#include <charconv>

namespace content {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// text, not an error.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bytes toBytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Arrays and objects are converted recursively, member by member.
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
        // Only an object whose single member is a numeric "float" is taken as a number. With a
        // second member, or a text as the value, it stays a map.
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

// Takes exactly '#' and eight hex digits, which fill 32 bits without overflow: "#393457FF" gives
// 0x393457FF. The result 0 is ambiguous, since "#00000000" gives it too.
std::uint32_t colourOf(const std::string& text) {
    std::uint32_t colour = 0;
    if (text.size() != 9 || text[0] != '#')
        return 0;
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data() + 1, end, colour, 16);
    // Parsing stops at the first character that is no hex digit, so reaching the end proves that
    // all eight were read.
    return result.ec == std::errc{} && result.ptr == end ? colour : 0;
}

namespace {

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
    int factor = 0;
    // The first character that is not a digit must be the final 'x'. So "4x" gives 4, while "x",
    // "4" and "1.5x" give 0, the value for no scale.
    if (scale.size() < 2 || scale.back() != 'x' || scale.find_first_not_of("0123456789") != scale.size() - 1)
        return 0;
    // Too large for an int: no scale either.
    auto result = std::from_chars(scale.data(), scale.data() + scale.size() - 1, factor);
    return result.ec == std::errc{} ? factor : 0;
}

} // namespace

// A list in the configuration replaces the scales given in the options. If the file cannot be
// parsed, those stay, but loadJson() has already filed the error.
void ContentBuilder::Impl::readScales() {
    if (!options.config.empty()) {
        auto json = loadJson(options.config);
        if (json) {
            const Json& root = json->root();
            if (root.contains("config-desktop") && root["config-desktop"].contains("scales") &&
                root["config-desktop"]["scales"].is_array()) {
                options.scales.clear();
                // An entry that is not a text is kept as its JSON form, so that the message below
                // can quote it: a bare 4 becomes "4", which is refused for lacking the 'x'.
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
        // A refused scale still adds a factor of 1, so factors keeps one entry per scale and no
        // entry is below 1. The error filed above makes the run fail anyway.
        factors.push_back(std::max(factor, 1));
    }
}

void ContentBuilder::Impl::loadPalette() {
    std::string path = source("art/palette.txt");
    // The text is kept beside the parsed palette, and loadText() also records the file as a
    // dependency.
    paletteText = loadText(path);
    palette = Palette::parse(relativeName(path), paletteText, diagnostics);
}

// A fault found by the writer is filed under the output's name without a line, because the root
// was put together from many sources.
void ContentBuilder::Impl::writeData(const std::string& name, const Dynamic& root) {
    auto writer = jomwrite::JomWriter::create(com::vantrel::io::jom::Typedefs::get());
    try {
        writer->setRoot(root);
        store.put("data", "assets/data/" + name, writer->finish());
    } catch (const runtime::TextError& error) {
        diagnostics.error({"assets/data/" + name, 0, 0}, error.text());
    }
}

// A source that no record names would be left out without a word; that is a misspelt name.
void ContentBuilder::Impl::checkOrphans() {
    // Needs the names claimed by the build steps, so it must run after them; earlier, each source
    // would look like an orphan.
    struct Folder {
        const char* path;
        const char* extension;
        const char* kind;
    };
    // Sounds and music are looked up under the same kind, so a name claimed as a sound covers a
    // source in either folder.
    for (Folder folder :
         {Folder{"art/sprites", ".txt", "sprite"}, Folder{"art/backgrounds", ".txt", "background"},
          Folder{"sounds", ".json", "sound"}, Folder{"music", ".json", "sound"}}) {
        if (!fs::is_directory(source(folder.path)))
            continue;
        // A source added later changes its folder: the next build must see it.
        dependencies.push_back(fs::absolute(source(folder.path)).string());
        for (const auto& entry : fs::directory_iterator(source(folder.path))) {
            std::string name = entry.path().stem().string();
            if (entry.path().extension() == folder.extension && !names[folder.kind].count(name))
                diagnostics.error({relativeName(entry.path().string()), 0, 0},
                                  std::string("no ") + folder.kind + " is named '" + name + "'");
        }
    }
}

// Lists what the store holds at this moment, so every asset must have been put before. The two
// files written here lie outside "assets/" and are not listed.
void ContentBuilder::Impl::writeManifest() {
    nlohmann::ordered_json manifest;
    manifest["name"] = "default";
    manifest["assets"] = nlohmann::ordered_json::array();
    for (const auto& path : store.produced()) {
        if (path.rfind("assets/", 0) != 0)
            continue;
        std::string extension = fs::path(path).extension().string();
        // The order of the tests decides: the music folder is asked before the .ogg extension, so
        // "assets/music/theme.ogg" becomes MUSIC and not SOUND. Whatever matches no test is
        // BINARY.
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
    // Sorted, so that the file does not depend on the order in which the lines were added.
    std::sort(preload.begin(), preload.end());
    std::string text;
    for (const auto& line : preload)
        text += line + "\n";
    store.put("data", "config/preloadPaths.txt", toBytes(text));
}

void ContentBuilder::Impl::writeDepfile() {
    // The stamp is the target of the rule, so without it there is nothing to write.
    if (options.depfile.empty() || options.stamp.empty())
        return;
    // unique() removes only neighbouring duplicates, hence the sort. Duplicates are normal: run()
    // and checkOrphans() both record the sprite folder, for example.
    std::sort(dependencies.begin(), dependencies.end());
    dependencies.erase(std::unique(dependencies.begin(), dependencies.end()), dependencies.end());
    std::string text = escapeDep(options.stamp) + ":";
    for (const auto& dependency : dependencies)
        text += " \\\n  " + escapeDep(dependency);
    text += "\n";
    Bytes old, bytes = toBytes(text);
    // An unchanged list is not written again, which leaves the file's time as it was.
    if (!OutputStore::readFile(options.depfile, old) || old != bytes)
        OutputStore::writeFileAtomic(options.depfile, bytes);
}

ContentBuilder::ContentBuilder(BuildOptions options) : m_impl(std::make_unique<Impl>(std::move(options))) {}
// Defined here, where Impl is a complete type, because the unique_ptr needs that to delete it.
ContentBuilder::~ContentBuilder() = default;

// Returns 0 when all was written and 1 on any fault, with the messages in m_summary.errors.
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
    // An error up to here skips all the steps, but control still passes the strict check and
    // returns 1 further down.
    if (!b.diagnostics.failed()) {
        // Each step files its own faults; a value of a kind no check foresaw stops only its step.
        auto step = [&](const char* what, auto&& body) {
            try {
                body();
            } catch (const SourceError& fault) {
                b.diagnostics.error(fault);
            } catch (const Json::exception& error) {
                b.diagnostics.error({b.options.sources, 0, 0},
                                    std::string("while reading the ") + what + ": " + error.what());
            }
        };
        // resolve() finds only names that have already been claimed, so a step that claims a name
        // has to come before one that refers to it.
        step("actor types", [&] { b.buildActors(); });
        step("backgrounds", [&] { b.buildBackgrounds(); });
        step("fonts", [&] { b.buildFonts(); });
        step("sounds", [&] { b.buildSounds(); });
        step("game file", [&] { b.buildGame(); });
        step("scenes", [&] { b.buildScenes(); });
        // From here on all steps have run, so the names and the resource records are as full as
        // they will get.
        b.checkOrphans();
        b.writeData("resources.jom", b.resourceRecords);
        Dynamic behaviors = Dynamic::newMap();
        // The behaviours are written as a map that names the type of its items, whereas the
        // resources go out as a plain array.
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
    // Comes after the last asset has been put and before commit(), so that the manifest is
    // committed with the files it lists.
    b.writeManifest();
    try {
        // The stamp is written last: if the commit or the depfile throws, it keeps its old time
        // and a build tool that compares times will run the job again.
        m_summary.written = b.store.commit();
        b.writeDepfile();
        if (!b.options.stamp.empty()) {
            // Written even when no output changed, as its new time is what marks the build as
            // done.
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
