#pragma once

#include "com/vantrel/models/scene/SceneShapes.h"

namespace com::vantrel::models::collision {
class Mask;
}

namespace com::vantrel::models::scene {

// A terrain outline of a scene: a closed chain of edge shapes.
class Wireframe {
public:
    Wireframe(double x, double y, double width, double height, std::shared_ptr<ShapeList> shape,
              std::shared_ptr<collision::Mask> shape2)
        : x(x), y(y), shape(std::move(shape)), shape2(std::move(shape2)), width(width), height(height) {}

    // As the scene file stores it.
    double x;
    double y;
    // The outline's edges, physics units.
    std::shared_ptr<ShapeList> shape;
    // A simple-collision mask of the outline; none for an outline read from a scene.
    std::shared_ptr<collision::Mask> shape2;
    // Physics units.
    double width;
    double height;
};

} // namespace com::vantrel::models::scene
