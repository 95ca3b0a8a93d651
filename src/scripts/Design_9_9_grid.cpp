/*
 * Holds a table of six spawn points, filled once by the constructor, and a list of point numbers
 * that the two row events build. Row 1 replaces the list and row 2 adds to it, so a wave using
 * both needs row 1 first.
 */
#include "scripts/Design_9_9_grid.h"

#include "com/vantrel/behavior/Script.h"
#include "runtime/Registry.h"

namespace scripts {

using com::vantrel::behavior::Script;

Design_9_9_grid::Design_9_9_grid(runtime::Args args) : SceneScript(args) {
    _gridpoints = runtime::Dynamic::newMap();
    const char* columns[] = {".23", ".48", ".73"};
    const char* rows[] = {".22", ".36"};
    for (int point = 1; point <= 6; ++point) {
        const std::string key = std::to_string(point);
        // Points run left to right, then down: point 5 takes column 4 % 3 = 1 and row 4 / 3 = 1,
        // so ".48" and ".36".
        _gridpoints.set(key + "X", std::string(columns[(point - 1) % 3]));
        _gridpoints.set(key + "Y", std::string(rows[(point - 1) / 3]));
    }
}

void Design_9_9_grid::registerClass(runtime::Registry& registry) {
    using T = Design_9_9_grid;
    registry.define<T>("scripts.Design_9_9_grid", "com.vantrel.behavior.SceneScript")
        .field("_gridpoints", &T::_gridpoints)
        .field("_grid", &T::_grid)
        .method("_customEvent_row1", &T::_customEvent_row1)
        .method("_customEvent_row2", &T::_customEvent_row2);
    Script::setNameMap("scripts.Design_9_9_grid", {{"grid_points", "_gridpoints"}, {"grid", "_grid"}});
}

void Design_9_9_grid::_customEvent_row1() {
    _grid = runtime::Dynamic::newArray({1, 2, 3});
}

void Design_9_9_grid::_customEvent_row2() {
    // Without an earlier row 1 there is no list to push to, so this one starts empty and ends as
    // 4, 5, 6.
    if (!_grid.ifArray()) {
        _grid = runtime::Dynamic::newArray();
    }
    for (int point = 4; point <= 6; ++point) {
        _grid.push(point);
    }
}

} // namespace scripts
