/*
 * Describes Control to the runtime registry: how to construct one and how to reach its members.
 * The keys and buttons go through accessors that build a new array on each read and refill the
 * native list on each write. Changing an array that was read therefore leaves the control as it
 * was until the array is assigned back.
 */
#include "com/vantrel/Control.h"

#include "com/vantrel/JoystickButton.h"
#include "runtime/Registry.h"

namespace com::vantrel {

void Control::registerClass(runtime::Registry& registry) {
    registry
        .define<Control>("com.vantrel.Control",
                         [](runtime::Args args) {
                             return std::make_shared<Control>(args.empty() ? std::string()
                                                                           : args[0].toString());
                         })
        .field("name", &Control::name)
        .property(
            "keys",
            [](Control& c) {
                runtime::Dynamic list = runtime::Dynamic::newArray();
                for (int code : c.keys) {
                    list.push(code);
                }
                return list;
            },
            [](Control& c, const runtime::Dynamic& value) {
                // Assignment replaces the list: writing [65, 66] leaves exactly these two codes,
                // in that order.
                c.keys.clear();
                for (int i = 0; i < value.length(); ++i) {
                    c.keys.push_back(value.at(i).asInt());
                }
            })
        .property(
            "buttons",
            [](Control& c) {
                runtime::Dynamic list = runtime::Dynamic::newArray();
                for (const auto& button : c.buttons) {
                    // Buttons are exposed by id, and the setter below turns each id back into a
                    // button with fromID.
                    list.push(button->id);
                }
                return list;
            },
            [](Control& c, const runtime::Dynamic& value) {
                c.buttons.clear();
                for (int i = 0; i < value.length(); ++i) {
                    c.buttons.push_back(JoystickButton::fromID(value.at(i).toString()));
                }
            })
        .field("pressed", &Control::pressed)
        .field("released", &Control::released)
        .field("down", &Control::down)
        .field("pressure", &Control::pressure);
}

} // namespace com::vantrel
