/*
 * Declares a movable view of a tileset record, together with the static description of that
 * record's layout. The description is shared by all instances, while each instance has its own
 * address and its own tile list object. Constructing a view builds the description, after which
 * the accessors can look up their offsets.
 */
#pragma once

#include "com/vantrel/io/jom/JomResource.h"
#include "com/vantrel/io/jom/scene/JomTile.h"
#include "jom/core/ComposedType.h"
#include "jom/io/JomListOf.h"

#include <memory>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::scene {

// A tileset resource: its sheet's layout and tile size, and its tiles.
class JomTileset : public ::com::vantrel::io::jom::JomResource {
public:
    // Null until initializeType has run; that method also uses it as the sign that the type is
    // already built.
    inline static ::jom::core::ComposedType* JOM_TILESET = nullptr;
    inline static ::jom::core::JomField* across = nullptr;
    inline static ::jom::core::JomField* down = nullptr;
    inline static ::jom::core::JomField* readableImages = nullptr;
    inline static ::jom::core::JomField* tileWidth = nullptr;
    inline static ::jom::core::JomField* tileHeight = nullptr;
    // Describes an int-sized slot for the list's address, not the tiles themselves.
    inline static ::jom::core::JomField* tiles = nullptr;

    explicit JomTileset(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Reserves a tileset-sized record and moves this view to it, so later setters write to the new
    // record.
    void allocateNew() override;

    int getAcross() const;
    void setAcross(int value);
    int getDown() const;
    void setDown(int value);
    bool getReadableImages() const;
    void setReadableImages(bool value);
    int getTileWidth() const;
    void setTileWidth(int value);
    int getTileHeight() const;
    void setTileHeight(int value);
    ::jom::io::JomListOf<JomTile>& getTiles();
    ::jom::io::JomListOf<JomTile>& createTiles(int length);
    ::jom::io::JomListBase* listNamed(std::string_view field) override;

    // Safe to repeat, as calls after the first return at once.
    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomTileset>>
    new_JomTileset_list(std::shared_ptr<::jom::io::JomIO> data);

private:
    ::jom::io::JomListOf<JomTile> _tiles;
};

} // namespace com::vantrel::io::jom::scene
