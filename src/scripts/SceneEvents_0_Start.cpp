// Scene start, the settings, the music and the HUD.
#include "com/vantrel/CustomControls.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/actor/Group.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"
#include "scripts/ContentIds.h"
#include "scripts/GameRules.h"
#include "scripts/SceneEvents_0.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace scripts {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

namespace {

// Prepares the scene, fills the screen with drifting actors, runs the music and later lays out the
// HUD. init registers the listeners and asks for the saved game; settingsStep follows 250 ms after
// the load reports back, because it works from the game attributes. _slur ties the music methods
// together: startTitleMusic sets it, trackEnded clears it, and _customEvent_UI reads it to decide
// whether the title track must give way to the player's track. Actors are made through make, which
// returns null without a type or an engine, so the code that goes on to use such an actor tests it
// first.
constexpr int TITLE_TRACK = 3;
constexpr int TRACKS = 5;
constexpr double TITLE_MUSIC_START_MS = 7932;
Script::ActorPtr make(int typeID, double x, double y, int layerID) {
    const auto type = Script::getActorType(typeID);
    if (!type || !Script::engine) {
        return nullptr;
    }
    return Script::createRecycledActorOnLayer(type, x, y, Script::engine->getLayerById(layerID));
}

// The music volume setting, as the 0 to 10 of the options menu.
double musicSetting() {
    // Clamping keeps a saved value outside the menu's range from reaching the volume: 14 counts as
    // 10 and -2 as 0.
    return std::clamp(GameRules::number(Script::getGameAttribute("musicvol")), 0.0, 10.0);
}

// perHundred is the volume, in hundredths, that each point of the setting is worth. With 7, a
// setting of 10 gives 0.7 and a setting of 5 gives 0.35; the mute attribute overrides both with 0.
double musicVolume(double perHundred) {
    return Script::asBoolean(Script::getGameAttribute("mute")) ? 0 : musicSetting() * perHundred / 100;
}

void playTrack(const Dynamic& tracklist, int index) {
    Script::playSoundOnChannel(Script::getSoundByName(tracklist.at(index).toString()),
                               GameRules::MUSIC_CHANNEL);
}

// The player's track, taken modulo the five tracks.
int chosenTrack() {
    const double track = std::trunc(GameRules::number(Script::getGameAttribute("track")));
    // fmod keeps the sign of its first operand, so a negative track needs the second step: -1
    // stays -1 here and becomes 4 below, while 7 becomes 2 and stays 2.
    const int index = static_cast<int>(std::fmod(track, TRACKS));
    return (index + TRACKS) % TRACKS;
}

} // namespace

void SceneEvents_0::init() {
    com::vantrel::Engine* engine = Script::engine;
    if (engine) {
        Script::hideTileLayer(engine->getLayerByName("Menu"));
    }
    // The load callback may run after the scene is gone. It holds only a weak reference and must
    // lock it before touching the captured this. The success flag is ignored, so the settings step
    // follows a failed load as well.
    std::weak_ptr<runtime::Object> self = weak_from_this();
    Script::loadGame("mySave", [this, self](bool) {
        if (self.lock()) {
            later(250, [this] { settingsStep(); });
        }
    });
    // The random period is drawn once, when the timer is set, so the runs keep one steady pace of
    // 1.8 to 3 seconds. Returning true keeps the timer going.
    every(Script::randomFloatBetween(1.8, 3.0) * 1000, [this] {
        assaultRun();
        return true;
    });
    addSoundListener(Dynamic(GameRules::MUSIC_CHANNEL), Dynamic::newFunction([this](runtime::Args) {
                         // Asked at each call and not at registration, so a scene disabled later
                         // ignores the event although its listener is still registered.
                         if (enabled()) {
                             trackEnded();
                         }
                         return Dynamic();
                     }));
    addWhenDrawingListener(nullptr, Dynamic::newFunction([this](runtime::Args args) {
                               if (enabled() && !args.empty()) {
                                   drawTexts(args[0]);
                               }
                               return Dynamic();
                           }));
    const auto enemies = Script::getActorGroup(ENEMIES_GROUP);
    addWhenTypeGroupKilledListener(enemies, Dynamic::newFunction([this](runtime::Args args) {
                                       if (enabled() && !args.empty()) {
                                           enemyKilled(com::vantrel::models::Actor::fromValue(args[0]));
                                       }
                                       return Dynamic();
                                   }));
    addWhenTypeGroupCreatedListener(enemies, Dynamic::newFunction([this](runtime::Args args) {
                                        if (enabled() && !args.empty()) {
                                            enemyCreated(com::vantrel::models::Actor::fromValue(args[0]));
                                        }
                                        return Dynamic();
                                    }));
}

