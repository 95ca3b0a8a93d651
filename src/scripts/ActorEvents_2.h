#pragma once

#include "scripts/Design_5_5_Enemy.h"

namespace scripts {

// The WiggleSquid: wiggles about its spawn point, charges the player in bursts while in the upper half,
// and once turned back by a whirl rises and hurts the enemies it touches.
class ActorEvents_2 : public com::vantrel::behavior::ActorScript {
public:
    explicit ActorEvents_2(runtime::Args args = {}) : ActorScript(args) {}
    static void registerClass(runtime::Registry& registry);

    void init() override;
    // A reused squid keeps its sheet and the listeners of its first life: they and its tasks sit on its
    // own actor.
    bool renew() override {
        _spawnX = _spawnY = _rand = 0;
        _assault = _reverse = false;
        return true;
    }
    void assault();
    void reverse();

    double _spawnX = 0;
    double _spawnY = 0;
    bool _assault = false;
    bool _reverse = false;
    double _rand = 0;

private:
    runtime::Dynamic m_touch;
    runtime::Dynamic m_leave;

    void wiggle();
    void swerve();
    void touch(com::vantrel::models::Actor& other);
};

} // namespace scripts
