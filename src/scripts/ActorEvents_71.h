#pragma once

#include "scripts/Design_5_5_Enemy.h"

namespace scripts {

// The MantaLance: keeps to its Mantaray's x centre while the Mantaray lives, then flies straight on.
class ActorEvents_71 : public com::vantrel::behavior::ActorScript {
public:
    explicit ActorEvents_71(runtime::Args args = {}) : ActorScript(args) {}
    static void registerClass(runtime::Registry& registry);

    void init() override;
    // A reused lance keeps its sheet: its listener sits on its own actor and serves again.
    bool renew() override {
        _collision = false;
        _Anchor.set(runtime::Dynamic());
        _Bye = false;
        return true;
    }

    bool _collision = false;
    Design_5_5_Enemy::Anchor _Anchor{"ActorEvents_67"};
    bool _Bye = false;

private:
    runtime::Dynamic m_follow;
};

} // namespace scripts
