/*
 * Loads one bitmap font from an AngelCode description and its image, and answers text measurements
 * from it. loadGraphics takes the result only when both files could be read; unloadGraphics falls
 * back on the shared default font, so measuring goes on with that one. A default font therefore
 * has to be loaded before another font is unloaded if that one is to measure anything afterwards.
 * While no bitmap font is set, the measuring methods give 0 and the setters change nothing.
 */
#include "com/vantrel/models/Font.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/graphics/fonts/BitmapFont.h"
#include "platform/utils/Assets.h"
#include "runtime/Trace.h"

#include <pugixml.hpp>

namespace com::vantrel::models {

namespace {

const char* const defaultDescription = "assets/graphics/default-font.fnt";
const char* const defaultImage = "assets/graphics/default-font.png";

// The parsed description, or null (with one trace line) when it is missing or malformed; the asset
// library traces a missing file itself.
std::unique_ptr<pugi::xml_document> readDescription(const std::string& path) {
    const std::optional<std::string> text = platform::utils::Assets::getText(path);
    if (!text) {
        return nullptr;
    }
    auto document = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result result =
        document->load_buffer(text->data(), text->size(), pugi::parse_default);
    if (!result) {
        runtime::trace("Could not read font description " + path + ": " + result.description());
        return nullptr;
    }
    return document;
}

} // namespace

std::shared_ptr<graphics::fonts::BitmapFont> Font::defaultFont;

Font::Font(int id, int atlasID, std::string name, bool isDefault)
    : Resource(id, std::move(name), atlasID), isDefault(isDefault) {
    // A font whose atlas is inactive starts without graphics and waits for a later loadGraphics.
    if (isAtlasActive()) {
        loadGraphics();
    }
}

// The default font has one description for all scales; the others have one per IMG_BASE folder,
// named font-7.fnt for ID 7.
std::string Font::descriptionPath() const {
    return isDefault ? defaultDescription
                     : "assets/graphics/" + Engine::IMG_BASE + "/font-" + std::to_string(ID) + ".fnt";
}

std::string Font::imagePath() const {
    return isDefault ? defaultImage
                     : "assets/graphics/" + Engine::IMG_BASE + "/font-" + std::to_string(ID) + ".png";
}

void Font::loadGraphics() {
    if (graphicsLoaded) {
        return;
    }
    // Both files are read before a field changes, so a failed read leaves the former font in place
    // and graphicsLoaded false, and the next call tries again.
    const std::unique_ptr<pugi::xml_document> description = readDescription(descriptionPath());
    if (!description) {
        return;
    }
    // Only the default font's image is shared through the cache.
    auto image = platform::utils::Assets::getBitmapData(imagePath(), isDefault);
    if (!image) {
        return;
    }
    auto loaded = std::make_shared<graphics::fonts::BitmapFont>();
    loaded->loadAngelCode(image, *description);
    if (loaded->clampedValues > 0) {
        runtime::trace("Font description " + descriptionPath() + ": " +
                       std::to_string(loaded->clampedValues) + " numbers beyond " +
                       std::to_string(graphics::fonts::BitmapFont::maxMetric) + " either way, limited to it");
    }
    font = loaded;
    if (isDefault) {
        defaultFont = font;
        // The default font's image is the same at every scale, so it is scaled here; the other
        // images come from the IMG_BASE folder and are used at scale 1.
        fontScale = Engine::SCALE;
        font->isDefault = true;
    } else {
        fontScale = 1;
    }
    graphicsLoaded = true;
}

void Font::unloadGraphics() {
    if (!graphicsLoaded) {
        return;
    }
    font = defaultFont;
    fontScale = 1;
    graphicsLoaded = false;
}

void Font::reloadGraphics(int part) {
    (void)part;
    unloadGraphics();
    loadGraphics();
}

int Font::getHeight() const {
    return font ? font->getFontHeight(fontScale) : 0;
}

int Font::getTextWidth(const std::string& text) const {
    return font ? font->getTextWidth(text, fontScale) : 0;
}

int Font::get_letterSpacing() const {
    return font ? font->xSpacing : 0;
}

// The spacing lives in the bitmap font, so a reload, which makes a new one, does not carry it
// over.
int Font::set_letterSpacing(int value) {
    if (font) {
        font->xSpacing = value;
    }
    return value;
}

int Font::get_lineSpacing() const {
    return font ? font->ySpacing : 0;
}

int Font::set_lineSpacing(int value) {
    if (font) {
        font->ySpacing = value;
    }
    return value;
}

// True when an info element directly under a font element has an lspace attribute, whatever its
// value. Without a given description the font's own is read, and own keeps that document alive
// while the loops walk it.
bool Font::isBitmapFont(const pugi::xml_document* description) const {
    std::unique_ptr<pugi::xml_document> own;
    if (!description) {
        own = readDescription(descriptionPath());
        description = own.get();
        if (!description) {
            return false;
        }
    }
    for (pugi::xml_node element : description->children("font")) {
        for (pugi::xml_node child : element.children("info")) {
            for (pugi::xml_attribute attribute : child.attributes()) {
                if (std::string_view(attribute.name()) == "lspace") {
                    return true;
                }
            }
        }
    }
    return false;
}

void Font::resetStatics() {
    defaultFont.reset();
}

} // namespace com::vantrel::models
