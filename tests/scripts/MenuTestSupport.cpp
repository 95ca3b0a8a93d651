#include "scripts/MenuTestSupport.h"

#include "com/vantrel/CustomControls.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/behavior/ActorScript.h"
#include "com/vantrel/behavior/SceneScript.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/transitions/FadeInTransition.h"
#include "com/vantrel/graphics/transitions/FadeOutTransition.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Font.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/net/SharedObject.h"
#include "runtime/Registry.h"

#include <cstdlib>
#include <filesystem>

namespace gametest {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

namespace {

// File-wide because the registered lambdas have no fixture to write to. A text stays here after it
// has left the screen.
std::vector<DrawnText> drawnTexts;
// Set from SetUp to TearDown. While it is null, a draw is stamped with step 0.
const int* stepCounter = nullptr;

// An index past the end yields an empty Dynamic, so a call with fewer arguments than expected
// never reads out of range.
Dynamic arg(runtime::Args args, std::size_t i) {
    return i < args.size() ? args[i] : Dynamic();
}

// The run scene's texts and values.
class RunStandIn : public com::vantrel::behavior::SceneScript {
public:
    using SceneScript::SceneScript;
    Dynamic _game, _gamescore, _currentwave, _totalrings, _rings, _health, _big, _totitledebug, _tut1,
        _achtext1;
    // An array from the start, because RemoveDraw dereferences its array pointer even if nothing
    // was drawn before.
    Dynamic _Draw = Dynamic::newArray();
};

// Holds values for tests to set and read; its one behaviour is to count dropped items into the
// inventory.
class TitleStandIn : public com::vantrel::behavior::SceneScript {
public:
    using SceneScript::SceneScript;
    // _chestdrop is read as a list of item keys by the chestdrop event.
    Dynamic _title, _chestdrop, _action, _reloadsave;
};

// Values only: no method is registered for it.
class TouchStandIn : public com::vantrel::behavior::SceneScript {
public:
    using SceneScript::SceneScript;
    Dynamic _SlideX, _SlideID;
};

class MovementStandIn : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;
    Dynamic _power, _speed, _firerate, _regen, _buffdura, _unlockedpowers, _magnet, _revive, _Move;
};

class HeartStandIn : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;
    Dynamic _id;
};

// Gives the left x at which the text sits in the middle. The font's width is divided by SCALE to
// match the screen width's units: a screen 160 wide and a text 40 wide give 80 - 20 = 60. With no
// font the width counts as 0 and the result is the middle itself.
double centred(const std::string& text) {
    const auto font = Script::getFont(94);
    const double width = font ? font->getTextWidth(text) / com::vantrel::Engine::SCALE : 0;
    return Script::getScreenWidth() * 0.5 - width * 0.5;
}

