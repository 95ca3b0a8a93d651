#pragma once

#include "com/vantrel/behavior/ActorScript.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace scripts {

// A ring: falls, spins and sparkles, homes in with the magnet, and counts itself when the player takes it.
class ActorEvents_5 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void init() override;
    void forwardMessage(std::string_view) override {}

    // Destroys every fixture of the actor's body, so that it touches nothing more; shared with the drop.
    static void destroyFixtures(com::vantrel::models::Actor& actor);
    // A pickup touched by the player, shared with the drop: `particles` Particles at 5 to 20 ms, no
    // fixtures left, both flashed for 20 ms while the pickup fades out, and `then` 10 ms after the flash.
    static void pickUp(const std::shared_ptr<com::vantrel::models::Actor>& item,
                       const std::shared_ptr<com::vantrel::models::Actor>& player, int particles,
                       std::function<void()> then);

private:
    void count();
};

} // namespace scripts
