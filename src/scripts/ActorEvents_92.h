#pragma once

#include "scripts/Design_5_5_Enemy.h"

namespace scripts {

// The JellySpark: aimed at the player at launch, then zig-zags in jolts and dashes towards a point below
// the screen at the player's launch x, or above it once whirled.
class ActorEvents_92 : public com::vantrel::behavior::ActorScript {
public:
    explicit ActorEvents_92(runtime::Args args = {}) : ActorScript(args) {}
    static void registerClass(runtime::Registry& registry);

    void init() override;
    // A reused spark keeps its sheet: its tasks sit on its own actor.
    bool renew() override {
        _collision = false;
        _targetx = 40;
        return true;
    }
    void jolt();

    bool _collision = false;
    double _targetx = 40;

private:
    void dash();
};

} // namespace scripts
