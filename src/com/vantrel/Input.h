#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace com::vantrel {

class Control;

// The input state the engine core reads: named controls and the mouse. The input classes fill in the
// stage listeners, joysticks, touch and swipes; here the controls are defined and their step state kept.
class Input {
public:
    // Installs the stage listeners; once, from begin.
    static void enable();
    // Defines (or replaces) the control with these key codes.
    static void define(const std::string& controlName, const std::vector<int>& keyCodes);
    // Makes every control of Config::keys anew from its key names.
    static void loadInputConfig();
    // Ends the step's pressed and released states.
    static void update();
    static bool pressed(std::string_view controlName);
    static bool released(std::string_view controlName);
    // Marks a control; during the engine's key-poll window its listeners hear it at once.
    static void controlPressed(std::string_view controlName);
    static void controlReleased(std::string_view controlName);
    static void resetStatics();

    // Null when no control has that name.
    static Control* control(std::string_view controlName);
    static const std::map<std::string, std::shared_ptr<Control>, std::less<>>& controls();
    // The key code of a configuration key name ("LEFT", "A", "NUMBER_1"); -1 when unknown.
    static int keyCodeOf(std::string_view keyName);

    // Asset pixels.
    static double mouseX;
    static double mouseY;
    static bool mouseDown;
    static bool mousePressed;
    static bool mouseReleased;
    static bool enabled;
};

} // namespace com::vantrel
