// The scene's regions, terrain regions and terrain outlines, read from their shape records.
#include "com/vantrel/Engine.h"
#include "com/vantrel/io/ShapeReader.h"
#include "com/vantrel/io/jom/scene/physics/JomRegion.h"
#include "com/vantrel/io/jom/scene/physics/JomTerrainRegion.h"
#include "com/vantrel/io/jom/shape/JomCircle.h"
#include "com/vantrel/io/jom/shape/JomPoint.h"
#include "com/vantrel/io/jom/shape/JomPolyRegion.h"
#include "com/vantrel/io/jom/shape/JomWireframe.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/scene/RegionDef.h"
#include "com/vantrel/models/scene/TerrainDef.h"
#include "com/vantrel/models/scene/Wireframe.h"
#include "com/vantrel/utils/PolyDecompBayazit.h"
#include "jom/core/JomType.h"
#include "jom/io/JomListOf.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "runtime/Trace.h"

namespace com::vantrel::models {

namespace jp = io::jom::scene::physics;
using io::jom::shape::JomCircle;
using io::jom::shape::JomPolyRegion;

namespace {

// Only the radius is set here, converted from pixels; the shape keeps its default centre.
std::shared_ptr<physics::collision::shapes::PhCircleShape> circleOf(double radiusPixels) {
    auto circle = std::make_shared<physics::collision::shapes::PhCircleShape>();
    circle->setRadius(Engine::toPhysicalUnits(radiusPixels));
    return circle;
}

// Used for the traces about unusable shapes. A value that is not an object, or whose type is
// unknown, gives the fallback text instead of failing.
std::string shapeName(const runtime::Dynamic& shape) {
    if (auto* object = dynamic_cast<::jom::core::JomObject*>(shape.ifObject()))
        if (const auto* type = object->getJomType())
            return type->getName();
    return "no shape";
}

// One definition per record, in list order, each under its ID; a later one replaces an earlier.
template <class Table, class List, class Read>
std::shared_ptr<Table> readByID(List& list, Read read) {
    auto result = std::make_shared<Table>();
    // The list hands out its records through its own cursor, so the count is taken first and
    // getNextObject is called exactly once per round. The reader must not return null, because the
    // ID is taken from its result.
    const int count = list.length();
    for (int i = 0; i < count; ++i) {
        auto def = read(list.getNextObject());
        // Taken before the call: the order in which arguments are evaluated is unspecified, so def
        // could already be moved from when its ID is read.
        const int id = def->ID;
        result->set(id, std::move(def));
    }
    return result;
}

} // namespace

std::shared_ptr<Scene::RegionTable> Scene::readRegions(::jom::io::JomListOf<jp::JomRegion>& list) {
    return readByID<RegionTable>(list, [this](jp::JomRegion& record) { return readRegion(record); });
}

std::shared_ptr<scene::RegionDef> Scene::readRegion(jp::JomRegion& record) {
    const int id = record.getId();
    const std::string regionName = record.getName();
    const double x = record.getX();
    const double y = record.getY();
    // A new list for each region keeps the shapes of the previous one out. The polygon callback
    // appends to it through the member, so it must exist before the decomposition starts.
    shapeList = std::make_shared<scene::ShapeList>();
    std::optional<platform::geom::Rectangle> bounds;
    runtime::Dynamic shape = record.getShape();
    if (auto polygon = shape.objectAs<JomPolyRegion>()) {
        // Set before the decomposition, because addPolygonPiece reads both sizes for every piece.
        currW = polygon->getWidth();
        currH = polygon->getHeight();
        if (Engine::NO_PHYSICS) {
            bounds = platform::geom::Rectangle{0, 0, static_cast<double>(currW), static_cast<double>(currH)};
        } else {
            // The outline may be concave, so it is cut into convex pieces. Each piece comes back
            // through the callback and adds one shape, which lets a single region hold several.
            utils::PolyDecompBayazit pieces(io::ShapeReader::readPoints(polygon->getPoints()));
            pieces.decompose([this](utils::PolyDecompBayazit& piece) { addPolygonRegion(piece); });
        }
    } else if (auto circle = shape.objectAs<JomCircle>()) {
        // The box spans the diameter: a radius of 10 gives a box of 20 by 20 with its corner at 0,
        // 0.
        const double radius = circle->getRadius();
        if (Engine::NO_PHYSICS)
            bounds = platform::geom::Rectangle{0, 0, radius * 2, radius * 2};
        else
            shapeList->push_back(circleOf(radius));
    } else {
        // The region is still built, with an empty shape list and no bounds, so its ID stays in
        // the table and readByID gets the non-null result it needs.
        runtime::trace("Region " + std::to_string(id) + " has " + shapeName(shape) +
                       " for a shape; it stays empty");
    }
    return std::make_shared<scene::RegionDef>(shapeList, id, regionName, x, y, 0, bounds);
}

std::shared_ptr<Scene::TerrainTable>
Scene::readTerrainRegions(::jom::io::JomListOf<jp::JomTerrainRegion>& list) {
    return readByID<TerrainTable>(list,
                                  [this](jp::JomTerrainRegion& record) { return readTerrainRegion(record); });
}

std::shared_ptr<scene::TerrainDef> Scene::readTerrainRegion(jp::JomTerrainRegion& record) {
    const int id = record.getId();
    const std::string regionName = record.getName();
    const int groupID = record.getGroupID();
    // Converted here, unlike in readRegion, which passes its position on in pixels.
    const double x = Engine::toPhysicalUnits(record.getX());
    const double y = Engine::toPhysicalUnits(record.getY());
    const int color = record.getColor();
    shapeList = std::make_shared<scene::ShapeList>();
    runtime::Dynamic shape = record.getShape();
    // Terrain regions have shapes with or without physics.
    if (auto polygon = shape.objectAs<JomPolyRegion>()) {
        // The same working fields as in readRegion, so the two readers cannot be interleaved: each
        // region must be finished before the next one begins.
        currW = polygon->getWidth();
        currH = polygon->getHeight();
        utils::PolyDecompBayazit pieces(io::ShapeReader::readPoints(polygon->getPoints()));
        pieces.decompose([this](utils::PolyDecompBayazit& piece) { addPolygonTerrain(piece); });
    } else if (auto circle = shape.objectAs<JomCircle>()) {
        shapeList->push_back(circleOf(circle->getRadius()));
    } else {
        // As with regions, a definition without shapes is returned rather than null.
        runtime::trace("Terrain region " + std::to_string(id) + " has " + shapeName(shape) +
                       " for a shape; it stays empty");
    }
    return std::make_shared<scene::TerrainDef>(shapeList, id, regionName, x, y, groupID, color);
}

// Regions and terrain share the same handling of a piece; what differs is the definition that
// receives the list afterwards.
void Scene::addPolygonRegion(utils::PolyDecompBayazit& piece) {
    addPolygonPiece(piece);
}

void Scene::addPolygonTerrain(utils::PolyDecompBayazit& piece) {
    addPolygonPiece(piece);
}

// Relies on shapeList, currW and currH as set by the reader that started the decomposition. The
// size passed on is that of the whole polygon, not of this piece, so all pieces are placed against
// the same frame.
void Scene::addPolygonPiece(utils::PolyDecompBayazit& piece) {
    std::string points;
    for (const auto& point : piece.points)
        points += (points.empty() ? "" : ",") + point.toString();
    runtime::trace("THE POLY: [" + points + "]");
    runtime::trace(std::to_string(currW) + ", " + std::to_string(currH));
    auto made = io::ShapeReader::createPolygon("JomPolyRegion", piece.points, currW, currH);
    // Ownership of the new polygon moves into the list, so made.polygon must not be used after
    // this.
    shapeList->push_back(std::shared_ptr<physics::collision::shapes::PhShape>(std::move(made.polygon)));
}

std::shared_ptr<Scene::WireframeList>
Scene::readWireframes(::jom::io::JomListOf<io::jom::shape::JomWireframe>& list) {
    // Returned empty rather than null without physics, so a caller can walk it either way.
    auto result = std::make_shared<WireframeList>();
    if (Engine::NO_PHYSICS)
        return result;
    const int count = list.length();
    for (int i = 0; i < count; ++i) {
        auto& record = list.getNextObject();
        const platform::geom::Point position = io::ShapeReader::readPoint(record.getPosition());
        // No size is passed, unlike for region pieces; the outline's width and height are taken
        // from the resulting edge table instead.
        auto made =
            io::ShapeReader::createPolygon("JomWireframe", io::ShapeReader::readPoints(record.getPoints()));
        auto edges = std::make_shared<scene::ShapeList>();
        double width = 0;
        double height = 0;
        // Without an edge table the outline keeps a size of 0 by 0 and no edges, but is still
        // added, so the result has one entry per record in list order.
        if (made.edgeTable) {
            // Each edge becomes a shape of its own, held by the new list independently of the
            // temporary edge table.
            for (const auto& edge : made.edgeTable->edges)
                edges->push_back(std::make_shared<physics::collision::shapes::PhEdgeShape>(edge));
            width = made.edgeTable->width;
            height = made.edgeTable->height;
        }
        result->push_back(
            std::make_shared<scene::Wireframe>(position.x, position.y, width, height, edges, nullptr));
    }
    return result;
}

} // namespace com::vantrel::models