void SceneEvents_0::applySavedShapes() {
    GameRules::repairSavedAttributes();
}

void SceneEvents_0::settingsStep() {
    com::vantrel::Engine* engine = Script::engine;
    const int W = Script::getScreenWidth();
    const int H = Script::getScreenHeight();
    // Must come before the reads below: the fullscreen flag, the key bindings and the music
    // settings are all taken from attributes that this step repairs.
    applySavedShapes();
    if (engine) {
        engine->setFullScreen(Script::asBoolean(Script::getGameAttribute("fullscreen")));
    }
    if (Script::asBoolean(Script::getGameAttribute("Custom"))) {
        // The repair left only entries that apply; with none, the configuration's keys stay.
        try {
            if (const Dynamic bindings = Script::getGameAttribute("Controls"); bindings.length() > 0) {
                CustomControls::applyControlConfig(bindings);
            }
        } catch (const runtime::TextError& error) {
            runtime::trace("saved key bindings not applied in full: " + error.text());
        }
    }
    // Top margin for the HUD row, used by _customEvent_UI. A height of 180 gives 5 and one of 150
    // gives 2; below 146 the field keeps the value it had.
    if (H >= 146) {
        _big = H > 160 ? 5 : 2;
    }
    startTitleMusic();
    Script::setGameAttribute("control", 2);

    // One particle enters just above the top edge every 200 to 250 ms, at a pace fixed when the
    // timer is set. It goes to the bottom of its layer, so the bubbles that share the layer are
    // drawn over it.
    every(Script::randomFloatBetween(0.2, 0.25) * 1000, [W] {
        if (const auto particle = make(DRIFT_PARTICLE, Script::randomInt(-3, W - 3), -4, BACK_LAYER)) {
            particle->moveToBottom();
        }
        return true;
    });
    every(Script::randomFloatBetween(1.5, 3.0) * 1000, [this, W, H] {
        // Once _game is set, the next tick returns false and ends this timer, so no further
        // bubbles enter from below. The particle timer above has no such end.
        if (_game) {
            return false;
        }
        make(BACKGROUND_BUBBLE, Script::randomInt(-3, W - 3), H + 10, BACK_LAYER);
        return true;
    });
    // The timers above bring actors in only at the edges, so the screen would start out empty.
    // These two loops scatter a first set over its whole height. Each count is drawn before its
    // loop, because a draw in the condition would change the limit on every pass.
    const int bubbles = Script::randomInt(9, 15);
    for (int i = 0; i < bubbles; ++i) {
        const int x = Script::randomInt(-5, W - 2);
        make(BACKGROUND_BUBBLE, x, Script::randomInt(12, H + 18), BACK_LAYER);
    }
    const int particles = Script::randomInt(25, 38);
    for (int i = 0; i < particles; ++i) {
        const int x = Script::randomInt(3, W - 3);
        if (const auto particle = make(DRIFT_PARTICLE, x, Script::randomInt(3, H - 3), BACK_LAYER)) {
            particle->moveToBottom();
        }
    }
    make(SPLASH_GRAPHIC, W * 0.5 - 40, H * 0.5 - 16, 0);
    later(3000, [] { Script::sayToScene("title", "_customEvent_title"); });
}

void SceneEvents_0::startTitleMusic() {
    // A length other than 0 means the channel already holds a sound. That music is left to play
    // on, and _slur is not set for it.
    if (Script::getSoundLengthForChannel(GameRules::MUSIC_CHANNEL) != 0) {
        return;
    }
    _slur = true;
    playTrack(_tracklist, TITLE_TRACK);
    Script::setPositionForChannel(GameRules::MUSIC_CHANNEL, static_cast<int>(TITLE_MUSIC_START_MS));
    Script::setVolumeForChannel(musicVolume(7), GameRules::MUSIC_CHANNEL);
}

