#pragma once

#include "jom/core/ComposedType.h"
#include "jom/core/JomObject.h"
#include "jom/io/JomListOf.h"

#include <memory>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::shape {

// The root of the shapes; it has no fields of its own.
class JomShape : public ::jom::core::JomObject {
public:
    inline static ::jom::core::ComposedType* JOM_SHAPE = nullptr;

    explicit JomShape(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of the view's own type and moves the view there.
    virtual void allocateNew();

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomShape>>
    new_JomShape_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace com::vantrel::io::jom::shape
