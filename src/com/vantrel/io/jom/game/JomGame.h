/*
 * Declares the root view with three parts per list: a static field constant that says where the
 * list's address sits in the record, a get and create pair, and a private member list that those
 * two move and return. The constants describe the layout for all instances, while the member lists
 * belong to one object. The accessors return references to these members, so such a reference is
 * valid only as long as the JomGame object.
 */
#pragma once

#include "com/vantrel/io/jom/game/JomAtlas.h"
#include "com/vantrel/io/jom/game/JomCollisionGroup.h"
#include "com/vantrel/io/jom/game/JomCollisionPair.h"
#include "com/vantrel/io/jom/game/JomCollisionShape.h"
#include "com/vantrel/io/jom/game/autotile/JomAutotileFormat.h"
#include "com/vantrel/io/jom/snippet/JomMapElement.h"
#include "jom/core/ComposedType.h"
#include "jom/core/JomObject.h"
#include "jom/io/JomListOf.h"

#include <memory>

namespace jom::core {
// A forward declaration is enough here because the header only holds pointers; the source file
// includes the full type to call getAddress.
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::game {

// The game file's root: collision shapes, atlases, autotile formats, groups, colliding pairs and game
// attributes.
class JomGame : public ::jom::core::JomObject {
public:
    // Null until initializeType has run; constructing a JomGame or calling staticType sees to
    // that.
    inline static ::jom::core::ComposedType* JOM_GAME = nullptr;
    // Describes the slot, not the contents: the list itself is the member with the leading
    // underscore, _shapes.
    inline static ::jom::core::JomField* shapes = nullptr;
    inline static ::jom::core::JomField* atlases = nullptr;
    inline static ::jom::core::JomField* autotileFormats = nullptr;
    inline static ::jom::core::JomField* groups = nullptr;
    inline static ::jom::core::JomField* cgroups = nullptr;
    inline static ::jom::core::JomField* gameAttributes = nullptr;

    // Explicit, so a JomIO pointer can't turn into a JomGame silently in a function call.
    explicit JomGame(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of this type and moves the view there.
    void allocateNew();

    ::jom::io::JomListOf<JomCollisionShape>& getShapes();
    ::jom::io::JomListOf<JomCollisionShape>& createShapes(int length);
    ::jom::io::JomListOf<JomAtlas>& getAtlases();
    ::jom::io::JomListOf<JomAtlas>& createAtlases(int length);
    ::jom::io::JomListOf<::com::vantrel::io::jom::game::autotile::JomAutotileFormat>& getAutotileFormats();
    ::jom::io::JomListOf<::com::vantrel::io::jom::game::autotile::JomAutotileFormat>&
    createAutotileFormats(int length);
    ::jom::io::JomListOf<JomCollisionGroup>& getGroups();
    ::jom::io::JomListOf<JomCollisionGroup>& createGroups(int length);
    ::jom::io::JomListOf<JomCollisionPair>& getCgroups();
    ::jom::io::JomListOf<JomCollisionPair>& createCgroups(int length);
    ::jom::io::JomListOf<::com::vantrel::io::jom::snippet::JomMapElement>& getGameAttributes();
    ::jom::io::JomListOf<::com::vantrel::io::jom::snippet::JomMapElement>& createGameAttributes(int length);
    ::jom::io::JomListBase* listNamed(std::string_view field) override;

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    // Makes a list of root records without an address; it needs placing or allocating before
    // elements are used.
    static std::shared_ptr<::jom::io::JomListOf<JomGame>>
    new_JomGame_list(std::shared_ptr<::jom::io::JomIO> data);

private:
    ::jom::io::JomListOf<JomCollisionShape> _shapes;
    ::jom::io::JomListOf<JomAtlas> _atlases;
    ::jom::io::JomListOf<::com::vantrel::io::jom::game::autotile::JomAutotileFormat> _autotileFormats;
    ::jom::io::JomListOf<JomCollisionGroup> _groups;
    ::jom::io::JomListOf<JomCollisionPair> _cgroups;
    ::jom::io::JomListOf<::com::vantrel::io::jom::snippet::JomMapElement> _gameAttributes;
};

} // namespace com::vantrel::io::jom::game
