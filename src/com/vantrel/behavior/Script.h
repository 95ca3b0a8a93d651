#pragma once

#include <memory>
#include <string>

namespace com::vantrel {
class Engine;
}
namespace com::vantrel::models {
class Sound;
}

namespace com::vantrel::behavior {

// The base of behaviours and the static scripting interface; the engine core uses its statics.
class Script {
public:
    static void resetStatics();

    static Engine* engine;
    // Scene pixels: the mouse at the last press and release.
    static double mpx;
    static double mpy;
    static double mrx;
    static double mry;

    // --- Sounds: channels 0 to 31; a number outside does nothing and reads 0 ---
    static constexpr int CHANNELS = 32;
    static void mute() {}
    static void unmute() {}
    // Null unless the resource is a sound.
    static std::shared_ptr<models::Sound> getSound(int soundID);
    static std::shared_ptr<models::Sound> getSoundByName(const std::string& soundName);
    // On the first free channel, at volume 1 and panning 0.
    static void playSound(const std::shared_ptr<models::Sound>& clip);
    static void loopSound(const std::shared_ptr<models::Sound>& clip);
    // Replaces what the channel plays; volume 1 and panning 0 afterwards.
    static void playSoundOnChannel(const std::shared_ptr<models::Sound>& clip, int channelNum);
    static void loopSoundOnChannel(const std::shared_ptr<models::Sound>& clip, int channelNum);
    static void stopSoundOnChannel(int channelNum);
    static void pauseSoundOnChannel(int channelNum);
    static void resumeSoundOnChannel(int channelNum);
    static void setPositionForChannel(int channelNum, int position);
    // Milliseconds.
    static double getPositionForChannel(int channelNum);
    static double getSoundLengthForChannel(int channelNum);
    static double getSoundLength(const std::shared_ptr<models::Sound>& clip);
    static void setVolumeForChannel(double volume, int channelNum);
    static void setPanningForChannel(double pan, int channelNum);
    static void stopAllSounds();
    static void setVolumeForAllSounds(double volume);
    static void fadeInSoundOnChannel(int channelNum, double time);
    static void fadeOutSoundOnChannel(int channelNum, double time);
    // The target in percent.
    static void fadeSoundOnChannel(int channelNum, double time, double volume);
    static void fadeInForAllSounds(double time);
    static void fadeOutForAllSounds(double time);
    static void fadeForAllSounds(double time, double volume);
};

} // namespace com::vantrel::behavior
