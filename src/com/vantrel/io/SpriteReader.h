#pragma once

#include "com/vantrel/io/AbstractReader.h"
#include "com/vantrel/models/actor/Animation.h"

namespace com::vantrel::io::jom::actortype {
class JomAnimation;
}
namespace com::vantrel::models::actor {
class Sprite;
}

namespace com::vantrel::io {

// A JomSprite record becomes a Sprite with its Animations; each animation's collision shapes become both
// simple-collision boxes and physics fixture definitions.
class SpriteReader : public AbstractReader {
public:
    bool accepts(const std::string& typeName) const override;
    std::shared_ptr<models::Resource> read(::jom::core::JomObject& record) const override;

    static std::shared_ptr<models::actor::Animation> readAnimation(jom::actortype::JomAnimation& record,
                                                                   models::actor::Sprite& sprite);
    // Only 4-point polygons give a box, sized by the bounds of the points and placed at the first one.
    static models::actor::Animation::SimpleShapes readSimpleShapes(jom::actortype::JomAnimation& record);
    // Shapes placed from the centre of a frame of w x h pixels; a wireframe gives a definition without a
    // shape, and a shape outside the circle and polygon families gives nothing.
    static models::actor::Animation::PhysicsShapes readShapes(jom::actortype::JomAnimation& record, int w,
                                                              int h);
};

} // namespace com::vantrel::io
