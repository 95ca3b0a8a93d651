#include "scripts/ActorEvents_113.h"

#include "com/vantrel/models/Actor.h"
#include "runtime/Registry.h"
#include "scripts/GameRules.h"
#include "scripts/InterfaceRules.h"

namespace scripts {

void ActorEvents_113::forwardMessage(std::string_view) {}

void ActorEvents_113::init() {
    // Muted, the button keeps the look it was made with.
    if (!InterfaceRules::gameFlag("mute")) {
        actor->switchAnimation("unmute");
    }
    InterfaceRules::onPress<ActorEvents_113>(*this, [](ActorEvents_113& self) { self.press(); });
}

// Only the music channel changes: the effects obey `mute` by themselves. Nothing is saved.
void ActorEvents_113::press() {
    if (_boo) {
        return;
    }
    _boo = true;
    InterfaceRules::after<ActorEvents_113>(*this, 250, [](ActorEvents_113& self) { self._boo = false; });
    // Before the switch, so the click is heard when muting only.
    InterfaceRules::click();
    if (InterfaceRules::gameFlag("mute")) {
        setVolumeForChannel(InterfaceRules::gameNumber("musicvol") * 7 / 100, GameRules::MUSIC_CHANNEL);
        actor->switchAnimation("unmute");
        setGameAttribute("mute", false);
    } else {
        setVolumeForChannel(0, GameRules::MUSIC_CHANNEL);
        actor->switchAnimation("mute");
        setGameAttribute("mute", true);
    }
}

void ActorEvents_113::define(runtime::Registry& registry) {
    registry.define<ActorEvents_113>("scripts.ActorEvents_113", "com.vantrel.behavior.ActorScript")
        .field("_boo", &ActorEvents_113::_boo);
    setNameMap("scripts.ActorEvents_113", {{"boo", "_boo"}});
}

} // namespace scripts
