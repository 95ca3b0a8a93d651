#pragma once

#include "com/vantrel/io/AbstractReader.h"

#include <memory>

namespace com::vantrel::io::jom::scene {
class JomTile;
}
namespace com::vantrel::models::scene {
class Tile;
class Tileset;
} // namespace com::vantrel::models::scene

namespace com::vantrel::io {

// A JomTileset becomes a Tileset with its tiles, each at the index of its ID.
class TilesetReader : public AbstractReader {
public:
    bool accepts(const std::string& typeName) const override;
    std::shared_ptr<models::Resource> read(::jom::core::JomObject& record) const override;

    static std::shared_ptr<models::scene::Tile> readTile(jom::scene::JomTile& record,
                                                         models::scene::Tileset& tileset);
};

} // namespace com::vantrel::io
