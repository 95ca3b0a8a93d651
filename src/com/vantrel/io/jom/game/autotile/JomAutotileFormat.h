#pragma once

#include "com/vantrel/io/jom/game/autotile/JomCorners.h"
#include "jom/core/ComposedType.h"
#include "jom/core/JomObject.h"
#include "jom/io/JomIntList.h"
#include "jom/io/JomListOf.h"

#include <memory>
#include <string>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::game::autotile {

// An autotile format: tiles across and down, its corner sets and the corner set of each neighbour pattern.
class JomAutotileFormat : public ::jom::core::JomObject {
public:
    inline static ::jom::core::ComposedType* JOM_AUTOTILE_FORMAT = nullptr;
    inline static ::jom::core::JomField* id = nullptr;
    inline static ::jom::core::JomField* name = nullptr;
    inline static ::jom::core::JomField* across = nullptr;
    inline static ::jom::core::JomField* down = nullptr;
    inline static ::jom::core::JomField* corners = nullptr;
    inline static ::jom::core::JomField* flags = nullptr;

    explicit JomAutotileFormat(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of this type and moves the view there.
    void allocateNew();

    int getId() const;
    void setId(int value);
    const std::string& getName() const;
    void setName(const std::string& value);
    int getAcross() const;
    void setAcross(int value);
    int getDown() const;
    void setDown(int value);
    ::jom::io::JomListOf<JomCorners>& getCorners();
    ::jom::io::JomListOf<JomCorners>& createCorners(int length);
    ::jom::io::JomIntList& getFlags();
    ::jom::io::JomIntList& createFlags(int length);
    ::jom::io::JomListBase* listNamed(std::string_view field) override;

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomAutotileFormat>>
    new_JomAutotileFormat_list(std::shared_ptr<::jom::io::JomIO> data);

private:
    ::jom::io::JomListOf<JomCorners> _corners;
    ::jom::io::JomIntList _flags;
};

} // namespace com::vantrel::io::jom::game::autotile
