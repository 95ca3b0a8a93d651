#pragma once

#include "scripts/Design_5_5_Enemy.h"

namespace scripts {

// The EnemyShield: follows its anchor by velocity, ends after 3 to 5 s, when the anchor goes or when the
// two drift apart, and gives the anchor back its `_shield` when it goes.
class ActorEvents_21 : public com::vantrel::behavior::ActorScript {
public:
    explicit ActorEvents_21(runtime::Args args = {}) : ActorScript(args) {}
    static void registerClass(runtime::Registry& registry);

    void init() override;
    // A reused shield keeps its sheet: its task and listeners sit on its own actor, and the listeners made
    // in its first life serve again.
    bool renew() override {
        _Anchor.set(runtime::Dynamic());
        _end = false;
        return true;
    }
    void end();

    Design_5_5_Enemy::Anchor _Anchor{"Enemy"};
    bool _end = false;

private:
    void follow();

    runtime::Dynamic m_killed;
    runtime::Dynamic m_follow;
};

} // namespace scripts
