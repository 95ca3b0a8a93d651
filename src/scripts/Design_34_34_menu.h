#pragma once

#include "com/vantrel/behavior/SceneScript.h"
#include "runtime/Dynamic.h"

#include <string>

namespace runtime {
class Registry;
}

namespace scripts {

// The pause and options menu: its pages of menu buttons, the settings, the character sheet and the
// custom key bindings. It pauses the engine while open; every page change happens in a save's callback.
class Design_34_34_menu : public com::vantrel::behavior::SceneScript {
public:
    explicit Design_34_34_menu(runtime::Args args = {});

    void init() override;
    void forwardMessage(std::string_view message) override;

    static void registerClass(runtime::Registry& registry);

    // Requests.
    void _customEvent_menu();
    void _customEvent_resume();
    void _customEvent_totitle();
    void _customEvent_controlmenu();
    void _customEvent_back();
    // Settings.
    void _customEvent_fullscreen();
    void _customEvent_vibrate();
    void _customEvent_reset();
    // The character sheet.
    void _customEvent_character();
    // Key bindings.
    void _customEvent_custom();
    void _customEvent_defaults();

    void _customBlock_Makebutton(const runtime::Dynamic& id, const std::string& animation, double x,
                                 double y);

    bool _delay = false;
    bool _title = false;
    runtime::Dynamic _VrennNames;
    bool _options = false;
    bool _motion = false;
    double _custom = 0;
    bool _customgo = false;
    bool _char = false;
    bool _menu = false;

private:
    // Clears `_delay`, then drops the request (setting `_delay`) while a TextActor lives.
    bool guardPasses();
    // Takes the page down: every live actor of group 2, and the character sheet's big bubble.
    void clearPage();
    void buildMainPage(bool askStats);
    void closeMenu();
    void onMenuControl(bool pressed);
    void onKeyDown(int keyCode);
    void onKeyUp(int keyCode);

    // The character sheet's content, and its texts rebuilt from the current values.
    void buildCharacterSheet();
    void removeCharacterTexts();
    std::string powerName(double power) const;

    // A key accepted on a prompt, until it is released: its auto-repeats bind nothing.
    int heldKey = -1;
};

} // namespace scripts
