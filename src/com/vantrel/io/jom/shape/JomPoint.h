#pragma once

#include "jom/core/ComposedType.h"
#include "jom/core/JomObject.h"
#include "jom/io/JomListOf.h"

#include <memory>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::shape {

// A point in scene pixels.
class JomPoint : public ::jom::core::JomObject {
public:
    inline static ::jom::core::ComposedType* JOM_POINT = nullptr;
    inline static ::jom::core::JomField* x = nullptr;
    inline static ::jom::core::JomField* y = nullptr;

    explicit JomPoint(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of this type and moves the view there.
    void allocateNew();

    double getX() const;
    void setX(double value);
    double getY() const;
    void setY(double value);

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomPoint>>
    new_JomPoint_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace com::vantrel::io::jom::shape
