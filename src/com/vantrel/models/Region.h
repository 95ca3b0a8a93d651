#pragma once

#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Groups.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Dynamic.h"
#include "runtime/IntHashTable.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace physics::dynamics {
class PhFixtureDef;
}

namespace com::vantrel::models {

// An invisible area that knows which actors are inside it and tells its listeners, once a step, who
// entered and who left. With physics it is a sleeping body of sensor fixtures, and the engine's contact
// listener records the entries and exits during the step; without, it is a rectangle mask, actors enter
// through their simple collision and leave in the region's own update. Its position is its centre;
// sizes are scene pixels.
class Region : public Actor {
public:
    using ShapeList = std::vector<ShapePtr>;

    // Runs both construction phases: the region's own set-up works on the body the second one makes.
    // The shapes (physics units) count with physics, the bounds without.
    Region(Engine* engine, double x, double y, const ShapeList& shapes,
           std::optional<platform::geom::Rectangle> simpleBounds = std::nullopt);
    // A bare region without body or mask, for stand-ins and tests.
    Region() {
        groupID = groups::REGIONS;
        region = true;
    }

    // False for a null actor.
    bool containsActor(const Actor* actor) const;
    // Actor ID to actor ID.
    runtime::IntHashTable<int>& getContainedActors() { return containedActors; }
    // Record an entry or an exit for the next update; a null actor and the ID -1 are ignored.
    void addActor(physics::dynamics::PhActor* actor) override;
    void removeActor(physics::dynamics::PhActor* actor) override;
    // Replaces the fixtures by one of the new size; the top-left corner stays. A circle keeps w as its
    // diameter. Without a body or fixture only the location is applied again.
    void setRegionSize(double w, double h);
    void setRegionDiameter(double d) { setRegionSize(d, d); }
    void resetSize() { setRegionSize(originalWidth, originalHeight); }

    // Reports the entries, then the exits, last first, then the mouse states; both arguments are unused.
    // Without physics it first lets out the actors that left.
    void innerUpdate(double elapsed, bool hudCheck) override;
    // Also empties the region's lists: their callbacks may hold scripts that hold the region.
    void destroy() override;
    // Centres the region on the actor's box.
    void follow(Actor* actor) override;
    double getWidth() const override { return regionWidth; }
    double getHeight() const override { return regionHeight; }
    bool isMouseOver() override;
    // (x, y): the new top-left corner.
    void setLocation(double x, double y) override;

    bool isCircle = false;
    runtime::IntHashTable<int> containedActors;
    // The first shape given, or null.
    ShapePtr copy;
    std::optional<platform::geom::Rectangle> simpleBounds;
    double regionWidth = 0;
    double regionHeight = 0;
    double originalWidth = 0;
    double originalHeight = 0;
    // Called with (actor, list).
    runtime::Dynamic whenActorEntersListeners = runtime::Dynamic::newArray();
    runtime::Dynamic whenActorExitsListeners = runtime::Dynamic::newArray();
    // Not reported yet; an actor that entered and left within one step is in both.
    std::vector<std::shared_ptr<Actor>> justAdded;
    std::vector<std::shared_ptr<Actor>> justRemoved;

private:
    // Without physics: an actor whose mask no longer meets the region's leaves; one the engine no longer
    // knows is dropped unreported.
    void findLeavers();
    void deliver(std::vector<std::shared_ptr<Actor>>& pending, const runtime::Dynamic& listeners);
};

// What regions and terrain share: areas built from a list of shapes that can be resized.
namespace area {

// One fixture per shape, in list order, like `base` but with that shape (none without a body). The
// result is the box around all of the shapes, unturned, in scene pixels rounded half up (width, height).
std::pair<double, double> addShapeFixtures(physics::dynamics::PhBody* body, const Region::ShapeList& shapes,
                                           physics::dynamics::PhFixtureDef base);
// Replaces every fixture of the actor's body by one of a w x h box (physics units) centred on the body,
// or of a circle of diameter w. False, and nothing changed, when there is no body or no fixture.
bool replaceFixtures(Actor& actor, bool isCircle, double w, double h, physics::dynamics::PhFixtureDef def);

} // namespace area

} // namespace com::vantrel::models
