#pragma once

#include "com/vantrel/io/jom/scene/physics/JomRegion.h"
#include "jom/core/ComposedType.h"
#include "jom/io/JomListOf.h"

#include <memory>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::scene::physics {

// A solid region of a scene's terrain, in a collision group.
class JomTerrainRegion : public JomRegion {
public:
    inline static ::jom::core::ComposedType* JOM_TERRAIN_REGION = nullptr;
    inline static ::jom::core::JomField* groupID = nullptr;

    explicit JomTerrainRegion(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    void allocateNew() override;

    int getGroupID() const;
    void setGroupID(int value);

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomTerrainRegion>>
    new_JomTerrainRegion_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace com::vantrel::io::jom::scene::physics
