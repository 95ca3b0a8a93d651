// The scene's regions and terrain regions: making, registering, finding and removing them.
#include "com/vantrel/Engine.h"
#include "com/vantrel/models/Groups.h"
#include "com/vantrel/models/Region.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/Terrain.h"
#include "com/vantrel/models/actor/Group.h"
#include "com/vantrel/models/scene/RegionDef.h"
#include "com/vantrel/models/scene/TerrainDef.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "runtime/Trace.h"

#include <algorithm>
#include <string>

namespace com::vantrel {

using models::Region;
using models::Terrain;

namespace {

// A box of width x height pixels centred on the body's origin.
Engine::ShapePtr boxShape(double width, double height) {
    auto box = std::make_shared<physics::collision::shapes::PhPolygonShape>();
    // setAsBox is handed half of each side, so a box 64 pixels wide goes in as half of
    // toPhysicalUnits(64).
    box->setAsBox(Engine::toPhysicalUnits(width) / 2, Engine::toPhysicalUnits(height) / 2);
    return box;
}

// The radius comes in pixels and is converted here, so callers never pass physics units.
Engine::ShapePtr circleShape(double radius) {
    return std::make_shared<physics::collision::shapes::PhCircleShape>(Engine::toPhysicalUnits(radius));
}

// The definition's shapes, as the areas take them.
Region::ShapeList shapesOf(const std::shared_ptr<models::scene::ShapeList>& shapes) {
    // A definition without a shape list gives an empty list, so the constructors that take it need
    // no null check.
    return shapes ? Region::ShapeList(shapes->begin(), shapes->end()) : Region::ShapeList{};
}

// Puts the area's centre where its top-left corner at (x, y) puts it.
void placeByCorner(models::Actor& area, double x, double y) {
    // Half the size is added because setXY places the centre: a 40 x 20 area with its corner at
    // (100, 50) gets its centre at (120, 60). The area must have its size by now, so this runs
    // after construction.
    area.setXY(x + area.getWidth() / 2, y + area.getHeight() / 2);
}

} // namespace

// --- Regions ---

void Engine::loadRegions() {
    // Cleared before the early return, so a scene without regions leaves an empty table rather
    // than the entries of the scene before.
    regions.clear();
    if (!scene || !scene->regions) {
        return;
    }
    for (const auto& [key, def] : *scene->regions) {
        if (!def) {
            continue;
        }
        auto region =
            std::make_shared<Region>(this, def->x, def->y, shapesOf(def->shapes), def->simpleBounds);
        region->setName(def->name);
        // Without physics the region stays where its bounds put it.
        if (!NO_PHYSICS) {
            placeByCorner(*region, def->x, def->y);
        }
        // The ID has to be set before addRegion, which uses it as the key; a definition whose ID
        // is -1 is numbered there.
        region->ID = def->ID;
        addRegion(region);
    }
}

// Registers the region under its ID. An ID of -1 stands for "not numbered yet" and is replaced by
// the next free one; any other ID is kept as given.
void Engine::addRegion(const std::shared_ptr<Region>& region) {
    if (!region) {
        return;
    }
    if (region->ID == -1) {
        region->ID = nextRegionID();
    }
    regions.set(region->ID, region);
    // Without physics the region is also a child of the REGIONS group, if that group exists.
    // removeRegion has to undo both registrations, so a change here needs its counterpart there.
    if (NO_PHYSICS) {
        if (const auto group = groups.find(models::groups::REGIONS); group != groups.end()) {
            group->second->addChild(region);
        }
    }
}

// With offset, (x, y) is the top-left corner and the region is moved by half its size; without it
// the region stays where its constructor put it. The shape is moved into the list, so the caller's
// pointer is not used again.
std::shared_ptr<Region> Engine::createRegion(double x, double y, ShapePtr shape, bool offset) {
    auto region = std::make_shared<Region>(this, x, y, Region::ShapeList{std::move(shape)});
    if (offset) {
        placeByCorner(*region, x, y);
    }
    addRegion(region);
    return region;
}

// Without physics no shape is built: the region gets a plain rectangle as its bounds and keeps (x,
// y) as passed, with no shift by half the size. With physics the same arguments go through
// createRegion as a corner.
std::shared_ptr<Region> Engine::createBoxRegion(double x, double y, double width, double height) {
    if (NO_PHYSICS) {
        auto region = std::make_shared<Region>(this, x, y, Region::ShapeList{},
                                               platform::geom::Rectangle{0, 0, width, height});
        addRegion(region);
        return region;
    }
    return createRegion(x, y, boxShape(width, height), true);
}

std::shared_ptr<Region> Engine::createCircularRegion(double x, double y, double radius) {
    if (NO_PHYSICS) {
        // Without physics the circle is represented by its bounding square: a radius of 16 gives a
        // 32 x 32 rectangle.
        auto region = std::make_shared<Region>(this, x, y, Region::ShapeList{},
                                               platform::geom::Rectangle{0, 0, 2 * radius, 2 * radius});
        addRegion(region);
        return region;
    }
    return createRegion(x, y, circleShape(radius), true);
}

// One above the highest ID in use. Starting at -1 makes the first number 0 in an empty table; with
// IDs 0 and 3 the result is 4, so gaps are not filled, but removing the highest region makes its
// number available again.
int Engine::nextRegionID() const {
    int highest = -1;
    for (const auto item : regions) {
        if (item.value) {
            highest = std::max(highest, item.value->ID);
        }
    }
    return highest + 1;
}

void Engine::removeRegion(int regionID) {
    // This local pointer keeps the region alive after the table lets go of it, as destroy and
    // removeChild still need it.
    const std::shared_ptr<Region> region = getRegion(regionID);
    if (!region) {
        runtime::trace("Region " + std::to_string(regionID) + " does not exist.");
        return;
    }
    // Out of the table first, so a lookup by this ID made during destroy no longer finds the
    // region.
    regions.remove(regionID);
    region->destroy();
    if (NO_PHYSICS) {
        if (const auto group = groups.find(models::groups::REGIONS); group != groups.end()) {
            group->second->removeChild(region.get());
        }
    }
}

std::shared_ptr<Region> Engine::getRegion(int regionID) const {
    return regions.get(regionID);
}

bool Engine::isInRegion(const models::Actor* actor, const Region* region) const {
    // Existence is judged by the region's ID being in the table. A null region takes the same
    // path, with a trace and false.
    if (!region || !regions.exists(region->ID)) {
        runtime::trace("Region does not exist.");
        return false;
    }
    return region->containsActor(actor);
}

// --- Terrain regions ---

void Engine::loadTerrainRegions() {
    terrainRegions.clear();
    // Without physics no terrain region is loaded from the scene, though the table has been
    // emptied already.
    if (NO_PHYSICS || !scene || !scene->terrainRegions) {
        return;
    }
    for (const auto& [key, def] : *scene->terrainRegions) {
        if (!def) {
            continue;
        }
        auto terrain = std::make_shared<Terrain>(this, def->x, def->y, shapesOf(def->shapes), def->groupID,
                                                 def->fillColor);
        terrain->setName(def->name);
        // The definition's corner is in physics units.
        terrain->setX(terrain->regionWidth / 2 + def->x * physicsScale);
        // The corner is scaled first and half the size added after: with a regionHeight of 40, a
        // def->y of 3 and a physicsScale of 10, y becomes 20 + 30 = 50. placeByCorner would not do
        // here, as it adds the corner unscaled.
        terrain->setY(terrain->regionHeight / 2 + def->y * physicsScale);
        terrain->ID = def->ID;
        addTerrainRegion(terrain);
    }
}

// Follows the same -1 rule as addRegion, but uses a table of its own and joins no group.
void Engine::addTerrainRegion(const std::shared_ptr<Terrain>& terrain) {
    if (!terrain) {
        return;
    }
    if (terrain->ID == -1) {
        terrain->ID = nextTerrainRegionID();
    }
    terrainRegions[terrain->ID] = terrain;
}

std::shared_ptr<Terrain> Engine::createTerrainRegion(double x, double y, ShapePtr shape, bool offset,
                                                     int groupID) {
    auto terrain = std::make_shared<Terrain>(this, x, y, Terrain::ShapeList{std::move(shape)}, groupID);
    if (offset) {
        placeByCorner(*terrain, x, y);
    }
    addTerrainRegion(terrain);
    return terrain;
}

std::shared_ptr<Terrain> Engine::createBoxTerrainRegion(double x, double y, double width, double height,
                                                        int groupID) {
    return createTerrainRegion(x, y, boxShape(width, height), true, groupID);
}

std::shared_ptr<Terrain> Engine::createCircularTerrainRegion(double x, double y, double radius, int groupID) {
    return createTerrainRegion(x, y, circleShape(radius), true, groupID);
}

// Counts apart from nextRegionID, so a region and a terrain region may carry the same number.
int Engine::nextTerrainRegionID() const {
    int highest = -1;
    for (const auto& [key, terrain] : terrainRegions) {
        if (terrain) {
            highest = std::max(highest, terrain->ID);
        }
    }
    return highest + 1;
}

void Engine::removeTerrainRegion(int terrainRegionID) {
    const auto found = terrainRegions.find(terrainRegionID);
    if (found == terrainRegions.end()) {
        runtime::trace("Terrain region " + std::to_string(terrainRegionID) + " does not exist.");
        return;
    }
    // Copied before the erase, which invalidates the iterator and drops the table's own reference;
    // destroy then still has an object to work on.
    const std::shared_ptr<Terrain> terrain = found->second;
    terrainRegions.erase(found);
    if (terrain) {
        terrain->destroy();
    }
}

std::shared_ptr<Terrain> Engine::getTerrainRegion(int terrainRegionID) const {
    const auto found = terrainRegions.find(terrainRegionID);
    return found == terrainRegions.end() ? nullptr : found->second;
}

} // namespace com::vantrel
