/*
 * Turns record trees into files and then into loadable assets: nested maps and arrays are
 * serialised to bytes, written to disk, and listed in a manifest built from the paths written. All
 * files have to be written before the manifest is made, since it names just the paths collected by
 * then. Loaded state is cleared after registration and again before teardown, so one game's data
 * doesn't reach the next. The statics and the asset registry are shared, so games must follow one
 * another, not overlap.
 */
#pragma once

// The benchmarks' game: the four data files in a temporary folder, registered as the "default" asset
// library, with a generated resource file.

#include "com/vantrel/Data.h"
#include "com/vantrel/io/jom/Typedefs.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/actor/Animation.h"
#include "jomwrite/JomWriter.h"
#include "platform/utils/AssetLibrary.h"
#include "platform/utils/AssetManifest.h"
#include "platform/utils/Assets.h"
#include "runtime/Dynamic.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace databench {

using runtime::Dynamic;

// Sets the entries in list order; an empty list gives an empty map, as the constructor uses for
// the game record.
inline Dynamic map(std::initializer_list<std::pair<const char*, Dynamic>> entries) {
    auto result = Dynamic::newMap();
    for (const auto& [key, value] : entries)
        result.set(key, value);
    return result;
}

// Each call has its own writer, so nothing carries over between files. The root may be a plain
// array, as for the resources, or a map with a $type or $listOf key.
inline std::vector<std::uint8_t> fileWithRoot(const Dynamic& root) {
    auto writer = jomwrite::JomWriter::create(com::vantrel::io::jom::Typedefs::get());
    writer->setRoot(root);
    return writer->finish();
}

// `types` actor types and as many sprites, each sprite with 4 animations of 2 shapes.
inline Dynamic generatedResources(int types) {
    auto records = Dynamic::newArray();
    // Types take even ids and sprites odd ones, so they can't collide: i = 3 gives type 6, whose
    // sprite 7 is pushed right after it.
    for (int i = 0; i < types; ++i) {
        auto snippets = Dynamic::newArray();
        for (int s = 0; s < 2; ++s)
            snippets.push(map({{"id", s},
                               {"enabled", true},
                               {"properties", Dynamic::newArray({map({{"id", 1}, {"type", "number"}, {"value", i}}),
                                                                 map({{"id", 2}, {"type", "text"}, {"value", "x"}})})}}));
        auto type = map({{"id", 2 * i}, {"name", "Type " + std::to_string(i)}, {"sprite", 2 * i + 1},
                         {"bodyType", 2}, {"eventSnippetID", 9}, {"snippets", snippets}});
        type.set("$type", "JomActorType");
        records.push(type);

        auto animations = Dynamic::newArray();
        for (int a = 0; a < 4; ++a) {
            auto square = Dynamic::newArray();
            // Only the first corner spells out std::pair: the list's element type is deduced from
            // it, and the braced corners convert to that.
            for (auto [x, y] : {std::pair{0, 0}, {8, 0}, {8, 8}, {0, 8}})
                square.push(map({{"x", x}, {"y", y}}));
            auto polygon = map({{"points", square}});
            // A shape field holds either a polygon or a circle, so each shape names its own type.
            polygon.set("$type", "JomPolygon");
            auto circle = map({{"radius", 4}});
            circle.set("$type", "JomCircle");
            animations.push(map({{"id", a}, {"name", "anim"}, {"width", 32}, {"height", 16}, {"across", 2}, {"down", 1},
                                 {"numFrames", 2}, {"loop", true}, {"durations", Dynamic::newArray({100, 100})},
                                 {"shapes", Dynamic::newArray({map({{"id", 0}, {"shape", polygon}}),
                                                               map({{"id", 1}, {"shape", circle}})})}}));
        }
        auto sprite = map({{"id", 2 * i + 1}, {"name", "Type " + std::to_string(i)}, {"animations", animations}});
        sprite.set("$type", "JomSprite");
        records.push(sprite);
    }
    return records;
}

// A folder of game files, removed at the end; the registry and model statics are reset around it.
class BenchGame {
public:
    explicit BenchGame(const Dynamic& resources) {
        // The process id keeps parallel runs apart, but two games in one process would share the
        // folder.
        m_dir = std::filesystem::temp_directory_path() / ("vantrel-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir / "assets/data");
        auto game = map({});
        game.set("$type", "JomGame");
        auto sceneList = map({{"$listOf", "JomSceneHeader"}, {"items", Dynamic::newArray()}});
        auto behaviorList = map({{"$listOf", "JomSnippetDef"}, {"items", Dynamic::newArray()}});
        write("assets/data/game.jom", fileWithRoot(game));
        write("assets/data/scenes.jom", fileWithRoot(sceneList));
        write("assets/data/resources.jom", fileWithRoot(resources));
        write("assets/data/behaviors.jom", fileWithRoot(behaviorList));
        std::string json = R"({"name":"default","assets":[)";
        // Each path serves as both id and path and goes in unescaped, so it must hold no quotes or
        // backslashes. The comma comes before each entry but the first.
        for (std::size_t i = 0; i < m_paths.size(); ++i)
            json += (i ? "," : "") + std::string(R"({"id":")") + m_paths[i] + R"(","path":")" + m_paths[i] +
                    R"(","type":"BINARY","size":0})";
        json += "]}";
        platform::utils::Assets::reset();
        platform::utils::Assets::registerLibrary(
            "default", std::make_shared<platform::utils::AssetLibrary>(
                           *platform::utils::AssetManifest::parse(json, "bench"), m_dir.string()));
        // Last, so that the next use of the statics starts from the files just registered.
        reset();
    }
    ~BenchGame() {
        reset();
        platform::utils::Assets::reset();
        // With an error code, a failed removal doesn't throw, which in a destructor would end the
        // program.
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    // A copy's destructor would remove the folder while the original still uses it.
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // Public and static, so loaded state can be dropped between iterations while the files and the
    // library stay.
    static void reset() {
        com::vantrel::Data::resetStatics();
        com::vantrel::models::GameModel::resetStatics();
        com::vantrel::models::actor::Animation::resetStatics();
    }

    // The resource file's bytes, for walks of their own.
    std::vector<std::uint8_t> resourceBytes;

private:
    void write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is recorded. The parent folder has to exist.
        std::ofstream(m_dir / path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        m_paths.push_back(path);
        if (path == "assets/data/resources.jom")
            resourceBytes = bytes;
    }

    std::filesystem::path m_dir;
    // Relative paths in the order written; they become the manifest's entries.
    std::vector<std::string> m_paths;
};

} // namespace databench
