#include "scripts/Design_68_68_soundblocks.h"

#include "com/vantrel/behavior/Script.h"
#include "platform/system/System.h"
#include "runtime/Registry.h"
#include "scripts/GameRules.h"

#include <algorithm>

namespace scripts {

using com::vantrel::behavior::Script;

namespace {

const std::string TAKEN = "yes";
// Set again and again: one value each, as a text value is made on the heap.
const runtime::Dynamic& takenValue() {
    static const runtime::Dynamic value(TAKEN);
    return value;
}
const runtime::Dynamic& freeValue() {
    static const runtime::Dynamic value("no");
    return value;
}

// Whether a channel's entry reads "yes". Told without making its text where the kind alone answers: no
// null, truth value or number reads so.
bool readsTaken(const runtime::Dynamic& entry) {
    if (const std::string* text = entry.ifString()) {
        return *text == TAKEN;
    }
    if (entry.isNull() || entry.isBool() || entry.isNumber()) {
        return false;
    }
    return entry.toString() == TAKEN;
}

} // namespace

Design_68_68_soundblocks::Design_68_68_soundblocks(runtime::Args args) : SceneScript(args) {
    _sound = runtime::Dynamic::newArray();
    _sound.push(TAKEN);
    _sound.push(TAKEN);
    for (int i = 2; i < Script::CHANNELS; ++i) {
        _sound.push(0);
    }
}

void Design_68_68_soundblocks::registerClass(runtime::Registry& registry) {
    using T = Design_68_68_soundblocks;
    registry.define<T>("scripts.Design_68_68_soundblocks", "com.vantrel.behavior.SceneScript")
        .field("_sound", &T::_sound)
        .method("_customBlock_effect", &T::_customBlock_effect);
    Script::setNameMap("scripts.Design_68_68_soundblocks", {{"sound", "_sound"}});
}

void Design_68_68_soundblocks::releaseExpired() {
    const double now = platform::system::System::wallClockMs();
    for (int i = 0; i < Script::CHANNELS; ++i) {
        Hold& hold = holds[static_cast<std::size_t>(i)];
        if (hold.request != 0 && hold.untilMs <= now) {
            hold.request = 0;
            _sound.setAt(i, freeValue());
        }
    }
}

void Design_68_68_soundblocks::_customBlock_effect(const std::string& sound) {
    if (Script::asBoolean(Script::getGameAttribute("mute"))) {
        return;
    }
    const runtime::Array* const table = _sound.ifArray();
    if (!table) {
        return;
    }
    releaseExpired();
    const int size = _sound.length();
    for (int i = 0; i < Script::CHANNELS && i < size; ++i) {
        if (readsTaken((*table)[static_cast<std::size_t>(i)])) {
            continue;
        }
        _sound.setAt(i, takenValue());
        const auto clip = Script::getSoundByName(sound);
        Script::playSoundOnChannel(clip, i);
        const double volume = std::clamp(GameRules::number(Script::getGameAttribute("effectvol")), 0.0, 10.0);
        Script::setVolumeForChannel(volume * 7 / 100, i);
        const double length = Script::getSoundLength(clip) / 1000 * 1000;
        holds[static_cast<std::size_t>(i)] =
            Hold{platform::system::System::wallClockMs() + length, ++requests};
        // A task falls due up to a step early and a frame's steps trail its clock: freed before the effect
        // has played to its end, the channel's next effect would stop it short. So the task frees only the
        // channels whose time is up, on the clock; one that fell due early is freed by a later task or
        // request.
        Script::runStepLater(length, false, weak_from_this(), [](runtime::Object& held) {
            auto& self = static_cast<Design_68_68_soundblocks&>(held);
            if (self._sound.ifArray()) {
                self.releaseExpired();
            }
        });
        return;
    }
}

} // namespace scripts