void registerStandIns(runtime::Registry& registry) {
    // The registered strings are what scripts and tests use to reach these members, so they must
    // match the callers' spelling exactly, and the class name must be one that startGame leaves
    // out.
    registry.define<RunStandIn>("scripts.SceneEvents_0", "com.vantrel.behavior.SceneScript")
        .field("_game", &RunStandIn::_game)
        .field("_gamescore", &RunStandIn::_gamescore)
        .field("_currentwave", &RunStandIn::_currentwave)
        .field("_totalrings", &RunStandIn::_totalrings)
        .field("_rings", &RunStandIn::_rings)
        .field("_health", &RunStandIn::_health)
        .field("_big", &RunStandIn::_big)
        .field("_totitledebug", &RunStandIn::_totitledebug)
        .field("_tut1", &RunStandIn::_tut1)
        .field("_achtext1", &RunStandIn::_achtext1)
        .field("_Draw", &RunStandIn::_Draw)
        .method("_customBlock_Draw",
                [](RunStandIn& self, runtime::Args args) -> Dynamic {
                    const std::string text = arg(args, 0).toString();
                    drawnTexts.push_back({stepCounter ? *stepCounter : 0, text, arg(args, 1).asFloat(),
                                          arg(args, 2).asFloat()});
                    // The record above only grows, while _Draw loses the text again at RemoveDraw;
                    // shown() reads this one.
                    self._Draw.push(text);
                    return {};
                })
        .method("_customBlock_RemoveDraw",
                [](RunStandIn& self, runtime::Args args) -> Dynamic {
                    // A reference, so that the erase changes the scene's own list and not a copy.
                    runtime::Array& shown = *self._Draw.arrayPtr();
                    for (auto it = shown.begin(); it != shown.end(); ++it) {
                        // Only the first equal entry goes: removing "A" from "A", "B", "A" leaves
                        // "B", "A". The loop must stop there, since erasing invalidates the
                        // iterator. A text that is not listed changes nothing.
                        if (*it == arg(args, 0)) {
                            shown.erase(it);
                            break;
                        }
                    }
                    return {};
                })
        .method("_customBlock_centerit",
                [](RunStandIn&, runtime::Args args) -> Dynamic { return centred(arg(args, 0).toString()); })
        .method("_customEvent_save", [](RunStandIn&, runtime::Args) -> Dynamic {
            // The same slot name that saved() reads.
            Script::saveGame("mySave");
            return {};
        });
    registry.define<TitleStandIn>("scripts.Design_55_55_title", "com.vantrel.behavior.SceneScript")
        .field("_title", &TitleStandIn::_title)
        .field("_chestdrop", &TitleStandIn::_chestdrop)
        .field("_action", &TitleStandIn::_action)
        .field("_reloadsave", &TitleStandIn::_reloadsave)
        .method("_customEvent_chestdrop", [](TitleStandIn& self, runtime::Args) -> Dynamic {
            Dynamic inventory = Script::getGameAttribute("inventory");
            // Anything but a map, such as an attribute not yet set, is replaced by an empty one
            // before the counting.
            if (!inventory.isMap()) {
                inventory = Dynamic::newMap();
                Script::setGameAttribute("inventory", inventory);
            }
            for (int i = 0; i < self._chestdrop.length(); ++i) {
                const std::string key = self._chestdrop.at(i).toString();
                // A key listed twice counts twice: "a", "b", "a" raises "a" by 2 and "b" by 1.
                inventory.set(key, inventory.get(key).asInt() + 1);
            }
            return {};
        });
    registry.define<TouchStandIn>("scripts.Design_39_39_touchzone", "com.vantrel.behavior.SceneScript")
        .field("_SlideX", &TouchStandIn::_SlideX)
        .field("_SlideID", &TouchStandIn::_SlideID);
    registry
        .define<MovementStandIn>("scripts.Design_2_2_VerticleShooterMovement",
                                 "com.vantrel.behavior.ActorScript")
        .field("_power", &MovementStandIn::_power)
        .field("_speed", &MovementStandIn::_speed)
        .field("_firerate", &MovementStandIn::_firerate)
        .field("_regen", &MovementStandIn::_regen)
        .field("_buffdura", &MovementStandIn::_buffdura)
        .field("_unlockedpowers", &MovementStandIn::_unlockedpowers)
        .field("_magnet", &MovementStandIn::_magnet)
        .field("_revive", &MovementStandIn::_revive)
        .field("_Move", &MovementStandIn::_Move);
    registry.define<HeartStandIn>("scripts.ActorEvents_11", "com.vantrel.behavior.ActorScript")
        .field("_id", &HeartStandIn::_id);
}

} // namespace

void MenuGameTest::SetUp() {
    GameTest::SetUp();
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/menutest-XXXXXX";
    saveFolder = std::string(mkdtemp(pattern)) + "/";
    // Held slots are dropped before the folder changes, so that none from an earlier test is
    // carried into this one.
    platform::net::SharedObject::forgetAll();
    platform::net::SharedObject::setFolderOverride(saveFolder);
    drawnTexts.clear();
    // The address is kept, not the value, so each draw is stamped with the step then current.
    stepCounter = &steps;
}

