/*
 * Turns one fuzz input into a resource file and a behaviour file on disk and opens them through
 * the data registry. DataFolder supplies the temporary directory and the manifest that lets the
 * asset library find the files; one such folder lives for the whole process, and each input
 * overwrites the two files in it. The order matters: write the files, install the library, reset
 * the cached statics, then ask for the registry. Refusals by the reader are swallowed, and other
 * exceptions reach the fuzzer or the test.
 */
#include "OpenData.h"

#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/io/jom/Typedefs.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/actor/Animation.h"
#include "jomwrite/JomWriter.h"
#include "platform/utils/AssetLibrary.h"
#include "platform/utils/AssetManifest.h"
#include "platform/utils/Assets.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace datafuzz {
namespace {

// A data file whose root is the value.
std::vector<std::uint8_t> fileWithRoot(const runtime::Dynamic& root) {
    auto writer = jomwrite::JomWriter::create(com::vantrel::io::jom::Typedefs::get());
    writer->setRoot(root);
    return writer->finish();
}

// The game record and the empty scene list are the same for all inputs and are written once;
// openData fills in the other two listed files.
class Folder {
public:
    Folder() : m_files("data", {"game.jom", "scenes.jom", "resources.jom", "behaviors.jom"}) {
        auto game = runtime::Dynamic::newMap();
        game.set("$type", "JomGame");
        auto scenes = runtime::Dynamic::newMap();
        scenes.set("$listOf", "JomSceneHeader");
        scenes.set("items", runtime::Dynamic::newArray());
        auto gameBytes = fileWithRoot(game);
        auto sceneBytes = fileWithRoot(scenes);
        m_files.write("game.jom", gameBytes.data(), gameBytes.size());
        m_files.write("scenes.jom", sceneBytes.data(), sceneBytes.size());
    }
    DataFolder& files() { return m_files; }

private:
    DataFolder m_files;
};

Folder& folder() {
    // Built on the first input and destroyed at normal process exit, which removes the directory.
    static Folder instance;
    return instance;
}

} // namespace

// The process ID keeps fuzzers running side by side out of each other's files. Within one process
// the name must differ from folder to folder, or two of them would share a directory and the first
// to go would delete it.
DataFolder::DataFolder(const std::string& name, const std::vector<std::string>& files)
    : m_dir(std::filesystem::temp_directory_path() /
            ("vantrel-" + name + "-fuzz-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(m_dir / "assets/data");
    std::string json = R"({"name":"default","assets":[)";
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string path = "assets/data/" + files[i];
        // The ID and the path are the same text, so "game.jom" is found as "assets/data/game.jom".
        // Names go into the JSON unescaped and must not contain quotes or backslashes.
        json += (i ? "," : "") + std::string(R"({"id":")") + path + R"(","path":")" + path +
                R"(","type":"BINARY","size":0})";
    }
    json += "]}";
    m_manifest = platform::utils::AssetManifest::parse(json, "fuzz");
}

DataFolder::~DataFolder() {
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

void DataFolder::write(const std::string& name, const std::uint8_t* data, std::size_t size) {
    // Truncation keeps the tail of a longer earlier input out of a shorter one. The stream is a
    // temporary, so the file is flushed and closed when the statement ends, before anything reads
    // it.
    std::ofstream(m_dir / "assets/data" / name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void DataFolder::install() {
    // A new library object on each call, so nothing held inside the one installed before is
    // carried over to the rewritten files.
    platform::utils::Assets::registerLibrary(
        "default", std::make_shared<platform::utils::AssetLibrary>(*m_manifest, m_dir.string()));
}

void resetStatics() {
    com::vantrel::Data::resetStatics();
    com::vantrel::models::GameModel::resetStatics();
    com::vantrel::models::actor::Animation::resetStatics();
}

std::pair<std::string_view, std::string_view> cut(const std::uint8_t* data, std::size_t size,
                                                  std::string_view separator) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first match counts: a later separator stays in the second part. Both views point into
    // the caller's bytes and are valid only as long as those are.
    const std::size_t at = input.find(separator);
    if (at == std::string_view::npos)
        return {input, {}};
    return {input.substr(0, at), input.substr(at + separator.size())};
}

void openData(const std::uint8_t* data, std::size_t size) {
    // Damaged files trace a great deal; none of it matters here.
    const bool tracing = runtime::traceEnabled();
    runtime::setTraceEnabled(false);
    DataFolder& files = folder().files();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Without the separator both files get the same bytes.
    const auto [resources, behaviors] = input.find(separator) == std::string_view::npos
                                            ? std::pair{input, input}
                                            : cut(data, size, separator);
    files.write("resources.jom", resources);
    files.write("behaviors.jom", behaviors);
    files.install();
    // Must come before Data::get(), which would otherwise hand back the registry made from the
    // previous input.
    resetStatics();
    com::vantrel::Engine::IMG_BASE = "1x";
    try {
        auto registry = com::vantrel::Data::get();
        // The IDs are copied out first, so no iterator into the lookup is in use while records are
        // being built.
        std::vector<int> resourceIDs;
        for (const auto& [id, offset] : registry->resourceLookup)
            resourceIDs.push_back(id);
        for (int id : resourceIDs) {
            // Caught inside the loop, so that one bad record does not keep the remaining IDs from
            // being tried.
            try {
                registry->resources.get(id);
            } catch (const runtime::TextError&) {
                // A damaged record stops only itself.
            } catch (const runtime::OutOfBounds&) {
            }
        }
        std::vector<int> behaviorIDs;
        for (const auto& [id, offset] : registry->behaviorLookup)
            behaviorIDs.push_back(id);
        for (int id : behaviorIDs) {
            try {
                registry->behaviors.get(id);
            } catch (const runtime::TextError&) {
            } catch (const runtime::OutOfBounds&) {
            }
        }
        registry->getAllActorTypes();
    } catch (const runtime::TextError&) {
    } catch (const runtime::OutOfBounds&) {
        // The reader's refusal of a string or range outside the file.
    }
    // Nothing built from this input may remain for the next one or for other tests in the same
    // process.
    resetStatics();
    runtime::setTraceEnabled(tracing);
}

} // namespace datafuzz
