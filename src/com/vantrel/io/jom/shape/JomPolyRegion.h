#pragma once

#include "com/vantrel/io/jom/shape/JomPolygon.h"
#include "jom/core/ComposedType.h"
#include "jom/io/JomListOf.h"

#include <memory>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::shape {

// A polygon that outlines a region, with its bounding box's size.
class JomPolyRegion : public JomPolygon {
public:
    inline static ::jom::core::ComposedType* JOM_POLY_REGION = nullptr;
    inline static ::jom::core::JomField* width = nullptr;
    inline static ::jom::core::JomField* height = nullptr;

    explicit JomPolyRegion(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    void allocateNew() override;

    int getWidth() const;
    void setWidth(int value);
    int getHeight() const;
    void setHeight(int value);

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomPolyRegion>>
    new_JomPolyRegion_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace com::vantrel::io::jom::shape
