#pragma once

#include "com/vantrel/io/jom/shape/JomPoint.h"
#include "com/vantrel/io/jom/shape/JomPolygon.h"
#include "jom/core/ComposedType.h"
#include "jom/io/JomListOf.h"

#include <memory>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::shape {

// A closed outline of terrain at a position in the scene.
class JomWireframe : public JomPolygon {
public:
    inline static ::jom::core::ComposedType* JOM_WIREFRAME = nullptr;
    inline static ::jom::core::JomField* position = nullptr;

    explicit JomWireframe(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    void allocateNew() override;

    JomPoint& getPosition();

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomWireframe>>
    new_JomWireframe_list(std::shared_ptr<::jom::io::JomIO> data);

private:
    JomPoint _position;
};

} // namespace com::vantrel::io::jom::shape
