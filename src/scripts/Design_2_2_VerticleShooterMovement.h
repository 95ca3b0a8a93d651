#pragma once

#include "com/vantrel/behavior/ActorScript.h"
#include "runtime/Dynamic.h"
#include "scripts/EnabledFlag.h"
#include "scripts/GameRules.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace com::vantrel::graphics {
class G;
}

namespace scripts {

// "Movement", the player's behaviour: the run's stats, energy and powers, steering and firing, power-ups
// and buffs, regeneration, damage, revive and the end of the run. Everything else reaches it by name.
class Design_2_2_VerticleShooterMovement : public com::vantrel::behavior::ActorScript {
public:
    // The registry's factory form, as the base's; sets the attributes' defaults.
    explicit Design_2_2_VerticleShooterMovement(runtime::Args args = {});
    using ActorPtr = std::shared_ptr<com::vantrel::models::Actor>;

    void init() override;
    void forwardMessage(std::string_view) override {}
    void setActorField(std::string_view field, const ActorPtr& owner) override;

    // The selected power's cost from a player's "Movement": `_powercost2` at the integer part of `_power`,
    // 0 outside the list. Shared with the ability icon.
    static double costOfSelectedPower(const runtime::Dynamic& costs, double power);
    // The live actors of a type, walked by index so that the list may change meanwhile.
    static GameRules::LiveList liveActorsOfType(int typeID);

    // --- Custom events ---
    void getstats();
    void power(int index);
    void snare();
    void regen();
    void powerup();
    void poweruptick();
    void buff();
    void pickuptext();
    // The shown pickup text's 2 s are up: the next one in the list follows.
    void pickuptextGone();
    void dmg();
    void revive();

    // --- Attributes ---
    double _Move = 0;
    bool _Invert = false;
    bool _Control = false;
    runtime::Dynamic _ShieldAnchor;
    double _Shield = 0;
    bool _firecooldown = false;
    double _firerate = 1;
    double _energy = 30;
    double _power = 2;
    double _fireratemult = 1;
    double _speedmult = 1;
    double _regenmult = 1;
    bool _powercooldown = false;
    double _buffduramult = 1;
    std::string _powertext;
    bool _invuln = false;
    double _regen = 1;
    double _speed = 1;
    double _buffdura = 1;
    runtime::Dynamic _bufflist;
    bool _damaged = false;
    runtime::Dynamic _powercost2;
    runtime::Dynamic _buffs;
    bool _buff = false;
    runtime::Dynamic _poweruptext;
    double _SpeedUp = 1;
    double _PickupText = 0;
    runtime::Dynamic _pickuplist;
    runtime::Dynamic _unlockedpowers;
    double _revive = 0;
    double _magnet = 0;

private:
    // Asked by the listeners heard every step.
    EnabledFlag m_enabled;
    bool enabled() const { return m_enabled(*this); }
    void steer();
    void fire();
    // After spending: a power no longer affordable sends the ability icons to "end", then "empty".
    void refreshIconAfterSpending();
    // Icons not showing "empty" go to "end", then "empty" 250 ms later.
    void emptyIcons();
    // Icons showing "empty" go to "fill", then "full" 250 ms later, when the selected power is affordable;
    // unless `whileCooling`, only while the powers are not cooling down.
    void refillIcons(bool whileCooling);
    void showEnergy();
    void startBuff(const std::string& key);
    void addHeart();
    void flash(double amount, int length);
    void sparks(int count, double spanMs, int dx, int dyLow, int dyHigh);
    void drawTimers(com::vantrel::graphics::G& g);
    double buffValue(std::string_view key) const;
    // Runs `body` after `ms`, tied to the player's actor.
    void later(double ms, std::function<void()> body);
    // The same for one of the script's own steps, with no function value: the hot ticks allocate nothing.
    template <void (Design_2_2_VerticleShooterMovement::*Step)()>
    void later(double ms) {
        Script::runStepLater(
            ms, false, weak_from_this(),
            [](runtime::Object& held) { (static_cast<Design_2_2_VerticleShooterMovement&>(held).*Step)(); },
            actor);
    }
    // Steps for `later`: a cooldown's end and a flash's end.
    void endFireCooldown() { _firecooldown = false; }
    void endPowerCooldown() { _powercooldown = false; }
    void clearFlash();
    // One of the hyper mode's particles at the player.
    void hyperParticle();
    // The hyper sound now and `More` times after it, 150 ms apart, as steps with no function value.
    template <int More>
    void hyperSounds() {
        GameRules::playEffect("hyper");
        if constexpr (More > 0) {
            later<&Design_2_2_VerticleShooterMovement::hyperSounds<More - 1>>(150);
        }
    }
    // The spread shot's second sound.
    void doubleshotEcho() { GameRules::playEffect("doubleshot"); }
    // Shots of a power: the type at (cx + dx, ty + dy) on the play layer; the created actor.
    ActorPtr shot(int typeID, double dx, double dy);
};

} // namespace scripts
