/*
 * Declares the view of a tile record: static descriptors shared by all tiles, an inherited address
 * that says which record is meant, and two int list views owned by the object. Moving the address
 * lets one object serve many tiles in turn, so take what is needed from a returned list reference
 * before moving on.
 */
#pragma once

#include "jom/core/ComposedType.h"
#include "jom/core/JomObject.h"
#include "jom/io/JomIntList.h"
#include "jom/io/JomListOf.h"

#include <memory>
#include <string>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::scene {

// One tile of a tileset: collision shape, metadata, frame durations, sheet cell and autotiling.
class JomTile : public ::jom::core::JomObject {
public:
    // Null until a tile is constructed or until staticType or initializeType is called.
    inline static ::jom::core::ComposedType* JOM_TILE = nullptr;
    inline static ::jom::core::JomField* collision = nullptr;
    inline static ::jom::core::JomField* metadata = nullptr;
    inline static ::jom::core::JomField* durations = nullptr;
    inline static ::jom::core::JomField* frames = nullptr;
    inline static ::jom::core::JomField* id = nullptr;
    inline static ::jom::core::JomField* order = nullptr;
    inline static ::jom::core::JomField* autotile = nullptr;
    inline static ::jom::core::JomField* autotileMerge = nullptr;

    // Sets up the type and the list views but picks no record by itself.
    explicit JomTile(std::shared_ptr<::jom::io::JomIO> data);

    // Virtual, so code holding a JomObject can find out that it is a tile.
    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of this type and moves the view there.
    void allocateNew();

    int getCollision() const;
    void setCollision(int value);
    const std::string& getMetadata() const;
    void setMetadata(const std::string& value);
    ::jom::io::JomIntList& getDurations();
    ::jom::io::JomIntList& createDurations(int length);
    int getFrames() const;
    void setFrames(int value);
    int getId() const;
    void setId(int value);
    int getOrder() const;
    void setOrder(int value);
    int getAutotile() const;
    void setAutotile(int value);
    ::jom::io::JomIntList& getAutotileMerge();
    ::jom::io::JomIntList& createAutotileMerge(int length);
    ::jom::io::JomListBase* listNamed(std::string_view field) override;

    // Does nothing once the type exists, so it can be called wherever the descriptors are needed.
    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomTile>>
    new_JomTile_list(std::shared_ptr<::jom::io::JomIO> data);

private:
    ::jom::io::JomIntList _durations;
    ::jom::io::JomIntList _autotileMerge;
};

} // namespace com::vantrel::io::jom::scene
