#pragma once

#include "jom/core/ComposedType.h"
#include "jom/core/JomObject.h"
#include "jom/io/JomListOf.h"

#include <memory>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::scene::layers {

// A scene's plain background colour.
class JomColorBackground : public ::jom::core::JomObject {
public:
    inline static ::jom::core::ComposedType* JOM_COLOR_BACKGROUND = nullptr;
    inline static ::jom::core::JomField* color = nullptr;

    explicit JomColorBackground(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of this type and moves the view there.
    void allocateNew();

    int getColor() const;
    void setColor(int value);

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomColorBackground>>
    new_JomColorBackground_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace com::vantrel::io::jom::scene::layers
