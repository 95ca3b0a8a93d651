#pragma once

#include "platform/events/EventDispatcher.h"
#include "platform/events/TouchEvent.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::events {
class KeyboardEvent;
class MouseEvent;
class SwipeEvent;
} // namespace platform::events
namespace platform::ui {
class Joystick;
class SwipeRecognizer;
struct JoystickHatPosition;
} // namespace platform::ui
namespace runtime {
class Registry;
}

namespace com::vantrel {

class Control;
class JoystickState;

// A platform event handed to the engine's listener lists, which hold values.
template <class E>
class EventValue : public runtime::Object {
public:
    explicit EventValue(const E& e) : event(e) {}
    E event;
};
using KeyEventValue = EventValue<platform::events::KeyboardEvent>;
using TouchEventValue = EventValue<platform::events::TouchEvent>;

// The engine's whole input state: keys, mouse buttons and wheel, touches, swipes and joysticks, turned
// into named controls. Events arrive between frames and press or release controls at once; `update`
// after every fixed step publishes the swipe and the pointer and ends the step's change flags.
class Input {
public:
    Input() = delete;

    // Controls by name, in the order they were first defined.
    class ControlTable {
    public:
        Control* find(std::string_view name) const;
        const std::shared_ptr<Control>* findPtr(std::string_view name) const;
        // Replaces a control of the same name in its place.
        void put(std::shared_ptr<Control> control);
        const std::vector<std::shared_ptr<Control>>& all() const { return m_order; }
        bool empty() const { return m_order.empty(); }

    private:
        struct Hash {
            using is_transparent = void;
            std::size_t operator()(std::string_view key) const noexcept {
                return std::hash<std::string_view>{}(key);
            }
        };
        std::vector<std::shared_ptr<Control>> m_order;
        std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> m_index;
    };

    // --- Set-up and the per-step update ---
    static void enable();
    static void resetStatics();
    static void loadInputConfig();
    static void update();

    // --- Controls and key bindings ---
    static void define(const std::string& controlName, const std::vector<int>& keyCodes);
    static void mapKey(int keyCode, std::string_view controlName);
    static void unmapKey(int keyCode);
    // The control's own key list; null for an unknown name.
    static std::vector<int>* getKeys(std::string_view controlName);
    static void unmapControl(std::string_view controlName);
    static void unmapKeyboardFromControl(std::string_view controlName);

    // --- Queries: false or 0 for an unknown name ---
    static bool check(std::string_view controlName);
    static bool pressed(std::string_view controlName);
    static bool released(std::string_view controlName);
    static double getButtonPressure(std::string_view controlName);
    // True when some control's pressed or released flag may be set: the key poll has work only then.
    static bool hasControlChanges() { return !_controlsToReset.empty(); }

    // --- Control state changes ---
    static void controlPressed(Control* control, double pressure);
    static void controlReleased(Control* control);
    static void controlStateUpdated(Control& control);
    static void simulateKeyPress(std::string_view controlName);
    static void simulateKeyRelease(std::string_view controlName);

    // --- Event handlers ---
    static void onKeyDown(const platform::events::KeyboardEvent& event);
    static void onKeyUp(const platform::events::KeyboardEvent& event);
    static void onMouseDown();
    static void onMouseUp();
    static void onRightMouseDown();
    static void onRightMouseUp();
    static void onMiddleMouseDown();
    static void onMiddleMouseUp();
    static void onMouseWheel(const platform::events::MouseEvent& event);
    static void onTouchBegin(const platform::events::TouchEvent& event);
    static void onTouchMove(const platform::events::TouchEvent& event);
    static void onTouchEnd(const platform::events::TouchEvent& event);
    static void onSwipe(const platform::events::SwipeEvent& event);

    // --- Joysticks ---
    static void mapJoystickButton(const std::string& id, std::string_view controlName);
    static void unmapJoystickButton(const std::string& id);
    static void unmapJoystickFromControl(std::string_view controlName);
    static void setJoySensitivity(double value) { _joySensitivity = value; }
    static void saveJoystickConfig(const std::string& name);
    static void loadJoystickConfig(const std::string& name);
    static void clearJoystickConfig();
    static void enableJoystick() {}
    static void onJoystickConnected(const std::shared_ptr<platform::ui::Joystick>& joystick);
    static void onJoyAxisMove(JoystickState& state, int axis, double value);
    static void onJoyBallMove(JoystickState&, int, double, double) {}
    static void onJoyHatMove(JoystickState& state, int hat,
                             const platform::ui::JoystickHatPosition& position);
    static void onJoyButtonDown(JoystickState& state, int button);
    static void onJoyButtonUp(JoystickState& state, int button);
    static void onJoystickDisconnected(JoystickState& state);
    static void joyPress(const std::string& id, double pressure);
    static void joyRelease(const std::string& id);

    // Null when no control has that name.
    static Control* control(std::string_view controlName) { return _controlMap.find(controlName); }
    static const std::vector<std::shared_ptr<Control>>& controls() { return _controlMap.all(); }

    // Registers Control, Key, Input and the rebinding and on-screen joystick classes by name.
    static void registerClasses(runtime::Registry& registry);

    // --- State ---
    // Root units (scene pixels times the asset scale), refreshed by update.
    static double mouseX;
    static double mouseY;
    // Set by every wheel event, cleared only by resetStatics.
    static bool mouseWheel;
    // The last wheel event's delta; 0 after every update.
    static int mouseWheelDelta;
    static bool mouseDown, mousePressed, mouseReleased;
    static bool rightMouseDown, rightMousePressed, rightMouseReleased;
    static bool middleMouseDown, middleMousePressed, middleMouseReleased;
    static double accelX, accelY, accelZ;
    // Live touches by their id in decimal; null unless the platform has touch events.
    static std::unique_ptr<std::map<std::string, platform::events::TouchEvent>> multiTouchPoints;
    static int numTouches;
    static bool swipedUp, swipedDown, swipedLeft, swipedRight;
    // Joystick input IDs carry the device's id ("1, 3").
    static bool multipleGamepadsEnabled;
    static bool _enabled;
    // Left undestroyed once its stage is gone, since it would take its listeners off that stage.
    struct SwipeAgentDeleter {
        void operator()(platform::ui::SwipeRecognizer* agent) const;
    };
    static std::unique_ptr<platform::ui::SwipeRecognizer, SwipeAgentDeleter> _vuxAgent;
    // -1 none, 0 left, 1 right, 2 up, 3 down.
    static int _swipeDirection;
    // The joystick dead zone.
    static double _joySensitivity;
    static std::map<int, std::shared_ptr<JoystickState>> _joyState;
    // Index = key code; grows on demand.
    static std::vector<bool> _key;
    static std::vector<std::shared_ptr<Control>> _controlsToReset;
    static ControlTable _controlMap;
    static std::unordered_map<int, std::shared_ptr<Control>> _keyControlMap;
    static std::map<std::string, std::shared_ptr<Control>, std::less<>> _joyControlMap;

    // Key codes above this are ignored, as are negative ones.
    static constexpr int maxKeyCode = 7000;
};

} // namespace com::vantrel
