#pragma once

#include "scripts/Design_5_5_Enemy.h"

namespace scripts {

// The Octopod: fades out drifting to the middle, surfaces above the player, shoots, summons squids and
// fades again; a hit interrupts the cycle. The title's creatures page runs its display mode instead.
class ActorEvents_49 : public com::vantrel::behavior::ActorScript {
public:
    explicit ActorEvents_49(runtime::Args args = {}) : ActorScript(args) {}
    static void registerClass(runtime::Registry& registry);

    void init() override;
    void hide();
    void pop();
    void hit();
    void title();

    bool _hit = false;
    double _hittimer = 0;
    double _hide = 100;
    double _pop = 100;

private:
    void towardsMiddle(double low, double high);
    void show(bool visible);
    void shoot();
    void summon();
    void summonOne();
};

} // namespace scripts
