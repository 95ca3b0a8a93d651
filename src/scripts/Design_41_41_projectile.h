#pragma once

#include "com/vantrel/behavior/ActorScript.h"
#include "scripts/EnabledFlag.h"

#include <memory>
#include <string_view>

namespace com::vantrel::models::actor {
class Collision;
}

namespace scripts {

// "projectile", carried by every shot: what a shot does when it touches the player, an enemy, a shield
// bubble or another shot, chosen by its flags alone; and the counters of the weapon achievements.
class Design_41_41_projectile : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void init() override;
    // A reused shot keeps its script: its flags start false again and its listeners are the ones made
    // in its first life, so a shot fired again allocates nothing.
    bool renew() override;
    void forwardMessage(std::string_view) override {}
    void setActorField(std::string_view field,
                       const std::shared_ptr<com::vantrel::models::Actor>& owner) override;

    // How far a whirl throws an enemy: sideways away from the whirler and up or down, each drawn from its
    // range, eased out over the seconds.
    struct Whirl {
        int dxLow;
        int dxHigh;
        int dyLow;
        int dyHigh;
        double seconds;
    };
    // Marks an enemy not yet whirled as whirled and throws it, with the reflect effect and a burst of 8
    // at the whirler; false for one already whirled. Shared with the bubble shield.
    static bool whirlAway(const com::vantrel::models::Actor& from, com::vantrel::models::Actor& enemy,
                          const Whirl& whirl);

    bool _player = false;
    bool _enemy = false;
    bool _heal = false;
    bool _pierce = false;
    bool _reflect = false;
    bool _snare = false;
    bool _whirl = false;
    bool _collision = false;
    bool _whirld = false;
    bool _whirled = false;
    bool _shield = false;

private:
    // Made once, in the first init: the listener for the touches, "_reflect" and the death.
    runtime::Dynamic m_touchListener;
    runtime::Dynamic m_reflectListener;
    runtime::Dynamic m_killedListener;
    EnabledFlag m_enabled;

    void makeListeners();
    bool enabled() const;
    void onCollision(const com::vantrel::models::actor::Collision& event);
    void touchPlayer(com::vantrel::models::Actor& player);
    void touchEnemy(com::vantrel::models::Actor& enemy);
    void touchShieldBubble(com::vantrel::models::Actor& bubble);
    void touchShot(com::vantrel::models::Actor& other);
    // The shared 100 ms guard of the player and the shield bubbles: false while it runs.
    bool takeGuard();
    void setOwnFlag(std::string_view field, bool& flag, bool value);
    void turnAround(com::vantrel::models::Actor& shot);
    void burst(int count);
    void remove();
};

} // namespace scripts
