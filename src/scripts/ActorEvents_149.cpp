/*
 * Steps through the track list held by SceneEvents_0 and keeps the choice in the game attribute
 * "track". A press on an arrow fades the music out, replaces the drawn title, stores the new index
 * and starts the new track half a second later. _boo is false from such a press until then, and
 * for the first 120 ms after init, so that two changes cannot overlap.
 */
#include "scripts/ActorEvents_149.h"

#include "com/vantrel/models/Actor.h"
#include "runtime/Registry.h"
#include "scripts/GameRules.h"
#include "scripts/InterfaceRules.h"

#include <cmath>

namespace scripts {

namespace {

// The arrows: left of x + 12 and right of x + 66.
constexpr double LEFT_ARROW_END = 12;
constexpr double RIGHT_ARROW_START = 66;

runtime::Dynamic tracks() {
    return InterfaceRules::sceneValue("SceneEvents_0", "_tracklist");
}

} // namespace

void ActorEvents_149::forwardMessage(std::string_view) {}

void ActorEvents_149::init() {
    drawTitle();
    InterfaceRules::after<ActorEvents_149>(*this, 120, [](ActorEvents_149& self) { self._boo = true; });
    InterfaceRules::onPress<ActorEvents_149>(*this, [](ActorEvents_149& self) { self.press(); });
    InterfaceRules::onKilled<ActorEvents_149>(*this, [](ActorEvents_149& self) {
        if (self.track() >= 0) {
            InterfaceRules::removeDraw(self.title());
        }
    });
}

// A saved track outside the list is taken modulo its length, so that the arrows still wrap.
int ActorEvents_149::track() const {
    const int count = tracks().length();
    if (count == 0) {
        return -1;
    }
    const double saved = std::trunc(GameRules::number(getGameAttribute("track")));
    // With 5 tracks, a saved 7 becomes 2, and a saved -1 becomes -1 + 5 = 4.
    const double wrapped = std::fmod(std::isfinite(saved) ? saved : 0, count);
    return static_cast<int>(wrapped < 0 ? wrapped + count : wrapped);
}

std::string ActorEvents_149::title() const {
    return tracks().at(track()).toString();
}

void ActorEvents_149::drawTitle() {
    if (track() < 0) {
        return;
    }
    const std::string text = title();
    InterfaceRules::draw(text, InterfaceRules::centerit(text), actor->getY(true) + 2);
}

void ActorEvents_149::press() {
    if (!_boo) {
        return;
    }
    setValueForScene("SceneEvents_0", "_slur", false);
    const double pressed = getMousePressedX();
    const double left = actor->getX(true);
    int direction = 0;
    if (pressed < left + LEFT_ARROW_END) {
        direction = -1;
        actor->switchAnimation("l");
    } else if (pressed > left + RIGHT_ARROW_START) {
        direction = 1;
        actor->switchAnimation("r");
    } else {
        return;
    }
    // Cleared only once an arrow was hit, so a press between the arrows does not lock the chooser.
    _boo = false;
    fadeOutSoundOnChannel(GameRules::MUSIC_CHANNEL, 0.5);
    const int current = track();
    if (current >= 0) {
        // title() reads the stored track, so the old title must go before "track" changes below;
        // the timer then draws the new one.
        InterfaceRules::removeDraw(title());
    }
    InterfaceRules::after<ActorEvents_149>(*this, 120, [](ActorEvents_149& self) {
        self.actor->switchAnimation("0");
        self.drawTitle();
    });
    if (current >= 0) {
        const runtime::Dynamic list = tracks();
        const int count = list.length();
        int first = 0;
        // The ends are judged by the first entry equal to the current one. With 5 different
        // tracks, left from 0 gives 4 and right from 4 gives 0. If track 4 repeats track 1, right
        // stores 5, which track() folds to 0.
        while (first < count && !(list.at(first) == list.at(current))) {
            ++first;
        }
        int next = current + direction;
        if (direction < 0 && first == 0) {
            next = count - 1;
        } else if (direction > 0 && first == count - 1) {
            next = 0;
        }
        setGameAttribute("track", next);
    }
    // The wait matches the 0.5 s fade, so the new track starts when the old one has faded.
    InterfaceRules::after<ActorEvents_149>(*this, 500, [](ActorEvents_149& self) {
        if (self.track() >= 0) {
            playSoundOnChannel(getSoundByName(self.title()), GameRules::MUSIC_CHANNEL);
            // Muted, the new track stays silent like the rest of the music.
            const double volume =
                InterfaceRules::gameFlag("mute") ? 0 : InterfaceRules::gameNumber("musicvol") * 7 / 100;
            setVolumeForChannel(volume, GameRules::MUSIC_CHANNEL);
        }
        self._boo = true;
    });
}

void ActorEvents_149::define(runtime::Registry& registry) {
    registry.define<ActorEvents_149>("scripts.ActorEvents_149", "com.vantrel.behavior.ActorScript")
        .field("_boo", &ActorEvents_149::_boo);
    setNameMap("scripts.ActorEvents_149", {{"boo", "_boo"}});
}

} // namespace scripts
