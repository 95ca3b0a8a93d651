#pragma once

#include <memory>
#include <vector>

namespace physics::collision::shapes {
class PhShape;
}

namespace com::vantrel::models::scene {

// The physics shapes of a region, terrain region or terrain outline, in physics units. Shared: a
// definition keeps the very list it was given.
using ShapeList = std::vector<std::shared_ptr<physics::collision::shapes::PhShape>>;

} // namespace com::vantrel::models::scene
