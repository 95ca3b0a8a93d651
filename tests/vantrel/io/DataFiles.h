#pragma once

// A folder of data files written with jomwrite and registered as the "default" asset library, with the
// registry, game model and engine statics put back around it. Shared by the data tests and the
// benchmarks, so it stays free of the test framework.

#include "com/vantrel/Config.h"
#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/io/jom/Typedefs.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/actor/Animation.h"
#include "jomwrite/JomWriter.h"
#include "platform/display/BitmapData.h"
#include "platform/utils/AssetLibrary.h"
#include "platform/utils/AssetManifest.h"
#include "platform/utils/Assets.h"
#include "platform/utils/TempDir.h"
#include "runtime/Dynamic.h"

#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace datafiles {

using runtime::Dynamic;

inline Dynamic map(std::initializer_list<std::pair<const char*, Dynamic>> entries) {
    auto result = Dynamic::newMap();
    for (const auto& [key, value] : entries)
        result.set(key, value);
    return result;
}

inline Dynamic array(std::initializer_list<Dynamic> items) {
    return Dynamic::newArray(items);
}

// A record value for the writer.
inline Dynamic record(const char* type, std::initializer_list<std::pair<const char*, Dynamic>> fields) {
    auto result = map(fields);
    result.set("$type", type);
    return result;
}

// A typed list value for the writer.
inline Dynamic listOf(const char* type, Dynamic items) {
    return map({{"$listOf", type}, {"items", std::move(items)}});
}

inline Dynamic points(std::initializer_list<std::pair<double, double>> xy) {
    auto result = Dynamic::newArray();
    for (auto [x, y] : xy)
        result.push(map({{"x", x}, {"y", y}}));
    return result;
}

// The bytes of a data file whose root is the value.
inline std::vector<std::uint8_t> fileWithRoot(const Dynamic& root) {
    auto writer = jomwrite::JomWriter::create(com::vantrel::io::jom::Typedefs::get());
    writer->setRoot(root);
    return writer->finish();
}

inline std::string text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The four data files of a game, by default each empty of records, in a folder that is the "default"
// asset library. It starts and ends with fresh registry, game model and engine statics.
class GameFiles {
public:
    GameFiles() {
        platform::utils::Assets::reset();
        resetStatics();
        game(record("JomGame", {}));
        scenes(array({}));
        resources(array({}));
        behaviors(listOf("JomSnippetDef", array({})));
    }
    ~GameFiles() {
        resetStatics();
        platform::utils::Assets::reset();
    }
    GameFiles(const GameFiles&) = delete;
    GameFiles& operator=(const GameFiles&) = delete;

    static void resetStatics() {
        com::vantrel::Data::resetStatics();
        com::vantrel::models::GameModel::resetStatics();
        com::vantrel::models::actor::Animation::resetStatics();
        com::vantrel::Engine::NO_PHYSICS = false;
        com::vantrel::Engine::SCALE = 1;
        com::vantrel::Engine::IMG_BASE = "1x";
        com::vantrel::Engine::engine = nullptr;
        com::vantrel::Config::disposeImages = false;
    }

    void game(const Dynamic& root) { write("assets/data/game.jom", text(fileWithRoot(root))); }
    void scenes(const Dynamic& headers) {
        write("assets/data/scenes.jom", text(fileWithRoot(listOf("JomSceneHeader", headers))));
    }
    // Resource records, each {"$type": ..., fields}: the root list of dynamic values.
    void resources(const Dynamic& records) {
        write("assets/data/resources.jom", text(fileWithRoot(records)));
    }
    void behaviors(const Dynamic& root) { write("assets/data/behaviors.jom", text(fileWithRoot(root))); }

    // Writes (or replaces) an asset and lists it in the library's manifest.
    void write(const std::string& path, const std::string& content) {
        dir.write(path, content);
        paths.insert(path);
        registerLibrary();
    }
    void remove(const std::string& path) {
        std::filesystem::remove(dir.path() / path);
        paths.erase(path);
        registerLibrary();
    }
    void writePng(const std::string& path, const platform::display::BitmapData& image) {
        auto png = image.encodePNG(image.rect());
        write(path, std::string(png.begin(), png.end()));
    }

    // The library's manifest, its paths relative to the folder.
    std::string manifest() const {
        std::string json = R"({"name":"default","assets":[)";
        bool first = true;
        for (const auto& path : paths) {
            json += (first ? "" : ",") + std::string(R"({"id":")") + path + R"(","path":")" + path +
                    R"(","type":"BINARY","size":0})";
            first = false;
        }
        json += "]}";
        return json;
    }

    TempDir dir;

private:
    void registerLibrary() {
        auto manifest = platform::utils::AssetManifest::parse(this->manifest(), "game files");
        platform::utils::Assets::registerLibrary(
            "default", std::make_shared<platform::utils::AssetLibrary>(*manifest, dir.str()));
    }

    std::set<std::string> paths;
};

} // namespace datafiles
