#pragma once

#include <functional>
#include <optional>

namespace platform::system {
class FrameHooks;
}

namespace platform::media {

// The audio device behind every Sound: 44,100 Hz stereo, 48 mixer channels. It opens on first use;
// the application opens and closes it with SDL. Without a device, sounds still load but do not play.
class Mixer {
public:
    static constexpr int mixerChannels = 48;

    // Delivers completions at the frame loop's step 3.
    static void install(system::FrameHooks& hooks);

    static bool open();
    static void close();
    static bool isOpen();
    // False when the device could not be opened and sounds load through a silent stand-in.
    static bool hasDevice();

    // On the virtual clock clips do not mix: they end when the clock passes their length. The mode
    // follows System's virtual clock unless set here (nullopt follows again). A change of mode stops
    // every clip without completion events.
    static void setClockDriven(std::optional<bool> on);
    static bool clockDriven();
    // ms on the platform clock (System::getTimer) unless set here (tests; an empty function restores it).
    static void setClock(std::function<double()> nowMs);
    static double now();

    // Frame step 3: send "soundComplete" for every clip that ended by itself since the last call.
    static void deliverCompletions();
    // Clips holding a mixer channel, for tests.
    static int activeClips();
};

} // namespace platform::media
