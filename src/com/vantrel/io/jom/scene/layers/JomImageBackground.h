/*
 * Declares the view of an image background layer, which adds its own fields to those of JomLayer.
 * Static members describe the record once for all instances, and the instance methods use them to
 * find values at the view's address.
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

// A layer that shows a background resource.
class JomImageBackground : public JomLayer {
public:
    inline static ::jom::core::ComposedType* JOM_IMAGE_BACKGROUND = nullptr;
    inline static ::jom::core::JomField* resourceID = nullptr;
    inline static ::jom::core::JomField* customScroll = nullptr;

    // Builds the type if needed but sets no address, so place the view before using the accessors.
    explicit JomImageBackground(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Overridden so that a call through a JomLayer reference still reserves the full derived
    // record.
    void allocateNew() override;

    int getResourceID() const;
    void setResourceID(int value);
    bool getCustomScroll() const;
    void setCustomScroll(bool value);

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomImageBackground>>
    new_JomImageBackground_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace com::vantrel::io::jom::scene::layers
