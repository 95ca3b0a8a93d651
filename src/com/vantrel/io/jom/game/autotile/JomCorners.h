#pragma once

#include "com/vantrel/io/jom/shape/JomPoint.h"
#include "jom/core/ComposedType.h"
#include "jom/core/JomObject.h"
#include "jom/io/JomListOf.h"

#include <memory>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::game::autotile {

// A corner set: where in an autotile image each quarter of a drawn tile comes from.
class JomCorners : public ::jom::core::JomObject {
public:
    inline static ::jom::core::ComposedType* JOM_CORNERS = nullptr;
    inline static ::jom::core::JomField* topLeft = nullptr;
    inline static ::jom::core::JomField* topRight = nullptr;
    inline static ::jom::core::JomField* bottomLeft = nullptr;
    inline static ::jom::core::JomField* bottomRight = nullptr;

    explicit JomCorners(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of this type and moves the view there.
    void allocateNew();

    ::com::vantrel::io::jom::shape::JomPoint& getTopLeft();
    ::com::vantrel::io::jom::shape::JomPoint& getTopRight();
    ::com::vantrel::io::jom::shape::JomPoint& getBottomLeft();
    ::com::vantrel::io::jom::shape::JomPoint& getBottomRight();

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomCorners>>
    new_JomCorners_list(std::shared_ptr<::jom::io::JomIO> data);

private:
    ::com::vantrel::io::jom::shape::JomPoint _topLeft;
    ::com::vantrel::io::jom::shape::JomPoint _topRight;
    ::com::vantrel::io::jom::shape::JomPoint _bottomLeft;
    ::com::vantrel::io::jom::shape::JomPoint _bottomRight;
};

} // namespace com::vantrel::io::jom::game::autotile
