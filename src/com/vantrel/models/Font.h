#pragma once

#include "com/vantrel/models/Resource.h"

#include <memory>
#include <string>

namespace pugi {
class xml_document;
}

namespace com::vantrel::graphics::fonts {
class BitmapFont;
}

namespace com::vantrel::models {

// The resource of one text font: the bitmap font read from its description and glyph image, and the
// scale at which it is drawn. The default font's files lie outside the scale folders and it is drawn
// enlarged by Engine::SCALE; the others come from the current scale folder and are drawn at 1.
class Font : public Resource {
public:
    Font(int id, int atlasID, std::string name, bool isDefault);

    void loadGraphics() override;
    // Falls back to the default font's glyphs at scale 1.
    void unloadGraphics() override;
    void reloadGraphics(int part) override;

    int getHeight() const;
    int getTextWidth(const std::string& text) const;
    int get_letterSpacing() const;
    int set_letterSpacing(int value);
    int get_lineSpacing() const;
    int set_lineSpacing(int value);
    // Whether the description's info element carries lspace; without one, this font's own file is read.
    bool isBitmapFont(const pugi::xml_document* description = nullptr) const;

    static void resetStatics();
    // The default font's glyphs once it has loaded.
    static std::shared_ptr<graphics::fonts::BitmapFont> defaultFont;

    std::shared_ptr<graphics::fonts::BitmapFont> font;
    double fontScale = 1;
    bool isDefault;
    bool graphicsLoaded = false;

private:
    std::string descriptionPath() const;
    std::string imagePath() const;
};

} // namespace com::vantrel::models
