#pragma once

#include "com/vantrel/behavior/SceneScript.h"
#include "runtime/Dynamic.h"

namespace scripts {

// "grid": the six spawn points of the wave formations, as fractions of the screen, and the points still
// free in this wave.
class Design_9_9_grid : public com::vantrel::behavior::SceneScript {
public:
    explicit Design_9_9_grid(runtime::Args args = {});

    static void registerClass(runtime::Registry& registry);

    void init() override {}
    void forwardMessage(std::string_view) override {}

    // Points 1, 2 and 3, dropping what was left of the last wave.
    void _customEvent_row1();
    // Appends points 4, 5 and 6.
    void _customEvent_row2();

    // "1X" to "6Y": the fractions, as texts.
    runtime::Dynamic _gridpoints;
    // The free point numbers; none until the first row.
    runtime::Dynamic _grid;
};

} // namespace scripts
