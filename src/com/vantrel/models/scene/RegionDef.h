#pragma once

#include "com/vantrel/models/scene/SceneShapes.h"
#include "platform/geom/Rectangle.h"

#include <optional>
#include <string>

namespace com::vantrel::models::scene {

// A region of a scene as its file gives it: physics shapes, or a plain box without physics.
class RegionDef {
public:
    RegionDef(std::shared_ptr<ShapeList> shapes, int ID, std::string name, double x, double y,
              int shapeID = 0, std::optional<platform::geom::Rectangle> simpleBounds = std::nullopt)
        : x(x), y(y), shape(shapes && !shapes->empty() ? shapes->front() : nullptr),
          shapes(std::move(shapes)), ID(ID), name(std::move(name)), shapeID(shapeID),
          simpleBounds(simpleBounds) {}

    // Scene pixels.
    double x;
    double y;
    // The first of shapes, null when there is none.
    std::shared_ptr<physics::collision::shapes::PhShape> shape;
    // Physics units: one circle, or the convex pieces of a polygon.
    std::shared_ptr<ShapeList> shapes;
    int ID;
    std::string name;
    int shapeID;
    // Scene pixels; used when the game runs without rigid bodies.
    std::optional<platform::geom::Rectangle> simpleBounds;
};

} // namespace com::vantrel::models::scene