void SceneEvents_0::trackEnded() {
    _slur = false;
    // Steps to the next entry and wraps at the end of the list: with five tracks, 4 is followed by
    // 0.
    _currenttrack = _currenttrack == _tracklist.length() - 1 ? 0 : _currenttrack + 1;
    const int index = static_cast<int>(_currenttrack);
    playTrack(_tracklist, index);
    // Tracks 3 and 5 are mixed hotter.
    Script::setVolumeForChannel(musicVolume(index == 2 || index == 4 ? 5 : 7), GameRules::MUSIC_CHANNEL);
}

void SceneEvents_0::_customEvent_UI() {
    const int W = Script::getScreenWidth();
    const int H = Script::getScreenHeight();
    const double B = GameRules::roundHalfUp(H * 0.945);
    // Only a title track started by startTitleMusic is replaced, and only when the player chose
    // another one. Clearing _slur at once keeps a second call from scheduling the change again.
    if (_slur && chosenTrack() != TITLE_TRACK) {
        Script::fadeOutSoundOnChannel(GameRules::MUSIC_CHANNEL, 1);
        _slur = false;
        // The 1100 ms let the one-second fade finish before the channel is used again. The
        // player's track is looked up when the timer fires, so a choice made in between still
        // counts.
        later(1100, [this] {
            playTrack(_tracklist, chosenTrack());
            Script::setVolumeForChannel(musicVolume(7), GameRules::MUSIC_CHANNEL);
        });
    }
    make(PAUSE_BUTTON, W - 10, _big + 1, HUD_LAYER);
    const auto mute = make(MUTE_BUTTON, W - 18, _big + 2, HUD_LAYER);
    if (mute && !Script::asBoolean(Script::getGameAttribute("mute"))) {
        mute->setAnimation("unmute");
    }
    const int hearts = GameRules::heartIcons(_health);
    for (int i = 1; i <= hearts; ++i) {
        if (const auto heart = make(HEART_ICON, 1 + 8 * (i - 1), _big + 1, HUD_LAYER)) {
            // Hearts are numbered from 1 and stand 8 apart, so hearts 1, 2 and 3 are at x 1, 9 and
            // 17. The number lets the heart's own script know which one it is.
            heart->setValue("ActorEvents_11", "_id", i);
        }
    }
    Script::ActorPtr bar;
    if (GameRules::number(Script::getGameAttribute("control")) == 1) {
        const std::string place = Script::getGameAttribute("arrowloc").toString();
        make(RING_COUNTER, 2, _big + 10, HUD_LAYER);
        const double arrowsY = H - 26;
        // By default both arrows stand at the right and the bar at the left. With "l" both arrows
        // go left and the bar right; with "r" there is one arrow at each edge and the bar sits
        // near the middle.
        double leftX = W - 38, rightX = W - 19, barX = 2;
        if (place == "l") {
            leftX = 0, rightX = 19, barX = W - 34;
        } else if (place == "r") {
            leftX = 0, rightX = W - 19, barX = W * 0.5 - 15;
        }
        make(LEFT_ARROW, leftX, arrowsY, HUD_LAYER);
        make(RIGHT_ARROW, rightX, arrowsY, HUD_LAYER);
        bar = make(ENERGY_BAR, barX, B, HUD_LAYER);
    } else {
        make(RING_COUNTER, 2, B - 1, HUD_LAYER);
        bar = make(ENERGY_BAR, W - 34, B, HUD_LAYER);
    }
    if (bar) {
        // Placed from the bar's own position, so the icon sits 9 above it in each of the layouts
        // and is left out when no bar could be made.
        make(ABILITY_ICON, bar->getX(), bar->getY() - 9, HUD_LAYER);
    }
    for (const ActorPtr& player : liveOfType(DOLPHIN)) {
        player->say("Movement", "_customEvent_buff");
        const double energy = GameRules::number(player->getValue("Movement", "_energy"));
        if (bar) {
            // The frames run against the energy: 30 gives frame 0 and 12.5 gives frame 17. The
            // energy is read after the buff event has been sent to the player.
            bar->setCurrentFrame(static_cast<int>(std::trunc(30 - energy)));
        }
    }
}

} // namespace scripts