// The base goes first, while the counter and the save folder still exist for whatever its teardown
// runs.
void MenuGameTest::TearDown() {
    GameTest::TearDown();
    // The counter is a member of this fixture and dies with it.
    stepCounter = nullptr;
    platform::net::SharedObject::forgetAll();
    platform::net::SharedObject::setFolderOverride(std::nullopt);
    // With an error code remove_all reports a failure here instead of throwing, so a leftover
    // folder fails no test.
    std::error_code ignored;
    std::filesystem::remove_all(saveFolder, ignored);
}

void MenuGameTest::startGame() {
    // Every neighbour that initialises on the scene or on the actors these tests make.
    leaveOut({"scripts.SceneEvents_0",
              "scripts.Design_55_55_title",
              "scripts.Design_9_9_grid",
              "scripts.Design_68_68_soundblocks",
              "scripts.Design_39_39_touchzone",
              "scripts.Design_2_2_VerticleShooterMovement",
              "scripts.ActorEvents_0",
              "scripts.ActorEvents_9",
              "scripts.ActorEvents_11",
              "scripts.ActorEvents_36",
              "scripts.ActorEvents_63",
              "scripts.ActorEvents_96",
              "scripts.ActorEvents_98",
              "scripts.ActorEvents_104",
              "scripts.ActorEvents_106",
              "scripts.ActorEvents_108",
              "scripts.ActorEvents_118",
              "scripts.ActorEvents_120",
              "scripts.ActorEvents_123",
              "scripts.ActorEvents_136",
              "scripts.ActorEvents_149",
              "scripts.ActorEvents_155",
              "scripts.ActorEvents_157",
              "scripts.ActorEvents_167",
              "scripts.Design_8_8_CannotExitScreen"});
    registerStandIns(runtime::Registry::global());
    // The start-up defines the configuration's controls before the engine starts.
    start([] { com::vantrel::Input::loadInputConfig(); });
}

void MenuGameTest::startRunningGame() {
    startGame();
    step();
    // Set after the first step, so that step still runs without a running game.
    setSceneValue("SceneEvents_0", "_game", true);
}

const std::vector<DrawnText>& MenuGameTest::drawn() const {
    return drawnTexts;
}

// Clears the record only. Texts still on screen stay in shown() and isShown().
void MenuGameTest::clearDrawn() {
    drawnTexts.clear();
}

// Oldest first, without the texts removed since; a text drawn twice appears twice.
std::vector<std::string> MenuGameTest::shown() const {
    std::vector<std::string> texts;
    const Dynamic list = sceneValue("SceneEvents_0", "_Draw");
    for (int i = 0; i < list.length(); ++i) {
        texts.push_back(list.at(i).toString());
    }
    return texts;
}

bool MenuGameTest::isShown(const std::string& text) const {
    for (const std::string& entry : shown()) {
        if (entry == text) {
            return true;
        }
    }
    return false;
}

// The pointer goes into the record itself: a later draw may move the entries and clearDrawn ends
// them, so read it before stepping on.
const DrawnText* MenuGameTest::drawnText(const std::string& text) const {
    for (const DrawnText& entry : drawnTexts) {
        if (entry.text == text) {
            return &entry;
        }
    }
    return nullptr;
}

GameTest::ActorPtr MenuGameTest::makePlayer() {
    return create("Dolphin", 36, 110, 0);
}

void MenuGameTest::press(const ActorPtr& actor, double x) {
    // The default of -1 leaves mpx as it was; 0 is a real position and is set.
    if (x >= 0) {
        Script::mpx = x;
    }
    // The actor's listeners are called directly, so the pointer need not be over the actor.
    com::vantrel::Engine::invokeListeners2(actor->mouseOverListeners, 3);
}

void MenuGameTest::keyDown(int code) {
    com::vantrel::Input::onKeyDown(
        platform::events::KeyboardEvent(platform::events::KeyboardEvent::KEY_DOWN, code));
}

