#pragma once

#include "scripts/Design_5_5_Enemy.h"

namespace scripts {

// The StarShooter: once awake it slides level with the player, fires a StarShot down, bounces towards the
// middle and rests before hunting again.
class ActorEvents_14 : public com::vantrel::behavior::ActorScript {
public:
    explicit ActorEvents_14(runtime::Args args = {}) : ActorScript(args) {}
    static void registerClass(runtime::Registry& registry);

    void init() override;
    void shoot();
    void title();

    bool _seek = false;
    double _ach = 0;

private:
    void hunt();
};

} // namespace scripts
