#pragma once

#include "scripts/Design_5_5_Enemy.h"

namespace scripts {

// The Jelly: sways about its spawn x and fires sparks every few seconds while the player is there; it
// also closes the window in which quick hits on it are counted.
class ActorEvents_90 : public com::vantrel::behavior::ActorScript {
public:
    explicit ActorEvents_90(runtime::Args args = {}) : ActorScript(args) {}
    static void registerClass(runtime::Registry& registry);

    void init() override;
    void shoot();

    double _spawnX = 0;
    bool _trip = false;
    double _tripcount = 0;
};

} // namespace scripts
