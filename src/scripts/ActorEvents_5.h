#pragma once

#include "com/vantrel/behavior/ActorScript.h"
#include "runtime/Dynamic.h"

#include <memory>
#include <string>
#include <string_view>

namespace scripts {

// The script of a pickup taken by the player: the pickup's steps keep what they need in its fields, so a
// pickup makes no function value.
class PickupScript : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    // Destroys every fixture of the actor's body, so that it touches nothing more.
    static void destroyFixtures(com::vantrel::models::Actor& actor);

protected:
    // `particles` Particles at 5 to 20 ms, no fixtures left, the pickup and `player` flashed for 20 ms
    // while the pickup fades out, and `taken` 10 ms after the flash.
    void pickUp(const std::shared_ptr<com::vantrel::models::Actor>& player, int particles);
    virtual void taken() = 0;

    // The player that took it, for the flash's end and for `taken`.
    std::weak_ptr<com::vantrel::models::Actor> m_taker;
};

// A ring: falls, spins and sparkles, homes in with the magnet, and counts itself when the player takes it.
class ActorEvents_5 : public PickupScript {
public:
    using PickupScript::PickupScript;

    void init() override;
    void forwardMessage(std::string_view) override {}
    // A reused ring keeps its sheet: its tasks and listener sat on its own actor, and the recycling dropped
    // them.
    bool renew() override {
        m_taker.reset();
        return true;
    }

private:
    void taken() override { count(); }
    void count();

    // The pickup listener, made once per sheet.
    runtime::Dynamic m_touch;
};

} // namespace scripts
