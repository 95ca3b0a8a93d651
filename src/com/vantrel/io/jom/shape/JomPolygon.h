/*
 * Declares the view of a polygon record: a shape whose one field of its own is a list of JomPoint,
 * reached through the _points member. JomWireframe derives from it and builds its own type on top
 * of JOM_POLYGON.
 */
#pragma once

#include "com/vantrel/io/jom/shape/JomPoint.h"
#include "com/vantrel/io/jom/shape/JomShape.h"
#include "jom/core/ComposedType.h"
#include "jom/io/JomListOf.h"

#include <memory>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::shape {

// A polygon: its vertices in outline order, in scene pixels.
class JomPolygon : public JomShape {
public:
    // Null until initializeType runs, so outside code should ask staticType for it.
    inline static ::jom::core::ComposedType* JOM_POLYGON = nullptr;
    inline static ::jom::core::JomField* points = nullptr;

    explicit JomPolygon(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Overrides the shape's version, so a call through a JomShape reference lands here.
    void allocateNew() override;

    ::jom::io::JomListOf<JomPoint>& getPoints();
    ::jom::io::JomListOf<JomPoint>& createPoints(int length);
    ::jom::io::JomListBase* listNamed(std::string_view field) override;

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomPolygon>>
    new_JomPolygon_list(std::shared_ptr<::jom::io::JomIO> data);

private:
    ::jom::io::JomListOf<JomPoint> _points;
};

} // namespace com::vantrel::io::jom::shape
