/*
 * Declares the sprite view, a JomResource whose animations are reached through one private list
 * view. From a sprite the path leads through getAnimations to JomAnimation views and from there to
 * their shapes, all over the same JomIO. The object keeps no copy of the record's values.
 */
#pragma once

#include "com/vantrel/io/jom/JomResource.h"
#include "com/vantrel/io/jom/actortype/JomAnimation.h"
#include "jom/core/ComposedType.h"
#include "jom/io/JomListOf.h"

#include <memory>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::actortype {

// A sprite resource: the animations that the actors of a type show.
class JomSprite : public ::com::vantrel::io::jom::JomResource {
public:
    // Separate from JOM_RESOURCE: the sprite has a type of its own that inherits from the resource
    // type.
    inline static ::jom::core::ComposedType* JOM_SPRITE = nullptr;
    inline static ::jom::core::JomField* defaultAnimation = nullptr;
    inline static ::jom::core::JomField* readableImages = nullptr;
    inline static ::jom::core::JomField* height = nullptr;
    inline static ::jom::core::JomField* width = nullptr;
    inline static ::jom::core::JomField* animations = nullptr;

    explicit JomSprite(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Marked override because JomResource works through a virtual call here; the sprite version
    // reserves the larger derived record.
    void allocateNew() override;

    int getDefaultAnimation() const;
    // Stores the number as given, so the caller must make sure that it suits the animations
    // written.
    void setDefaultAnimation(int value);
    bool getReadableImages() const;
    void setReadableImages(bool value);
    int getHeight() const;
    void setHeight(int value);
    int getWidth() const;
    void setWidth(int value);
    ::jom::io::JomListOf<JomAnimation>& getAnimations();
    ::jom::io::JomListOf<JomAnimation>& createAnimations(int length);
    ::jom::io::JomListBase* listNamed(std::string_view field) override;

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomSprite>>
    new_JomSprite_list(std::shared_ptr<::jom::io::JomIO> data);

private:
    ::jom::io::JomListOf<JomAnimation> _animations;
};

} // namespace com::vantrel::io::jom::actortype
