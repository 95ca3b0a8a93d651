#pragma once

#include "com/vantrel/behavior/SceneScript.h"
#include "runtime/Dynamic.h"

#include <array>
#include <string>

namespace scripts {

// "soundblocks": plays every sound effect of the game on the first free one of the engine's channels 2 to
// 31, at the effects volume, and nothing while muted.
class Design_68_68_soundblocks : public com::vantrel::behavior::SceneScript {
public:
    explicit Design_68_68_soundblocks(runtime::Args args = {});

    static void registerClass(runtime::Registry& registry);

    void init() override {}
    void forwardMessage(std::string_view) override {}

    void _customBlock_effect(const std::string& sound);

    // The channel table: entry i reads "yes" while channel i is taken.
    runtime::Dynamic _sound;

private:
    // When each taken channel's effect ends, on the wall clock, and which request took it: the release
    // tasks stand still while the game is paused, so a request frees the channels whose time is up.
    struct Hold {
        double untilMs = 0;
        long request = 0;
    };
    void releaseExpired();
    // The engine's channels, each entry of the table one.
    using Holds = std::array<Hold, Script::CHANNELS>;
    Holds holds{};
    long requests = 0;
};

} // namespace scripts
