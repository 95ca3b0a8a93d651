/*
 * Builds a Sprite model from its record, together with its animations and their collision data.
 * read creates the sprite first and hands it to readAnimation, which goes through the record's
 * shape list twice: once for the simple boxes and once for the physics fixture definitions, both
 * keyed by the shape's ID. The lists are read in sequence, so a loop takes one element per turn,
 * even for a shape it then skips. Errors are not caught here, so a degenerate polygon refused by
 * ShapeReader ends the reading of the whole sprite.
 */
#include "com/vantrel/io/SpriteReader.h"

#include "com/vantrel/io/ShapeReader.h"
#include "com/vantrel/io/jom/actortype/JomAnimShape.h"
#include "com/vantrel/io/jom/actortype/JomAnimation.h"
#include "com/vantrel/io/jom/actortype/JomSprite.h"
#include "com/vantrel/io/jom/shape/JomCircle.h"
#include "com/vantrel/io/jom/shape/JomPolygon.h"
#include "com/vantrel/models/actor/Sprite.h"
#include "com/vantrel/models/collision/Hitbox.h"
#include "jom/core/JomType.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "runtime/Numbers.h"

#include <algorithm>
#include <cmath>

namespace com::vantrel::io {

using jom::actortype::JomAnimation;
using jom::actortype::JomAnimShape;
using jom::actortype::JomSprite;
using models::actor::Animation;

namespace {

// A fixture definition that owns the shape it points to.
std::shared_ptr<physics::dynamics::PhFixtureDef>
ownedFixtureDef(std::unique_ptr<physics::collision::shapes::PhShape> shape) {
    // Keeps the definition and its shape in one allocation, because the definition holds just a
    // raw pointer to the shape.
    struct Owned {
        physics::dynamics::PhFixtureDef def;
        std::unique_ptr<physics::collision::shapes::PhShape> shape;
    };
    auto owned = std::make_shared<Owned>();
    owned->shape = std::move(shape);
    owned->def.shape = owned->shape.get();
    // This is the aliasing constructor of shared_ptr: callers see the definition, but the count
    // belongs to Owned, so the shape lives until the last copy of the pointer is gone.
    return {owned, &owned->def};
}

// Milliseconds rounded down to a multiple of 10: 15 gives 10, -5 gives -10.
int floorToTen(int ms) {
    // Dividing by 10.0 keeps the fraction for floor; an integer division would cut -5 / 10 to 0
    // instead of giving -1.
    return runtime::Numbers::toInt(std::floor(ms / 10.0) * 10);
}

} // namespace

bool SpriteReader::accepts(const std::string& typeName) const {
    // The name has to match exactly, so a record of a derived type with its own name is not taken.
    return typeName == JomSprite::staticType()->getName();
}

std::shared_ptr<models::Resource> SpriteReader::read(::jom::core::JomObject& view) const {
    auto* record = dynamic_cast<JomSprite*>(&view);
    if (!record)
        return nullptr;
    auto sprite =
        std::make_shared<models::actor::Sprite>(record->getId(), record->getAtlasID(), record->getName(),
                                                record->getDefaultAnimation(), record->getReadableImages());
    auto& animations = record->getAnimations();
    const int count = animations.length();
    for (int i = 0; i < count; ++i) {
        // The animation is given the sprite's address, so the sprite has to exist before its
        // animations.
        auto animation = readAnimation(animations.getNextObject(), *sprite);
        sprite->animations.replace(animation->animID, animation);
    }
    return sprite;
}

std::shared_ptr<Animation> SpriteReader::readAnimation(JomAnimation& record, models::actor::Sprite& sprite) {
    const int width = record.getWidth();
    const int height = record.getHeight();
    const int across = record.getAcross();
    const int down = record.getDown();
    auto simpleShapes = readSimpleShapes(record);
    // Physics shapes are placed within one frame, so the full width and height are first turned
    // into a frame's size by the counts across and down.
    auto physicsShapes =
        readShapes(record, Animation::frameSize(width, across), Animation::frameSize(height, down));
    std::vector<int> durations;
    auto& stored = record.getDurations();
    const int count = stored.length();
    durations.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        durations.push_back(floorToTen(stored.readInt()));
    return std::make_shared<Animation>(record.getId(), record.getName(), &sprite, std::move(simpleShapes),
                                       std::move(physicsShapes), record.getLoop(), record.getSync(), width,
                                       height, record.getOriginX(), record.getOriginY(), std::move(durations),
                                       record.getNumFrames(), across, down);
}

Animation::SimpleShapes SpriteReader::readSimpleShapes(JomAnimation& record) {
    Animation::SimpleShapes boxes;
    auto& shapes = record.getShapes();
    const int count = shapes.length();
    for (int i = 0; i < count; ++i) {
        JomAnimShape& shape = shapes.getNextObject();
        auto polygon = shape.getShape().objectAs<jom::shape::JomPolygon>();
        if (!polygon || polygon->getPoints().length() != 4)
            continue;
        auto points = ShapeReader::readPoints(polygon->getPoints());
        // The minima start high and the maxima at 0, not at a large negative value.
        int minX = 10000000, minY = 10000000, maxX = 0, maxY = 0;
        // Corners (10, 20), (42, 20), (42, 52) and (10, 52) give minima 10 and 20 and maxima 42
        // and 52, so a box of 32 x 32 at (10, 20).
        for (const auto& p : points) {
            minX = runtime::Numbers::toInt(std::min<double>(minX, p.x));
            minY = runtime::Numbers::toInt(std::min<double>(minY, p.y));
            maxX = runtime::Numbers::toInt(std::max<double>(maxX, p.x));
            maxY = runtime::Numbers::toInt(std::max<double>(maxY, p.y));
        }
        // The sensor flag goes in inverted here, whereas readShapes copies it as it is.
        auto box = std::make_shared<models::collision::Hitbox>(
            maxX - minX, maxY - minY, runtime::Numbers::toInt(points[0].x),
            runtime::Numbers::toInt(points[0].y), !shape.getSensor(), shape.getGroupID());
        boxes.replace(shape.getId(), std::move(box));
    }
    return boxes;
}

Animation::PhysicsShapes SpriteReader::readShapes(JomAnimation& record, int w, int h) {
    Animation::PhysicsShapes fixtures;
    auto& shapes = record.getShapes();
    const int count = shapes.length();
    for (int i = 0; i < count; ++i) {
        JomAnimShape& shape = shapes.getNextObject();
        runtime::Dynamic stored = shape.getShape();
        std::unique_ptr<physics::collision::shapes::PhShape> physicsShape;
        // For a polygon, the type name decides what createPolygon builds; just the polygon is
        // taken from its result, and an edge table is destroyed with the temporary.
        if (auto circle = stored.objectAs<jom::shape::JomCircle>()) {
            auto& position = circle->getPosition();
            physicsShape =
                ShapeReader::createCircle(circle->getRadius(), position.getX(), position.getY(), w, h);
        } else if (auto polygon = stored.objectAs<jom::shape::JomPolygon>()) {
            // A wireframe's edge table is no shape: its definition goes without one.
            physicsShape = ShapeReader::createPolygon(polygon->getJomType()->getName(),
                                                      ShapeReader::readPoints(polygon->getPoints()), w, h)
                               .polygon;
        } else {
            continue;
        }
        auto def = ownedFixtureDef(std::move(physicsShape));
        def->density = shape.getDensity();
        def->friction = shape.getFriction();
        def->restitution = shape.getRestitution();
        def->isSensor = shape.getSensor();
        def->groupID = shape.getGroupID();
        // The key is the same ID that readSimpleShapes uses, so the two forms of a shape can be
        // matched; a circle appears just in this map.
        fixtures.replace(shape.getId(), std::move(def));
    }
    return fixtures;
}

} // namespace com::vantrel::io
