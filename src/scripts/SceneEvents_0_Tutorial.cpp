// The tutorial wave: its banner, formations, four timed lessons, the guard and the end check.
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "scripts/ContentIds.h"
#include "scripts/SceneEvents_0.h"

namespace scripts {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

namespace {
// The tutorial's enemies are counted on top of this, so no wave end comes while they live.
constexpr double TUTORIAL_COUNT = 50;

// Each lesson is a list of lines drawn one below the other. The strings are also the keys for
// removing them, so drawLines and removeLines must be given the same list.
const std::vector<std::string> LESSON_1A = {"A or Left Arrow", "to Move Left"};
const std::vector<std::string> LESSON_1B = {"D or Right Arrow", "to Move Right"};
const std::vector<std::string> LESSON_2 = {"Use Spacebar and Z or", "Click Anywhere to", "Fire Vrenn Shot"};
const std::vector<std::string> LESSON_3 = {"Use 1 and Q or", "Tap Energy Bar", "to Fire Your",
                                           "Special Vrenn Power"};
const std::vector<std::string> LESSON_4 = {"More options", "in the Menu"};

// Between 0 and 330 ms, so the two banner lines come and go slightly apart.
double randomDelay() {
    return Script::randomFloatBetween(0, 0.33) * 1000;
}

} // namespace

// Runs the tutorial as nested timers. Counted from the call, the banner comes at 0.5 s and starts
// to leave at 2 s; the guard, the first formation and the first lesson start at 3 s, the second
// formations at 10 s, the third lesson at 13 s and the end check at 21 s. _enemies must hold its
// base value before any formation adds to it.
void SceneEvents_0::_customEvent_tutorialwave() {
    _enemies = TUTORIAL_COUNT;
    Script::sayToScene("grid", "_customEvent_row1");
    later(500, [this] {
        const double H = Script::getScreenHeight();
        later(randomDelay(), [this, H] { drawCentred("TUTORIAL WAVE", H * 0.35); });
        later(randomDelay(), [this, H] { drawCentred("INCOMING", H * 0.35 + 8); });
        // Longer than the greatest random delay plus the 120 ms before a text is listed, so both
        // lines are up before they are removed.
        later(1500, [this] {
            later(randomDelay(), [this] { _customBlock_RemoveDraw("TUTORIAL WAVE"); });
            later(randomDelay(), [this] { _customBlock_RemoveDraw("INCOMING"); });
            later(1000, [this] {
                every(10, [this] { return tutorialGuard(); });
                _customEvent_wigsquid3();
                _customEvent_tut1();
                later(7000, [this] {
                    _customEvent_wigsquid3();
                    _customEvent_clammer2();
                    later(3000, [this] {
                        _customEvent_tut3();
                        // The count also equals its base before an enemy has been made, so a check
                        // started with the wave could end it at once.
                        later(8000, [this] { every(500, [this] { return tutorialEndCheck(); }); });
                    });
                });
            });
        });
    });
}

// Runs every 10 ms, so rings and power-ups vanish almost as soon as they drop and the player's
// _invuln is set again if something clears it. It ends by returning false once the tutorial
// attribute is set, by the last lesson or by the end check.
bool SceneEvents_0::tutorialGuard() {
    for (int type : {RING, POWER_UP}) {
        for (const ActorPtr& drop : liveOfType(type)) {
            Script::recycleActor(drop);
        }
    }
    for (const ActorPtr& player : liveOfType(DOLPHIN)) {
        player->setValue("Movement", "_invuln", true);
    }
    return !Script::asBoolean(Script::getGameAttribute("tutorial"));
}

bool SceneEvents_0::tutorialEndCheck() {
    // The formations count on top of the base, so the value is back at exactly 50 when their
    // enemies are gone.
    if (_enemies != TUTORIAL_COUNT) {
        return true;
    }
    Script::setGameAttribute("tutorial", true);
    // Drops the points scored in the tutorial, and the next line drops the base count, before the
    // next wave starts.
    _score = 0;
    _enemies = 0;
    const Dynamic state = Script::getGameAttribute("gamestate");
    if (state.ifMap()) {
        state.set("enemies", std::string("no"));
    }
    later(500, [this] { _customEvent_wave(); });
    // Ends the timer, so the next wave is scheduled only once.
    return false;
}

void SceneEvents_0::drawLines(const std::vector<std::string>& lines) {
    // Lines are 10 apart: on a screen 160 high, three of them stand at 64, 74 and 84.
    const double y = Script::getScreenHeight() * 0.4;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        drawCentred(lines[i], y + 10 * static_cast<double>(i));
    }
}

void SceneEvents_0::removeLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        _customBlock_RemoveDraw(line);
    }
}

void SceneEvents_0::pointAt(int typeID, double dx, double dy, const std::string& animation) {
    const auto type = Script::getActorType(TUTORIAL_POINTER);
    if (!type || !Script::engine) {
        return;
    }
    ActorPtr pointer;
    // The offsets are added to the target's position at this moment. Without a live target no
    // pointer is made, and the lesson goes on with its text alone.
    for (const ActorPtr& target : liveOfType(typeID)) {
        pointer = Script::createRecycledActorOnLayer(type, target->getX() + dx, target->getY() + dy,
                                                     Script::engine->getLayerById(HUD_LAYER));
    }
    if (pointer) {
        pointer->setAnimation(animation);
    }
}

void SceneEvents_0::recyclePointers() {
    for (const ActorPtr& pointer : liveOfType(TUTORIAL_POINTER)) {
        Script::recycleActor(pointer);
    }
}

// Takes 5.5 seconds up to the call of the second lesson: each text stays for 2.5 seconds and is
// followed by a gap of 250 ms, so the old lines are gone before new ones appear in the same place.
void SceneEvents_0::_customEvent_tut1() {
    drawLines(LESSON_1A);
    later(2500, [this] {
        removeLines(LESSON_1A);
        later(250, [this] {
            drawLines(LESSON_1B);
            later(2500, [this] {
                removeLines(LESSON_1B);
                later(250, [this] { _customEvent_tut2(); });
            });
        });
    });
}

void SceneEvents_0::_customEvent_tut2() {
    drawLines(LESSON_2);
    later(4000, [this] {
        removeLines(LESSON_2);
        // Set about 9.5 seconds after the first lesson began, half a second before the third one
        // starts.
        _tut1 = true;
    });
}

void SceneEvents_0::_customEvent_tut3() {
    pointAt(ENERGY_BAR, -4, -16, "energy");
    drawLines(LESSON_3);
    later(4000, [this] {
        // Clears every live pointer by type, so none has to be remembered between drawing and
        // removal.
        recyclePointers();
        removeLines(LESSON_3);
        later(250, [this] { _customEvent_tut4(); });
    });
}

void SceneEvents_0::_customEvent_tut4() {
    pointAt(PAUSE_BUTTON, -15, -12, "menu");
    drawLines(LESSON_4);
    later(4000, [this] {
        recyclePointers();
        // Lets tutorialGuard stop at its next tick. The next wave does not start here; it still
        // waits until tutorialEndCheck finds the enemies gone.
        Script::setGameAttribute("tutorial", true);
        removeLines(LESSON_4);
    });
}

} // namespace scripts
