#pragma once

#include "scripts/Design_5_5_Enemy.h"

namespace scripts {

// The Mantaray: once awake it slides towards the player's x, lances when level with it (unless a lance is
// still in the upper half), chases faster while lancing, then cools down.
class ActorEvents_67 : public com::vantrel::behavior::ActorScript {
public:
    explicit ActorEvents_67(runtime::Args args = {}) : ActorScript(args) {}
    static void registerClass(runtime::Registry& registry);

    void init() override;
    void lance();

    double _spawnX = 0;
    bool _assault = false;
    bool _Lancing = false;
    bool _Cooling = true;
    runtime::Dynamic _orb;

private:
    void chase();
};

} // namespace scripts
