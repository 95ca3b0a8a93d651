#pragma once

#include "com/vantrel/graphics/fonts/BitmapFont.h"
#include "platform/display/BitmapData.h"

#include <memory>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>

namespace contenttest {

// A built font read as the engine reads it: its .fnt description and, beside it, its .png image.
inline std::shared_ptr<com::vantrel::graphics::fonts::BitmapFont> engineFont(const std::string& fntPath) {
    pugi::xml_document description;
    if (!description.load_file(fntPath.c_str()))
        throw std::runtime_error("cannot read " + fntPath);
    auto image = platform::display::BitmapData::fromFile(fntPath.substr(0, fntPath.size() - 4) + ".png");
    if (!image)
        throw std::runtime_error("no image beside " + fntPath);
    auto font = std::make_shared<com::vantrel::graphics::fonts::BitmapFont>();
    font->loadAngelCode(image, description);
    return font;
}

} // namespace contenttest
