#pragma once

#include "com/vantrel/io/jom/shape/JomPoint.h"
#include "jom/core/ComposedType.h"
#include "jom/core/JomObject.h"
#include "jom/io/JomListOf.h"

#include <memory>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::game {

// The collision outline of a tile, given for a 32 by 32 tile.
class JomCollisionShape : public ::jom::core::JomObject {
public:
    inline static ::jom::core::ComposedType* JOM_COLLISION_SHAPE = nullptr;
    inline static ::jom::core::JomField* id = nullptr;
    inline static ::jom::core::JomField* points = nullptr;

    explicit JomCollisionShape(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of this type and moves the view there.
    void allocateNew();

    int getId() const;
    void setId(int value);
    ::jom::io::JomListOf<::com::vantrel::io::jom::shape::JomPoint>& getPoints();
    ::jom::io::JomListOf<::com::vantrel::io::jom::shape::JomPoint>& createPoints(int length);
    ::jom::io::JomListBase* listNamed(std::string_view field) override;

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomCollisionShape>>
    new_JomCollisionShape_list(std::shared_ptr<::jom::io::JomIO> data);

private:
    ::jom::io::JomListOf<::com::vantrel::io::jom::shape::JomPoint> _points;
};

} // namespace com::vantrel::io::jom::game
