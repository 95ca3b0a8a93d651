#pragma once

#include "jom/core/ComposedType.h"
#include "jom/core/JomObject.h"
#include "jom/io/JomListOf.h"

#include <memory>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::scene::layers {

// A scene's background gradient between two colours.
class JomGradientBackground : public ::jom::core::JomObject {
public:
    inline static ::jom::core::ComposedType* JOM_GRADIENT_BACKGROUND = nullptr;
    inline static ::jom::core::JomField* color1 = nullptr;
    inline static ::jom::core::JomField* color2 = nullptr;

    explicit JomGradientBackground(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of this type and moves the view there.
    void allocateNew();

    int getColor1() const;
    void setColor1(int value);
    int getColor2() const;
    void setColor2(int value);

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomGradientBackground>>
    new_JomGradientBackground_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace com::vantrel::io::jom::scene::layers
