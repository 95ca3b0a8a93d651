#pragma once

#include "runtime/Dynamic.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace com::vantrel {
class Engine;
}
namespace com::vantrel::models {
class Actor;
class Region;
class Sound;
namespace actor {
class Group;
}
} // namespace com::vantrel::models
namespace com::vantrel::utils::motion {
class EasingFunction;
class TweenFloat;
} // namespace com::vantrel::utils::motion

namespace com::vantrel::behavior {

class TimedTask;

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

    // === Timed tasks, attribute tweens, value helpers, groups and regions, saving ===

    // --- Timed tasks: delays and periods in milliseconds, truncated to whole ones ---
    // A one-shot task added to the engine's list; `toExecute` gets the task when it fires. A task bound
    // to an actor waits while the actor is paused and is dropped once it is no longer alive.
    static std::shared_ptr<TimedTask> runLater(double delay, runtime::Dynamic toExecute,
                                               std::shared_ptr<models::Actor> actor = nullptr);
    // The same, firing every period until the task is done or stops repeating.
    static std::shared_ptr<TimedTask> runPeriodically(double interval, runtime::Dynamic toExecute,
                                                      std::shared_ptr<models::Actor> actor = nullptr);
    static int getStepSize();

    // --- Attribute tweens, on this script's own fields (read and written by name, unmapped) ---
    // Scripts are objects of the registry's classes; the tweens reach their fields through it.
    virtual ~Script();
    // Over `duration` seconds; a field never has two tweens: a second call restarts from the present
    // value. Throws the text error "Invalid field:" + name for a name that is not a field.
    void tweenNumber(std::string_view fieldName, double target, double duration = 1,
                     const utils::motion::EasingFunction* easing = nullptr);
    // The field keeps its last value; the tween is kept for the next tweenNumber of the field.
    void abortTweenNumber(std::string_view fieldName);
    void pauseTweens();
    void unpauseTweens();
    // Field name to its one tween, made on its first tweenNumber.
    std::map<std::string, std::shared_ptr<utils::motion::TweenFloat>, std::less<>> attributeTweens;

    // --- Value helpers: the runtime's one equality and conversions ---
    static bool sameAs(const runtime::Dynamic& a, const runtime::Dynamic& b);
    static bool sameAsAny(const runtime::Dynamic& value, const runtime::Dynamic& a, const runtime::Dynamic& b);
    // True for true, a number equal to 1 and the text "true".
    static bool asBoolean(const runtime::Dynamic& value);
    // Texts sort by character codes, a prefix before the longer text. A negative direction asks whether
    // `a` sorts before `b`, any other whether it sorts after.
    static bool strCompare(std::string_view a, std::string_view b, int direction = 0);
    static bool strCompareBefore(std::string_view a, std::string_view b);
    static bool strCompareAfter(std::string_view a, std::string_view b);
    // A number as it is, a flag as 1 or 0, a text parsed (NaN when it is no number), none as 0.
    static double asNumber(const runtime::Dynamic& value);
    static bool isPrimitive(const runtime::Dynamic& value);
    // Every flag and number; a text when not empty; anything else when not none.
    static bool hasValue(const runtime::Dynamic& value);
    // false, 0 or the empty text for a flag, a number or a text; none otherwise.
    static runtime::Dynamic getDefaultValue(const runtime::Dynamic& value);

    // --- Groups and regions ---
    // An unknown name gives the group with ID 3.
    static std::shared_ptr<models::actor::Group> getGroupByName(std::string_view groupName);
    static std::shared_ptr<models::Region> getRegion(int regionID);
    // In the order of the engine's region table.
    static std::vector<std::shared_ptr<models::Region>> getAllRegions();
    // False, with the trace "Region does not exist.", for a region the engine does not hold.
    static bool isInRegion(const std::shared_ptr<models::Actor>& actor,
                           const std::shared_ptr<models::Region>& region);

    // --- Saving: one store per slot name, values crossing as deep copies ---
    // Utils::FlushCallback's type.
    using SaveCallback = std::function<void(bool success)>;
    // Every game attribute not marked unsavable; the callback hears once, before this returns, whether
    // the store was written.
    static void saveGame(const std::string& fileName, const SaveCallback& onComplete = {});
    // Every stored field becomes the game attribute of its name; the callback always hears true.
    static void loadGame(const std::string& fileName, const SaveCallback& onComplete = {});
    static void saveData(const std::string& fileName, std::string_view tag, const runtime::Dynamic& value,
                         const SaveCallback& onComplete = {});
    // None when the tag was never stored.
    static runtime::Dynamic loadData(const std::string& fileName, std::string_view tag,
                                     const SaveCallback& onComplete = {});
    // Whether the tag is stored and not none.
    static bool checkData(const std::string& fileName, std::string_view tag);

    // === End of timed tasks, tweens, values, groups and regions, saving ===
};

} // namespace com::vantrel::behavior
