#pragma once

#include "com/vantrel/behavior/ActorScript.h"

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
    void forwardMessage(std::string_view) override {}
    void setActorField(std::string_view field, const std::shared_ptr<com::vantrel::models::Actor>& owner) override;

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
