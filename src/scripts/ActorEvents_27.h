#pragma once

#include "scripts/Design_5_5_Enemy.h"

namespace scripts {

// The Clammer: sways about its spawn x, opens and fires a slow ClamShot every few seconds, and spins for
// a while when hit, firing nothing meanwhile.
class ActorEvents_27 : public com::vantrel::behavior::ActorScript {
public:
    explicit ActorEvents_27(runtime::Args args = {}) : ActorScript(args) {}
    static void registerClass(runtime::Registry& registry);

    void init() override;
    void shoot();
    void spin();
    void title();

    double _spawnX = 0;
    bool _assault = false;
    bool _firstspin = false;
};

} // namespace scripts
