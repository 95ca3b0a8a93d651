/*
 * Assembles scene and game data in memory as nested dynamic records, using small builders for the
 * shapes, layers and attached snippets that recur. fixtureScene returns the scene record itself,
 * while writeFixtureGame passes the matching game and resource records to the caller's GameFiles.
 * The two are tied together by plain numbers, such as actor type 20 and atlases 3 and 4, so
 * changing an ID on one side means changing it on the other.
 */
#pragma once

// The full fixture scene, "scene-1.jom" of 160 x 96 in tiles of 16, and the game data it names: read by
// the scene model's tests and loaded through the engine by the scene life-cycle tests.

#include "../io/DataFiles.h"

namespace scenefixture {

using datafiles::array;
using datafiles::map;
using datafiles::points;
using datafiles::record;
using runtime::Dynamic;

// The points start at the origin and go round the rectangle, so its place in the scene comes from
// the x and y of the record that holds it. Width and height are cut to whole numbers, while the
// points keep the doubles.
inline Dynamic rect(double w, double h) {
    return record(
        "JomPolyRegion",
        {{"width", int(w)}, {"height", int(h)}, {"points", points({{0, 0}, {w, 0}, {w, h}, {0, h}})}});
}

// The two scroll factors differ, so a reader that mixes up the axes gives a visibly wrong result.
inline Dynamic layer(const char* type, int id, const char* name, int order, int opacity = 100) {
    return record(type, {{"id", id},
                         {"name", name},
                         {"order", order},
                         {"opacity", opacity},
                         {"blendmode", "normal"},
                         {"scrollFactorX", 1.0},
                         {"scrollFactorY", 0.5}});
}

inline Dynamic attached(int id, Dynamic properties = array({})) {
    return map({{"id", id}, {"enabled", true}, {"properties", properties}});
}

// Two placed actors (the second of no type), five layers, a joint of each kind and a bare joint record,
// three regions, a terrain region, an outline and atlases 3, 4, 3.
inline Dynamic fixtureScene() {
    // Both actors share these fixed values and differ in the parameters alone. The instance names
    // group 9, whereas type 20 is in group 5, which lets a test tell which of the two was used.
    // Each carries snippet 2 with one int property of value 4.
    auto instance = [](int aid, int type, double angle, double sx, double sy) {
        return map(
            {{"aid", aid},
             {"id", type},
             {"x", 5},
             {"y", 6},
             {"z", 1},
             {"orderInLayer", 0},
             {"angle", angle},
             {"scaleX", sx},
             {"scaleY", sy},
             {"groupID", 9},
             {"customized", true},
             {"snippets", array({attached(2, array({map({{"id", 0}, {"type", "int"}, {"value", 4}})}))})}});
    };
    auto joint = [](const char* type, int id, std::initializer_list<std::pair<const char*, Dynamic>> extra) {
        auto r = record(type, {{"id", id}, {"actor1", 1}, {"actor2", -1}, {"collide", true}});
        // The extra fields are set after the common ones, so an extra with the same key would
        // replace the common value. An empty list leaves the bare record that the last joint uses.
        for (const auto& [key, value] : extra)
            r.set(key, value);
        return r;
    };
    // The values include several edge cases. Actor 1 has a scale of 0 and a fractional angle, and
    // atlas 3 is listed twice. Snippet 7 has a property while snippet 2 takes the empty default.
    // Regions 1 and 2 leave out x and y, so a reader must cope without them. The "L" outline has
    // six corners: a 20 x 20 square lacking the quarter from (10, 10) to (20, 20), which makes it
    // concave.
    return record(
        "JomScene",
        {{"id", 1},
         {"width", 160},
         {"height", 96},
         {"tileWidth", 16},
         {"tileHeight", 16},
         {"gravityX", 0.5},
         {"gravityY", 10.0},
         {"eventSnippetID", 7},
         {"depth", 0},
         {"actorInstances", array({instance(1, 20, 45.9, 0, 2), instance(2, 99, 0, 1, 1)})},
         {"snippets",
          array({attached(7, array({map({{"id", 1}, {"type", "int"}, {"value", 3}})})), attached(2)})},
         {"layers", array({record("JomColorBackground", {{"color", 0x112233}}),
                           record("JomGradientBackground", {{"color1", 0x010203}, {"color2", 0x040506}}),
                           layer("JomInteractiveLayer", 1, "Front", 0, 50),
                           layer("JomImageBackground", 2, "Sky", 1), layer("JomLayer", 3, "Bare", 2)})},
         {"joints",
          array({joint("JomStickJoint", 0, {{"damping", 0.5}, {"frequency", 2.0}}),
                 joint("JomHingeJoint", 1, {{"motor", true}, {"speed", 2.0}, {"torque", 30.0}}),
                 joint("JomSlidingJoint", 2, {{"x", 3.0}, {"y", 4.0}, {"lower", -50.0}, {"upper", 50.0}}),
                 joint("JomJoint", 3, {})})},
         {"regions",
          array(
              {map({{"id", 0}, {"name", "Box"}, {"x", 100}, {"y", 50}, {"shape", rect(48, 32)}}),
               map({{"id", 1},
                    {"name", "L"},
                    {"shape", record("JomPolyRegion",
                                     {{"width", 20},
                                      {"height", 20},
                                      {"points",
                                       points({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}})}})}}),
               map({{"id", 2}, {"name", "Round"}, {"shape", record("JomCircle", {{"radius", 8.0}})}})})},
         {"terrainRegions", array({map({{"id", 4},
                                        {"name", "Ground"},
                                        {"x", 100},
                                        {"y", 50},
                                        {"groupID", 1},
                                        {"color", 0x445566},
                                        {"shape", rect(20, 10)}})})},
         {"terrain", array({map({{"position", map({{"x", 3.0}, {"y", 4.0}})},
                                 {"points", points({{0, 0}, {30, 0}, {30, 20}})}})})},
         {"atlasMembers", array({3, 4, 3})}});
}

// Atlases 3 and 4 (4 used by every scene), group 5 and actor type 20 in it, a font 30 and a background 40.
inline void writeFixtureGame(datafiles::GameFiles& files) {
    // Atlas 4 is marked for use in all scenes and atlas 3 has no such key, so 3 comes in through
    // the scene's own list.
    files.game(
        record("JomGame",
               {{"groups", array({map({{"id", 5}, {"name", "Fish"}})})},
                {"atlases",
                 array({map({{"id", 3}, {"name", "Own"}, {"members", array({})}}),
                        map({{"id", 4}, {"name", "All"}, {"allScenes", true}, {"members", array({})}})})}}));
    // Type 99 isn't among these resources, so the scene's second actor has nothing to resolve to.
    // Group 5, named by type 20, must stay in the game record above.
    files.resources(
        array({record("JomActorType", {{"id", 20}, {"name", "Fish"}, {"groupID", 5}, {"eventSnippetID", -1}}),
               record("JomFont", {{"id", 30}, {"name", "F"}}),
               record("JomBackground", {{"id", 40}, {"name", "Sky"}})}));
}

} // namespace scenefixture
