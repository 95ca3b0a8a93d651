/*
 * Runs a menu button from its caption to its click. A press is accepted only while _delay is
 * false; it lights the button up and, a moment later, click picks the action by _id: move a
 * slider, choose a control scheme, choose an arrow side, or send the "menu" behaviour an event
 * named after the id. Settings are kept in game attributes and read again at each drawing, so the
 * value shown follows them. Choosing a scheme also creates and recycles other buttons of this
 * kind.
 */
#include "scripts/Design_42_42_button2.h"

#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/G.h"
#include "com/vantrel/models/Actor.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "runtime/Numbers.h"
#include "runtime/Registry.h"
#include "scripts/ContentIds.h"
#include "scripts/GameRules.h"
#include "scripts/MenuScreens.h"

namespace scripts {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

namespace {

// The inner loop stops at the first matching id, so a button is recycled no more than once.
void recycleButtonsWithId(std::initializer_list<const char*> ids) {
    for (const auto& button : MenuScreens::aliveOfType(MENU_BUTTON)) {
        const Dynamic id = button->getValue("button2", "_id");
        for (const char* wanted : ids) {
            if (id == Dynamic(wanted)) {
                Script::recycleActor(button);
                break;
            }
        }
    }
}

// The third of the button the press fell in: 0, 1 or 2.
int pressedThird(const com::vantrel::models::Actor& button) {
    // For a button 68 wide at 100 the borders lie at 122.44 and 144.88, so 122 gives 0, 123 gives
    // 1 and 145 gives 2. A press outside the button still gives 0 or 2, which keeps the result a
    // valid index for SIDES.
    const double px = Script::getMousePressedX();
    const double left = button.getX(true);
    if (px < left + 0.33 * button.getWidth()) {
        return 0;
    }
    return px < left + 0.66 * button.getWidth() ? 1 : 2;
}

} // namespace

Design_42_42_button2::Design_42_42_button2(runtime::Args args) : ActorScript(args) {
    auto captions = std::make_shared<runtime::Map>();
    for (const auto& [id, text] :
         std::initializer_list<std::pair<const char*, const char*>>{{"resume", "Resume Game"},
                                                                    {"totitle", "Return to Title"},
                                                                    {"vibrate", "Vibrate:"},
                                                                    {"tiltsens", "Tilt Sens:"},
                                                                    {"effectvol", "Effects:"},
                                                                    {"musicvol", "Music:"},
                                                                    {"reset", "Reset Tutorials"},
                                                                    {"character", "Character"},
                                                                    {"controlmenu", "Options"},
                                                                    {"fullscreen", "Full Screen"},
                                                                    {"custom", "Custom Controls"},
                                                                    {"defaults", "Default Controls"}}) {
        captions->set(id, text);
    }
    _buttontext = captions;
}

void Design_42_42_button2::forwardMessage(std::string_view) {}

void Design_42_42_button2::init() {
    // A reused button starts guarded again, like a new one.
    _delay = true;
    // The creator sets `_id` only once the actor exists.
    MenuScreens::later(
        10, [this] { showCaption(); }, actor);
    // Presses are ignored until this runs, so the press that opened a menu is less likely to hit a
    // button that has just appeared under it.
    MenuScreens::later(
        120, [this] { _delay = false; }, actor);
    addMouseOverActorListener(actor, Dynamic::newFunction([this](runtime::Args args) -> Dynamic {
                                  onMouse(args.empty() ? 0 : args[0].asInt());
                                  return {};
                              }));
    // The drawn caption is removed by its text alone, so caption() has to return here what it
    // returned in showCaption.
    addWhenKilledListener(actor, Dynamic::newFunction([this](runtime::Args) -> Dynamic {
                              if (MenuScreens::enabled(*this) && hasCaption()) {
                                  MenuScreens::removeDraw(caption());
                              }
                              return {};
                          }));
    addWhenDrawingListener(actor, Dynamic::newFunction([this](runtime::Args args) -> Dynamic {
                               onDraw(args.empty() ? Dynamic() : args[0]);
                               return {};
                           }));
}

bool Design_42_42_button2::hasCaption() const {
    return _id != "control" && _id != "arrowloc" && _id != "back";
}

// The id of a slider is also the name of the game attribute it changes; slide and onDraw rely on
// that.
bool Design_42_42_button2::isSlider() const {
    return _id == "musicvol" || _id == "effectvol" || _id == "tiltsens";
}

// An id without an entry in the table gives an empty text.
std::string Design_42_42_button2::caption() const {
    const Dynamic text = _buttontext.get(_id);
    return text.isNull() ? std::string() : text.toString();
}

void Design_42_42_button2::showCaption() {
    if (!hasCaption() || !actor) {
        return;
    }
    const std::string text = caption();
    const double w = MenuScreens::textWidth(text);
    const double y = actor->getYCenter() - 2;
    if (isSlider()) {
        // The caption and the value from onDraw are centred together around left + 18. With left
        // 100 and a caption 30 wide, the caption starts at 104 and ends at 134, and the value
        // follows at 135.
        MenuScreens::draw(text, actor->getX(true) + 18 - w / 2 + 1, y);
    } else if (_id == "vibrate") {
        // Shifted left by about half its width to leave room for the "Yes" or "No". With the
        // centre at 150 and a width of 40 it runs from 127 to 167, and onDraw puts the answer at
        // 168.
        MenuScreens::draw(text, actor->getXCenter() - w / 2 - 3, y);
    } else {
        MenuScreens::draw(text, actor->getXCenter() - w / 2 + 1, y);
    }
}

void Design_42_42_button2::onMouse(int state) {
    // Only state 3 counts as a click; a call without arguments arrives as 0 and is dropped here.
    if (state != 3 || !MenuScreens::enabled(*this) || _delay || !actor) {
        return;
    }
    // Closed before the timers start, so a second press cannot queue another click. The filter
    // stays on until click clears it.
    _delay = true;
    GameRules::playEffect("bubble1");
    actor->setFilter(GameRules::brightnessFilter(100));
    MenuScreens::later(
        40, [this] { click(); }, actor);
    MenuScreens::later(
        120, [this] { _delay = false; }, actor);
}

void Design_42_42_button2::click() {
    actor->clearFilters();
    if (isSlider()) {
        slide();
    } else if (_id == "control") {
        pickScheme();
    } else if (_id == "arrowloc") {
        pickArrowSide();
    } else {
        // The id "resume", for example, sends "_customEvent_resume", so a new button of this sort
        // needs a handler of that name in the "menu" behaviour.
        Script::sayToScene("menu", "_customEvent_" + _id);
    }
}

// Ends the plus or minus picture. Clearing _delay also brings the number back, because onDraw
// hides it while the flag is set.
void Design_42_42_button2::restLater() {
    MenuScreens::later(
        120,
        [this] {
            actor->switchAnimation("slider");
            _delay = false;
        },
        actor);
}

void Design_42_42_button2::slide() {
    const double px = Script::getMousePressedX();
    const double left = actor->getX(true);
    const Dynamic value = Script::getGameAttribute(_id);
    const int v = static_cast<int>(GameRules::number(value));
    // With left 100, minus answers between 146 and 156 and plus beyond 158, borders excluded; the
    // gap between them does nothing. Minus stops at 0 and plus at 10.
    if (left + 46 < px && px < left + 56) {
        if (!value.isNull() && v > 0) {
            Script::setGameAttribute(_id, v - 1);
            actor->switchAnimation("sliderminus");
            restLater();
        }
    } else if (px > left + 58 && v < 10) {
        Script::setGameAttribute(_id, v + 1);
        actor->switchAnimation("sliderplus");
        restLater();
    }
    // Applied even if the value did not move. A setting of 5 gives volume 0.35 and 10 gives 0.7.
    // While muted, the setting is stored but the channel is left alone.
    if (_id == "musicvol" && !Script::asBoolean(Script::getGameAttribute("mute"))) {
        Script::setVolumeForChannel(GameRules::number(Script::getGameAttribute("musicvol")) * 7 / 100,
                                    GameRules::MUSIC_CHANNEL);
    }
}

void Design_42_42_button2::pickScheme() {
    const int scheme = pressedThird(*actor);
    // Picking the scheme already in use skips the rebuilding, which would otherwise add a second
    // copy of its extra button.
    if (GameRules::number(Script::getGameAttribute("control")) != scheme) {
        Script::setGameAttribute("control", scheme);
        const double w = Script::getScreenWidth();
        const double h = Script::getScreenHeight();
        // Scheme 0 has no extra button, 1 has "arrowloc" and 2 has "tiltsens"; each branch first
        // recycles what belongs to the others.
        if (scheme == 0) {
            recycleButtonsWithId({"arrowloc", "tiltsens"});
        } else if (scheme == 1) {
            recycleButtonsWithId({"tiltsens"});
            const Dynamic side = Script::getGameAttribute("arrowloc");
            // The values passed are id, animation and position. On a 480 by 320 screen the button
            // goes to 206, 132. With side "l" the animation is "arrowlocl", the same name
            // pickArrowSide builds.
            Script::sayToScene(
                "menu", "_customBlock_Makebutton",
                Dynamic::newArray({"arrowloc", "arrowloc" + (side.isNull() ? std::string() : side.toString()),
                                   w * 0.5 - 34, h * 0.5 - 28}));
        } else {
            recycleButtonsWithId({"arrowloc"});
            Script::sayToScene("menu", "_customBlock_Makebutton",
                               Dynamic::newArray({"tiltsens", "slider", w * 0.5 - 34, h * 0.5 - 23}));
        }
    }
    // Runs for an unchanged scheme too, so the picture always matches the stored attribute, such
    // as "control2".
    actor->switchAnimation("control" + MenuScreens::numberText(Script::getGameAttribute("control")));
}

void Design_42_42_button2::pickArrowSide() {
    static const char* const SIDES[] = {"l", "m", "r"};
    const std::string side = SIDES[pressedThird(*actor)];
    // The letter itself is stored, not the index, because pickScheme appends it to the animation
    // name.
    Script::setGameAttribute("arrowloc", side);
    actor->switchAnimation("arrowloc" + side);
}

// Draws only the part that can change; the caption was handed over once in showCaption. A context
// that is not a G ends the call.
void Design_42_42_button2::onDraw(const Dynamic& context) {
    const auto g = context.objectAs<com::vantrel::graphics::G>();
    if (!g || !MenuScreens::enabled(*this) || !actor) {
        return;
    }
    g->translateToScreen();
    if (const auto font = Script::getFont(AQUA_FONT)) {
        g->setFont(font);
    }
    const double y = actor->getYCenter() - 2;
    if (isSlider()) {
        // The number is left out during the delay after a press, while the slider may be showing
        // its plus or minus picture.
        if (!_delay) {
            const double w = MenuScreens::textWidth(caption());
            // A value of the wrong kind shows as the number it counts as.
            g->drawString(runtime::Numbers::toText(GameRules::number(Script::getGameAttribute(_id))),
                          actor->getX(true) + 18 + w / 2 + 2, y);
        }
    } else if (_id == "vibrate") {
        const double w = MenuScreens::textWidth(caption());
        g->drawString(Script::asBoolean(Script::getGameAttribute("vibrate")) ? "Yes" : "No",
                      actor->getXCenter() + w / 2 - 2, y);
    }
}

void Design_42_42_button2::registerClass(runtime::Registry& registry) {
    using T = Design_42_42_button2;
    // The string "_id" is how others reach this field: recycleButtonsWithId reads it by that name
    // from "button2", so the two must stay the same.
    registry.define<T>("scripts.Design_42_42_button2", "com.vantrel.behavior.ActorScript")
        .field("_id", &T::_id)
        .field("_delay", &T::_delay)
        .field("_buttontext", &T::_buttontext);
    Script::setNameMap(
        "scripts.Design_42_42_button2",
        {{"id", "_id"}, {"delay", "_delay"}, {"buttontext", "_buttontext"}, {"Actor", "actor"}});
}

} // namespace scripts