void MenuGameTest::keyUp(int code) {
    com::vantrel::Input::onKeyUp(
        platform::events::KeyboardEvent(platform::events::KeyboardEvent::KEY_UP, code));
}

void MenuGameTest::stepWithInput() {
    // The step comes before the update, so the scripts see a fresh press or release before the
    // input state moves on.
    step();
    com::vantrel::Input::update();
}

// Takes two steps, which matters to tests that compare step numbers.
void MenuGameTest::tapKey(int code) {
    keyDown(code);
    stepWithInput();
    keyUp(code);
    stepWithInput();
}

// If several live buttons share the id, the first one listed is returned.
GameTest::ActorPtr MenuGameTest::menuButton(const std::string& id) const {
    for (const ActorPtr& button : liveOfType("MenuButton")) {
        if (button->getValue("button2", "_id").toString() == id) {
            return button;
        }
    }
    return nullptr;
}

std::vector<std::string> MenuGameTest::menuButtonIds() const {
    std::vector<std::string> ids;
    for (const ActorPtr& button : liveOfType("MenuButton")) {
        ids.push_back(button->getValue("button2", "_id").toString());
    }
    return ids;
}

Dynamic MenuGameTest::attr(const std::string& name) const {
    return Script::getGameAttribute(name);
}

void MenuGameTest::setAttr(const std::string& name, const Dynamic& value) {
    Script::setGameAttribute(name, value);
}

// Reads the slot and not the game attributes, so a value from setAttr shows up only once it has
// been saved.
Dynamic MenuGameTest::saved(const std::string& tag) const {
    return platform::net::SharedObject::getLocal("mySave")->data().get(tag);
}

std::size_t MenuGameTest::effects(const std::string& sound) const {
    std::size_t count = 0;
    for (const std::string& entry : messagesWith("say soundblocks _customBlock_effect " + sound)) {
        // Only messages ending in the sound count: asking for "pop" passes over "pop2", whose last
        // three letters are "op2". The size check keeps the unsigned subtraction from wrapping.
        if (entry.size() >= sound.size() &&
            entry.compare(entry.size() - sound.size(), sound.size(), sound) == 0) {
            ++count;
        }
    }
    return count;
}

std::vector<std::pair<std::string, std::string>> MenuGameTest::controls() const {
    std::vector<std::pair<std::string, std::string>> table;
    for (const std::string& entry : CustomControls::getControlConfig()) {
        const std::size_t semi = entry.find(';');
        // "left;37,65" becomes "left" and "37,65". Without a semicolon substr takes the whole
        // entry as the name, and the codes are empty.
        table.emplace_back(entry.substr(0, semi), semi == std::string::npos ? "" : entry.substr(semi + 1));
    }
    return table;
}

std::string MenuGameTest::keysOf(const std::string& control) const {
    for (const auto& [name, keys] : controls()) {
        if (name == control) {
            return keys;
        }
    }
    // Tells an unknown control from a known one without codes, which gives an empty text.
    return "?";
}

void MenuGameTest::expectTitleFades(double seconds) const {
    using com::vantrel::graphics::transitions::FadeInTransition;
    using com::vantrel::graphics::transitions::FadeOutTransition;
    const auto out = std::dynamic_pointer_cast<FadeOutTransition>(engine->leave);
    const auto in = std::dynamic_pointer_cast<FadeInTransition>(engine->enter);
    // A missing transition or one of another kind casts to null. The assertion then leaves this
    // helper before the pointers are used, but the calling test goes on.
    ASSERT_NE(out, nullptr);
    ASSERT_NE(in, nullptr);
    EXPECT_DOUBLE_EQ(out->getDuration(), seconds);
    EXPECT_DOUBLE_EQ(in->getDuration(), seconds);
    // The mask drops the bits above the low 24, so 0xFF393457 and 0x393457 both pass.
    EXPECT_EQ(out->color & 0xFFFFFF, 0x393457);
    EXPECT_EQ(in->color & 0xFFFFFF, 0x393457);
}

} // namespace gametest
