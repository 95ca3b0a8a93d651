/*
 * Declares the view of an interactive layer, a JomLayer with a colour of its own. The static type
 * and field pointers are shared by all instances and are filled in by initializeType, which the
 * constructor calls.
 */
#pragma once

#include "com/vantrel/io/jom/scene/layers/JomLayer.h"
#include "jom/core/ComposedType.h"
#include "jom/io/JomListOf.h"

#include <memory>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::scene::layers {

// A layer that holds tiles and actors.
class JomInteractiveLayer : public JomLayer {
public:
    inline static ::jom::core::ComposedType* JOM_INTERACTIVE_LAYER = nullptr;
    // Belongs to this type and not to JomLayer, so a plain layer view has no colour accessor.
    inline static ::jom::core::JomField* color = nullptr;

    explicit JomInteractiveLayer(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    void allocateNew() override;

    int getColor() const;
    void setColor(int value);

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomInteractiveLayer>>
    new_JomInteractiveLayer_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace com::vantrel::io::jom::scene::layers
