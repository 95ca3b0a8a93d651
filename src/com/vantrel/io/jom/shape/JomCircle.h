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

// A circle: the top-left corner of its bounding square and its radius, in scene pixels.
class JomCircle : public JomShape {
public:
    inline static ::jom::core::ComposedType* JOM_CIRCLE = nullptr;
    inline static ::jom::core::JomField* position = nullptr;
    inline static ::jom::core::JomField* radius = nullptr;

    explicit JomCircle(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    void allocateNew() override;

    JomPoint& getPosition();
    double getRadius() const;
    void setRadius(double value);

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomCircle>>
    new_JomCircle_list(std::shared_ptr<::jom::io::JomIO> data);

private:
    JomPoint _position;
};

} // namespace com::vantrel::io::jom::shape
