/*
 * Holds one fuzz body for each kind of input: scene, font, shader and configuration. Each body
 * silences tracing, hands the bytes to the game's own reader and treats the reader's known
 * refusals as a normal end. Scenes and shaders are read through files in a DataFolder, while fonts
 * and configurations are parsed from memory. State that outlives a call is reset around it, so
 * that a result depends on the input and not on the inputs before it.
 */
#include "Readers.h"

#include "ApplicationMain.h"
#include "OpenData.h"
#include "com/vantrel/Config.h"
#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/graphics/fonts/BitmapFont.h"
#include "com/vantrel/graphics/shaders/PostProcess.h"
#include "com/vantrel/models/Scene.h"
#include "platform/bytes/EOFError.h"
#include "platform/display/BitmapData.h"
#include "platform/utils/AssetLibrary.h"
#include "platform/utils/AssetManifest.h"
#include "platform/utils/Assets.h"
#include "runtime/Bytes.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <string>

namespace readerfuzz {
namespace {

// Tracing off for the call: damaged files trace a great deal, none of it matters here.
class Quiet {
public:
    // The earlier setting is remembered, not assumed to be on. The destructor puts it back on an
    // early return too, and when an unexpected exception passes through.
    Quiet() : m_was(runtime::traceEnabled()) { runtime::setTraceEnabled(false); }
    ~Quiet() { runtime::setTraceEnabled(m_was); }

private:
    bool m_was;
};

// These three types are how the readers refuse damaged input. Another exception type passes
// through and counts as a finding.
template <class Body>
void answering(Body body) {
    try {
        body();
    } catch (const runtime::TextError&) {
    } catch (const runtime::OutOfBounds&) {
    } catch (const platform::bytes::EOFError&) {
    }
}

std::string fixture(const char* name) {
    auto bytes = runtime::Bytes::fromFile(std::string(VANTREL_FIXTURES "/jom/") + name);
    // A fixture that cannot be read gives an empty text, and the file made from it is then empty.
    return bytes ? bytes->getString(0, bytes->length()) : std::string();
}

datafuzz::DataFolder& sceneFolder() {
    static datafuzz::DataFolder folder = [] {
        return datafuzz::DataFolder("scene", {"game.jom", "scenes.jom", "resources.jom", "behaviors.jom",
                                              "scene-1.jom", "scene-1.scn"});
    }();
    // A second static, so that the fixtures are copied once and after the folder exists. The two
    // scene files are left to openScene, which writes them for each input.
    static const bool filled = [] {
        for (const char* name : {"game.jom", "scenes.jom", "resources.jom", "behaviors.jom"})
            folder.write(name, fixture(name));
        return true;
    }();
    (void)filled;
    return folder;
}

// Glyph boxes of a few sizes, one pixel apart, and a clear strip on the right.
std::shared_ptr<platform::display::BitmapData> glyphImage() {
    // The three upper boxes cover columns 0-2, 4-5 and 8-12, so clear columns separate them; the
    // grey block fills the lower left, and columns 16-31 stay clear.
    static const auto image = [] {
        auto made = std::make_shared<platform::display::BitmapData>(32, 16, true, 0);
        made->fillRect({0, 0, 3, 5}, 0xFFFFFFFF);
        made->fillRect({4, 0, 2, 2}, 0xFFFFFFFF);
        made->fillRect({8, 0, 5, 7}, 0xFFFFFFFF);
        made->fillRect({0, 8, 16, 8}, 0xFF808080);
        return made;
    }();
    return image;
}

} // namespace

void openScene(const std::uint8_t* data, std::size_t size) {
    Quiet quiet;
    datafuzz::DataFolder& files = sceneFolder();
    const auto [jom, scn] = datafuzz::cut(data, size, sceneSeparator);
    files.write("scene-1.jom", jom);
    files.write("scene-1.scn", scn);
    files.install();
    // Without this the registry and caches of the previous input would answer instead of the files
    // just written.
    datafuzz::resetStatics();
    com::vantrel::Engine::IMG_BASE = "1x";
    answering([] {
        com::vantrel::Data::get();
        com::vantrel::models::Scene scene(1, "Run");
        scene.load();
        scene.unload();
    });
    // Reached after a refusal as well, since `answering` returns normally then.
    datafuzz::resetStatics();
}

void openFont(const std::uint8_t* data, std::size_t size) {
    Quiet quiet;
    // Input that is not well-formed XML ends here; the font reader is tried only on a parsed
    // document.
    pugi::xml_document description;
    if (!description.load_buffer(data, size, pugi::parse_default))
        return;
    com::vantrel::graphics::fonts::BitmapFont font;
    font.loadAngelCode(glyphImage(), description);
    // Every glyph the description named, then a few fixed texts, at the scales the game uses.
    std::string text;
    // Codes below 0x80 are a single byte in UTF-8, so the cast yields valid text; 0 is left out.
    for (const auto& [code, symbol] : *font._glyphs)
        if (code > 0 && code < 0x80)
            text += static_cast<char>(code);
    // The fixed line brings in "~x" escapes, one for a plain letter and one for FFFF, and the last
    // line is empty.
    for (const std::string& line : {text, std::string("Score: 120 ~x0041~xffff"), std::string()}) {
        for (const double scale : {1.0, 4.0}) {
            font.getTextWidth(line, scale);
            font.getDrawnWidth(line, scale);
            font.getFontHeight(scale);
        }
        // A new target for each line, so that one line's drawing does not mix with another's.
        auto target = std::make_shared<platform::display::BitmapData>(64, 16, true, 0);
        font.renderToImg(target, line, 0xFF0000, 1.0, 1, 1, 1.0);
    }
    font.containsCharacter("A");
}

void openShader(const std::uint8_t* data, std::size_t size) {
    Quiet quiet;
    // The same text is stored under both extensions, so that readShaderFile meets it under either
    // name.
    static datafuzz::DataFolder files("shader", {"post.glslx", "post.glsl"});
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    files.write("post.glslx", text);
    files.write("post.glsl", text);
    files.install();
    // Each name gets its own `answering`, so a refusal of the first still lets the second be read.
    for (const char* name : {"assets/data/post.glslx", "assets/data/post.glsl"})
        answering([name] { com::vantrel::graphics::shaders::PostProcess::readShaderFile(name); });
}

void openConfig(const std::uint8_t* data, std::size_t size) {
    Quiet quiet;
    const auto [json, preloads] = datafuzz::cut(data, size, configSeparator);
    com::vantrel::Config::resetForTests();
    // A malformed configuration may also be refused with a JSON library exception, which
    // `answering` does not catch.
    try {
        com::vantrel::Config::loadFromString(json);
    } catch (const runtime::TextError&) {
    } catch (const nlohmann::json::exception&) {
        // Not JSON, or JSON the configuration cannot hold.
    }
    // The configuration just read must not influence the preload marking below or the next input.
    com::vantrel::Config::resetForTests();
    static const auto manifest = platform::utils::AssetManifest::parse(
        R"({"name":"default","assets":[{"id":"assets/graphics/1x/a.png","path":"a.png","type":"IMAGE","size":0}]})",
        "fuzz");
    // The root does not exist: the marking has the manifest's single image entry to work on, and
    // no file behind it.
    auto library = std::make_shared<platform::utils::AssetLibrary>(*manifest, "/nonexistent");
    ApplicationMain::markPreloads(std::string(preloads), "1x", {library});
}

} // namespace readerfuzz
