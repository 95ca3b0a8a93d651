#pragma once

#include "com/vantrel/models/scene/SceneShapes.h"

#include <string>

namespace com::vantrel::models::scene {

// A terrain region of a scene: solid ground of a collision group.
class TerrainDef {
public:
    TerrainDef(std::shared_ptr<ShapeList> shapes, int ID, std::string name, double x, double y,
               int groupID = 0, int fillColor = 0)
        : x(x), y(y), shape(shapes && !shapes->empty() ? shapes->front() : nullptr),
          shapes(std::move(shapes)), ID(ID), name(std::move(name)), groupID(groupID), fillColor(fillColor) {}

    // Physics units when read from a scene.
    double x;
    double y;
    // The first of shapes, null when there is none.
    std::shared_ptr<physics::collision::shapes::PhShape> shape;
    std::shared_ptr<ShapeList> shapes;
    int ID;
    std::string name;
    int groupID;
    // As the scene file stores it.
    int fillColor;
};

} // namespace com::vantrel::models::scene
