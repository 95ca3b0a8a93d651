/*
 * Runs the menu that opens over a run or over the title, pauses the engine and swaps pages of
 * buttons until it is closed. Requests arrive as named events or from the "menu" control; opening,
 * going back and resuming are dropped while an unpaused text actor is alive. The main, options and
 * character pages are built inside the callback of a save, after the old page was cleared. The
 * flags _menu, _options and _char record which page is up and decide what the control does, while
 * _title remembers that the title was underneath, which changes how the menu closes.
 */
#include "scripts/Design_34_34_menu.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "platform/events/KeyboardEvent.h"
#include "runtime/Registry.h"
#include "scripts/ContentIds.h"
#include "scripts/MenuScreens.h"

namespace scripts {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

namespace {
double W() {
    return Script::getScreenWidth();
}
double H() {
    return Script::getScreenHeight();
}

void menuLayerShown(bool shown) {
    if (!Script::engine) {
        return;
    }
    const auto layer = Script::engine->getLayerByName("Menu");
    if (shown) {
        // The scene places the dark backdrop, but the title's page changes burst every actor on screen, the
        // hidden backdrop with them: it is placed again when it has gone.
        if (MenuScreens::aliveOfType(MENU_BACKDROP).empty()) {
            if (const auto type = Script::getActorType(MENU_BACKDROP)) {
                Script::createRecycledActorOnLayer(type, 0, 0, layer);
            }
        }
        Script::showTileLayer(layer);
    } else {
        Script::hideTileLayer(layer);
    }
}

// Goes by the layer alone: PLAY_LAYER takes the title's bubble when the menu opens over it,
// HUD_LAYER the sheet's when a page is cleared.
void recycleBigBubbles(int layerID) {
    for (const auto& bubble : MenuScreens::aliveOfType(BIGBUBBLE)) {
        if (bubble->getLayerID() == layerID) {
            Script::recycleActor(bubble);
        }
    }
}

} // namespace

// The position is the power's number, which powerName looks up: power 3 is "Spread Shot".
// Reordering the list would rename the powers.
Design_34_34_menu::Design_34_34_menu(runtime::Args args) : SceneScript(args) {
    _VrennNames = Dynamic::newArray({"Vrenn Wave", "Double Shot", "Triple Shot", "Spread Shot",
                                     "Piercing Wave", "Bubble Shield", "Explosive Shot", "Whirlpool Blast"});
}

void Design_34_34_menu::forwardMessage(std::string_view) {}

void Design_34_34_menu::init() {
    addKeyStateListener("menu", Dynamic::newFunction([this](runtime::Args args) -> Dynamic {
                            onMenuControl(!args.empty() && args[0].asBool());
                            return {};
                        }));
    const auto keyCodeOf = [](runtime::Args args) {
        const auto event =
            args.empty() ? nullptr
                         : args[0].objectAs<com::vantrel::EventValue<platform::events::KeyboardEvent>>();
        // -1 stands for an event that could not be read. It is also the idle value of heldKey, so
        // while no key is held onKeyDown drops it like a repeat and binds nothing.
        return event ? event->event.keyCode() : -1;
    };
    addAnyKeyPressedListener(Dynamic::newFunction([this, keyCodeOf](runtime::Args args) -> Dynamic {
        onKeyDown(keyCodeOf(args));
        return {};
    }));
    addAnyKeyReleasedListener(Dynamic::newFunction([this, keyCodeOf](runtime::Args args) -> Dynamic {
        onKeyUp(keyCodeOf(args));
        return {};
    }));
}

bool Design_34_34_menu::guardPasses() {
    // The flag is written here, not tested: what holds a request back is a live text actor, looked
    // for afresh on each call.
    _delay = false;
    // A text actor the pause caught (opening clears group 2, and a notice there takes its lines down as it
    // goes) runs out only after the pause: counted, it would hold every request back, the way out too.
    for (const auto& text : MenuScreens::aliveOfType(TEXT_ACTOR)) {
        if (!text->paused) {
            _delay = true;
            return false;
        }
    }
    return true;
}

// The big bubble is not of group 2: the title's stays through the run as its background, where a press on
// it must fire and no page clear may take it. The sheet's is told from it by the menu's layer.
void Design_34_34_menu::clearPage() {
    MenuScreens::recycleGroup(INTERFACE_GROUP);
    recycleBigBubbles(HUD_LAYER);
}

// Opens the main page from a run or from the title, and does nothing when that page is already up.
// The guard comes before the first change, so a refused request leaves the screen, the scene flags
// and the engine as they were.
void Design_34_34_menu::_customEvent_menu() {
    if (_menu) {
        return;
    }
    const bool overTitle = Script::asBoolean(Script::getValueForScene("title", "_title"));
    if (!Script::asBoolean(Script::getValueForScene("SceneEvents_0", "_game")) && !overTitle) {
        return;
    }
    if (!guardPasses()) {
        return;
    }
    if (overTitle) {
        Script::setValueForScene("title", "_title", false);
        MenuScreens::recycleGroup(PLAYERS_GROUP);
        // The title's bubble goes with the title's other actors; the title builds its own again.
        recycleBigBubbles(PLAY_LAYER);
        // Kept because the title scene's own flag was just cleared; closeMenu and
        // _customEvent_totitle go by this one.
        _title = true;
    } else {
        Script::sayToScene("SceneEvents_0", "_customEvent_save");
    }
    clearPage();
    if (Script::engine) {
        Script::engine->pause();
    }
    menuLayerShown(true);
    MenuScreens::save([this] { buildMainPage(true); });
}

// The rows are 11 apart, from 26 above the middle of the screen to 18 below. The character button
// needs a live player, and resume is left out over the title, where totitle does the same. _menu
// turns true last, when the buttons have been made.
void Design_34_34_menu::buildMainPage(bool askStats) {
    const double x = W() / 2 - 34;
    _customBlock_Makebutton("controlmenu", "button", x, H() / 2 - 15);
    for (const auto& player : MenuScreens::aliveOfType(DOLPHIN)) {
        _customBlock_Makebutton("character", "button", x, H() / 2 - 26);
        // Asked for on opening only; _customEvent_back rebuilds the page without it.
        if (askStats) {
            player->say("Movement", "_customEvent_getstats");
        }
    }
    _customBlock_Makebutton("defaults", "button", x, H() / 2 - 4);
    _customBlock_Makebutton("totitle", "button", x, H() / 2 + 7);
    if (!_title) {
        _customBlock_Makebutton("resume", "button", x, H() / 2 + 18);
    }
    _menu = true;
}

// Also called by onKeyDown after the last key binding, whose new attributes this save then covers.
// With _menu off and _options on, the "menu" control now means back.
void Design_34_34_menu::_customEvent_controlmenu() {
    MenuScreens::save([this] {
        _menu = false;
        clearPage();
        const double x = W() / 2 - 34;
        _customBlock_Makebutton("custom", "button", x, H() / 2 - 34);
        _customBlock_Makebutton("fullscreen", "button", x, H() / 2 - 23);
        MenuScreens::create(MUSIC_PLAYER, W() / 2 - 39, H() / 2 + 10, HUD_LAYER);
        _customBlock_Makebutton("musicvol", "slider", x, H() / 2 - 1);
        _customBlock_Makebutton("effectvol", "slider", x, H() / 2 - 12);
        _customBlock_Makebutton("reset", "button", x, H() / 2 + 21);
        _options = true;
        _customBlock_Makebutton("back", "back", W() / 2 - 36, 0.87 * H());
    });
}

void Design_34_34_menu::_customEvent_back() {
    if (_motion) {
        return;
    }
    if (!guardPasses()) {
        return;
    }
    _delay = true;
    MenuScreens::save([this] {
        clearPage();
        // Of the two pages that lead here, only the character sheet has texts to take down by
        // name. removeCharacterTexts clears _char itself.
        if (_options) {
            _options = false;
        } else {
            removeCharacterTexts();
        }
        buildMainPage(false);
    });
}

void Design_34_34_menu::_customEvent_resume() {
    if (!guardPasses()) {
        return;
    }
    _delay = true;
    MenuScreens::save([this] { closeMenu(); });
}

// Undoes what opening did, then hands the screen back: the title is built again by its own event,
// while a run gets _customEvent_UI.
void Design_34_34_menu::closeMenu() {
    // Group 2 first, so the captions leave the pause lists before the layer goes and the engine runs.
    _menu = false;
    clearPage();
    menuLayerShown(false);
    if (Script::engine) {
        Script::engine->unpause();
    }
    // Drops movement and fire held when the menu opened; a key let go during the pause could
    // otherwise still count as down.
    Script::simulateKeyRelease("left");
    Script::simulateKeyRelease("right");
    Script::setValueForScene("touchzone", "_SlideX", -5);
    Script::setValueForScene("touchzone", "_SlideID", -5);
    for (const auto& player : MenuScreens::aliveOfType(DOLPHIN)) {
        player->setValue("Movement", "_Move", 0);
    }
    Script::simulateKeyRelease("fire");
    if (_title) {
        Script::sayToScene("title", "_customEvent_title");
        _title = false;
    } else {
        Script::shoutToScene("_customEvent_UI");
    }
    MenuScreens::later(120, [this] { _delay = false; });
}

// Over the title this is a plain resume. From a run the scene is reloaded and nothing is saved on
// the way, so a setting that has to outlast the reload must be saved before, as
// _customEvent_defaults does.
void Design_34_34_menu::_customEvent_totitle() {
    if (_title) {
        _customEvent_resume();
        return;
    }
    if (Script::engine) {
        Script::engine->unpause();
    }
    Script::setValueForScene("SceneEvents_0", "_totitledebug", true);
    Script::reloadCurrentScene(Script::createFadeOut(0.5, 0x393457), Script::createFadeIn(0.5, 0x393457));
}

void Design_34_34_menu::_customEvent_fullscreen() {
    if (!Script::engine) {
        return;
    }
    Script::engine->setFullScreen(!Script::engine->isInFullScreen());
    // Stores what the engine reports after the switch, not what was asked for, so a switch that
    // did not happen is not recorded.
    Script::setGameAttribute("fullscreen", Script::engine->isInFullScreen());
}

void Design_34_34_menu::_customEvent_vibrate() {
    Script::setGameAttribute("vibrate", !Script::asBoolean(Script::getGameAttribute("vibrate")));
}

void Design_34_34_menu::_customEvent_reset() {
    Script::setGameAttribute("tutorial", false);
    Script::setValueForScene("SceneEvents_0", "_tut1", false);
}

// Writes the id and the animation to the last created actor, so nothing else may be created
// between the two calls; the test of button keeps a failed creation from relabelling an older
// actor. The ids of the plain buttons equal registered events without their prefix, such as
// "resume" and _customEvent_resume; the two sliders have no such event.
void Design_34_34_menu::_customBlock_Makebutton(const Dynamic& id, const std::string& animation, double x,
                                                double y) {
    const auto button = MenuScreens::create(MENU_BUTTON, x, y, HUD_LAYER);
    const auto last = Script::getLastCreatedActor();
    if (!button || !last) {
        return;
    }
    last->setValue("button2", "_id", id);
    last->switchAnimation(animation);
}

// Acts on the press only. While the engine is paused, the main page resumes and the options page
// or character sheet goes back; with none of the three flags set, as during the key prompts,
// nothing happens.
void Design_34_34_menu::onMenuControl(bool pressed) {
    if (!pressed || !MenuScreens::enabled(*this) || !Script::engine) {
        return;
    }
    if (Script::engine->isPaused()) {
        if (_menu) {
            _customEvent_resume();
        } else if (_char || _options) {
            _customEvent_back();
        }
        return;
    }
    if (Script::asBoolean(Script::getValueForScene("SceneEvents_0", "_game")) ||
        Script::asBoolean(Script::getValueForScene("title", "_title"))) {
        _customEvent_menu();
    }
}

// Makes fields and methods reachable by name. The strings must follow the members: a renamed field
// needs its entry here and in the name map below. heldKey is registered in neither.
void Design_34_34_menu::registerClass(runtime::Registry& registry) {
    using T = Design_34_34_menu;
    const auto event = [](void (T::*handler)()) { return MenuScreens::event<T>(handler); };
    registry.define<T>("scripts.Design_34_34_menu", "com.vantrel.behavior.SceneScript")
        .field("_delay", &T::_delay)
        .field("_title", &T::_title)
        .field("_VrennNames", &T::_VrennNames)
        .field("_options", &T::_options)
        .field("_motion", &T::_motion)
        .field("_custom", &T::_custom)
        .field("_customgo", &T::_customgo)
        .field("_char", &T::_char)
        .field("_menu", &T::_menu)
        .method("_customEvent_menu", event(&T::_customEvent_menu))
        .method("_customEvent_resume", event(&T::_customEvent_resume))
        .method("_customEvent_totitle", event(&T::_customEvent_totitle))
        .method("_customEvent_controlmenu", event(&T::_customEvent_controlmenu))
        .method("_customEvent_back", event(&T::_customEvent_back))
        .method("_customEvent_fullscreen", event(&T::_customEvent_fullscreen))
        .method("_customEvent_vibrate", event(&T::_customEvent_vibrate))
        .method("_customEvent_reset", event(&T::_customEvent_reset))
        .method("_customEvent_character", event(&T::_customEvent_character))
        .method("_customEvent_custom", event(&T::_customEvent_custom))
        .method("_customEvent_defaults", event(&T::_customEvent_defaults))
        .method("_customBlock_Makebutton", [](T& self, runtime::Args args) -> Dynamic {
            const auto arg = [&](std::size_t i) { return i < args.size() ? args[i] : Dynamic(); };
            self._customBlock_Makebutton(arg(0), arg(1).isNull() ? std::string() : arg(1).toString(),
                                         arg(2).asFloat(), arg(3).asFloat());
            return {};
        });
    Script::setNameMap("scripts.Design_34_34_menu", {{"delay", "_delay"},
                                                     {"title", "_title"},
                                                     {"VrennNames", "_VrennNames"},
                                                     {"options", "_options"},
                                                     {"motion", "_motion"},
                                                     {"custom", "_custom"},
                                                     {"customgo", "_customgo"},
                                                     {"char", "_char"},
                                                     {"menu", "_menu"}});
}

} // namespace scripts
