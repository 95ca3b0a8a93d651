// The menu's custom key bindings and the default controls.
#include "com/vantrel/CustomControls.h"
#include "com/vantrel/behavior/Script.h"
#include "scripts/Design_34_34_menu.h"
#include "scripts/GameRules.h"
#include "scripts/MenuScreens.h"

#include <array>

namespace scripts {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

namespace {

// Not accepted at a prompt, so the key of the "menu" row in DEFAULT_KEYS cannot be given to
// another control there.
constexpr int ESCAPE = 27;

// The text is drawn and later handed to removeDraw to take the line down, so both uses must share
// this string.
struct Prompt {
    const char* control;
    const char* text;
};
// Binding step 1 to 4.
constexpr std::array<Prompt, 4> PROMPTS{{{"left", "Move Left"},
                                         {"right", "Move Right"},
                                         {"fire", "Base Vrenn Shot"},
                                         {"ammo1", "Special Vrenn Ability"}}};

struct DefaultKeys {
    const char* control;
    int first;
    int second; // 0: none
};
// The configuration's key sets, in the order they are set.
constexpr std::array<DefaultKeys, 7> DEFAULT_KEYS{{{"left", 37, 65},
                                                   {"fire", 32, 90},
                                                   {"right", 39, 68},
                                                   {"ammo1", 49, 81},
                                                   {"selectup", 38, 87},
                                                   {"selectdown", 83, 40},
                                                   {"menu", 27, 0}}};

const char* const HEADING_1 = "Choose Your";
const char* const HEADING_2 = "Custom Keybindings";

void drawCentred(const std::string& text, double y) {
    MenuScreens::draw(text, MenuScreens::centerit(text), y);
}

Dynamic controlConfig() {
    Dynamic list = Dynamic::newArray();
    for (const std::string& entry : CustomControls::getControlConfig()) {
        list.push(entry);
    }
    return list;
}

} // namespace

// Shows one prompt per call; onKeyDown answers it and calls again until _custom has reached 4. The
// headings are drawn only on the call that comes from the options page, while _options is still
// set.
void Design_34_34_menu::_customEvent_custom() {
    clearPage();
    const double h = Script::getScreenHeight();
    if (_options) {
        _options = false;
        const double y = GameRules::roundHalfUp(h * 0.2);
        drawCentred(HEADING_1, y);
        drawCentred(HEADING_2, y + 8);
    }
    for (int step = 0; step < 4; ++step) {
        if (_custom == step) {
            _custom = step + 1;
            drawCentred(PROMPTS[step].text, GameRules::roundHalfUp(h * 0.5));
            // Without the break the raised _custom would match the next step too, and one call
            // would draw all four prompts.
            break;
        }
    }
    _customgo = true;
}

void Design_34_34_menu::onKeyDown(int keyCode) {
    if (!MenuScreens::enabled(*this) || keyCode == ESCAPE || !_customgo) {
        return;
    }
    // The auto-repeats of the key just accepted would answer every later prompt at once.
    if (keyCode == heldKey) {
        return;
    }
    // Closed before the key is used; _customEvent_custom opens it again when the next prompt is
    // up.
    _customgo = false;
    heldKey = keyCode;
    for (int step = 1; step <= 4; ++step) {
        if (_custom == step) {
            // With _custom at 2 the key goes to PROMPTS[1], "right".
            CustomControls::setControl(PROMPTS[step - 1].control, keyCode);
            GameRules::playEffect("bubble1");
            MenuScreens::removeDraw(PROMPTS[step - 1].text);
        }
    }
    if (_custom < 4) {
        _customEvent_custom();
        return;
    }
    MenuScreens::removeDraw(HEADING_1);
    MenuScreens::removeDraw(HEADING_2);
    // Both attributes are set before _customEvent_controlmenu, which begins with a save. _custom
    // back at 0 lets the next round start with "Move Left".
    Script::setGameAttribute("Custom", true);
    Script::setGameAttribute("Controls", controlConfig());
    _custom = 0;
    _customEvent_controlmenu();
}

// Releasing another key changes nothing, so the accepted key's repeats stay ignored until it is
// let go itself.
void Design_34_34_menu::onKeyUp(int keyCode) {
    if (keyCode == heldKey) {
        heldKey = -1;
    }
}

void Design_34_34_menu::_customEvent_defaults() {
    Script::setGameAttribute("Custom", false);
    for (const DefaultKeys& row : DEFAULT_KEYS) {
        CustomControls::setControl(row.control, row.first);
        // For "left" this adds 65 after 37; "menu" keeps 27 alone.
        if (row.second) {
            CustomControls::addKeyToControl(row.control, row.second);
        }
    }
    Script::setGameAttribute("Controls", controlConfig());
    // Saved here: a return to the title reloads the scene, whose start would bring the old bindings back.
    MenuScreens::save([] {});
}

} // namespace scripts
