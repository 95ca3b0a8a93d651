/*
 * Turns mouse and touch events on an actor into simulated key presses and releases of _Control,
 * with an animation to match. Init prepares the shared touch list and adds the listeners; mouse
 * states go to mouseState, which tracks the hold in _Down, while touches go to touchStart,
 * touchMove and touchEnd, which track it by touch ID in touchMap. Each touch handler calls
 * touchInside first, since that call also points _TouchingIDs at the current list.
 */
#include "scripts/Design_17_17_OnScreenButton.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "platform/events/TouchEvent.h"
#include "runtime/Registry.h"

#include <algorithm>

namespace scripts {

using com::vantrel::Engine;
using com::vantrel::behavior::Script;
using runtime::Dynamic;

runtime::Dynamic Design_17_17_OnScreenButton::touchMap;

namespace {

// The touch event's stage point and ID.
bool readTouch(runtime::Args args, double& x, double& y, int& id) {
    // Without a touch event as first argument the outputs stay as they were, so callers must test
    // the result before using them.
    const auto value = args.empty() ? nullptr : args[0].objectAs<com::vantrel::TouchEventValue>();
    if (!value) {
        return false;
    }
    x = value->event.stageX();
    y = value->event.stageY();
    id = value->event.touchPointID();
    return true;
}

// The index of the ID in the list, or -1 when it is absent or the value is no list at all.
int find(const Dynamic& list, int id) {
    const runtime::Array* ids = list.ifArray();
    if (!ids) {
        return -1;
    }
    const auto found = std::find(ids->begin(), ids->end(), Dynamic(id));
    return found == ids->end() ? -1 : static_cast<int>(found - ids->begin());
}

// Erases in place, so the change shows in touchMap too and not only in the caller's _TouchingIDs.
// An absent ID is no error.
void removeID(const Dynamic& list, int id) {
    const int at = find(list, id);
    if (at >= 0) {
        list.ifArray()->erase(list.ifArray()->begin() + at);
    }
}

} // namespace

void Design_17_17_OnScreenButton::registerClass(runtime::Registry& registry) {
    using T = Design_17_17_OnScreenButton;
    registry.define<T>("scripts.Design_17_17_OnScreenButton", "com.vantrel.behavior.ActorScript")
        .field("_NormalAnimation", &T::_NormalAnimation)
        .field("_PressedAnimation", &T::_PressedAnimation)
        .field("_Control", &T::_Control)
        .field("_ShowOnlyinMobileGames", &T::_ShowOnlyinMobileGames)
        .field("_Down", &T::_Down)
        .field("_AllowSlide", &T::_AllowSlide)
        .field("_HoverAnimation", &T::_HoverAnimation)
        .field("_TouchingIDs", &T::_TouchingIDs)
        .field("_OnSelf", &T::_OnSelf)
        .field("_WasTouching", &T::_WasTouching)
        .field("_EnableMultiTouch", &T::_EnableMultiTouch)
        .field("_ButtonName", &T::_ButtonName)
        .staticField("touchMap", &touchMap);
    // Names with spaces or a hyphen and their joined forms lead to the same field, so either
    // spelling finds it.
    Script::setNameMap("scripts.Design_17_17_OnScreenButton",
                       {{"Normal Animation", "_NormalAnimation"},
                        {"NormalAnimation", "_NormalAnimation"},
                        {"Pressed Animation", "_PressedAnimation"},
                        {"PressedAnimation", "_PressedAnimation"},
                        {"Control", "_Control"},
                        {"Show Only in Mobile Games", "_ShowOnlyinMobileGames"},
                        {"ShowOnlyinMobileGames", "_ShowOnlyinMobileGames"},
                        {"Down", "_Down"},
                        {"Allow Slide", "_AllowSlide"},
                        {"AllowSlide", "_AllowSlide"},
                        {"Hover Animation", "_HoverAnimation"},
                        {"HoverAnimation", "_HoverAnimation"},
                        {"Touching IDs", "_TouchingIDs"},
                        {"TouchingIDs", "_TouchingIDs"},
                        {"On Self", "_OnSelf"},
                        {"OnSelf", "_OnSelf"},
                        {"Was Touching", "_WasTouching"},
                        {"WasTouching", "_WasTouching"},
                        {"Enable Multi-Touch", "_EnableMultiTouch"},
                        {"EnableMultiTouch", "_EnableMultiTouch"},
                        {"Button Name", "_ButtonName"},
                        {"ButtonName", "_ButtonName"}});
}

// Asked at each event, because the script can be disabled and the actor killed or recycled while
// the listeners are still in place.
bool Design_17_17_OnScreenButton::live() const {
    const auto behavior = wrapper.lock();
    return behavior && behavior->enabled && actor && !actor->dead && !actor->recycled;
}

void Design_17_17_OnScreenButton::init() {
    if (!actor) {
        return;
    }
    // Without a name of its own a button takes its actor type's name, so unnamed buttons of one
    // type share a touch list. This must come before the name is used as a key below.
    if (_ButtonName.empty() && actor->getType()) {
        _ButtonName = actor->getType()->name;
    }
    if (!touchMap.ifMap()) {
        touchMap = Dynamic::newMap();
    }
    // An existing list is kept: another button of this name may already have touches in it.
    if (!touchMap.ifMap()->exists(_ButtonName)) {
        touchMap.set(_ButtonName, Dynamic::newArray());
    }
    show(_NormalAnimation);
    if (_ShowOnlyinMobileGames) {
        // Gone at once: a recycled button must not join the touch lists.
        Script::recycleActor(actor);
        return;
    }
    // The touch lists are the engine's: a handler outliving its behaviour must do nothing.
    std::weak_ptr<runtime::Object> self = weak_from_this();
    // One listener per state, each passing on only its own, so a single event reaches mouseState
    // once at most.
    for (int state : {3, 5, 1, -1}) {
        addMouseOverActorListener(actor, Dynamic::newFunction([this, self, state](runtime::Args args) {
                                      if (self.lock() && live() && !args.empty() &&
                                          args[0].asInt() == state) {
                                          mouseState(state);
                                      }
                                      return Dynamic();
                                  }));
    }
    using Handler = void (Design_17_17_OnScreenButton::*)(double, double, int);
    const auto touch = [this, self](Handler handler) {
        return Dynamic::newFunction([this, self, handler](runtime::Args args) {
            double x = 0, y = 0;
            int id = 0;
            // _EnableMultiTouch is read at each touch, so a change to it after init takes effect
            // with the next event.
            if (self.lock() && live() && _EnableMultiTouch && readTouch(args, x, y, id)) {
                (this->*handler)(x, y, id);
            }
            return Dynamic();
        });
    };
    addMultiTouchStartListener(touch(&Design_17_17_OnScreenButton::touchStart));
    addMultiTouchMoveListener(touch(&Design_17_17_OnScreenButton::touchMove));
    addMultiTouchEndListener(touch(&Design_17_17_OnScreenButton::touchEnd));
}

void Design_17_17_OnScreenButton::show(const std::string& animation) {
    actor->setAnimation(animation);
}

void Design_17_17_OnScreenButton::press() {
    Script::simulateKeyPress(_Control);
    show(_PressedAnimation);
}

// Leaves the animation to the caller, as it differs: hover after a mouse release, normal after a
// touch ends.
void Design_17_17_OnScreenButton::release() {
    Script::simulateKeyRelease(_Control);
}

void Design_17_17_OnScreenButton::mouseState(int state) {
    switch (state) {
    case 3:
        press();
        _Down = true;
        break;
    case 5:
        // A release counts only if the press was taken by this button; one begun elsewhere and let
        // go here sends no key.
        if (_Down) {
            release();
            show(_HoverAnimation);
            _Down = false;
        }
        break;
    case 1:
        // With sliding allowed, a pointer that enters already held down presses the button as a
        // click would; otherwise entering only shows the hover look.
        if (_AllowSlide && Script::isMouseDown()) {
            press();
            _Down = true;
        } else {
            show(_HoverAnimation);
        }
        break;
    case -1:
        if (_AllowSlide && _Down) {
            release();
        }
        show(_NormalAnimation);
        _Down = false;
        break;
    default:
        break;
    }
}

// The edges do not count: for an actor at x 10 with width 20, 10 and 30 are outside and 11 to 29
// inside.
bool Design_17_17_OnScreenButton::inside(double x, double y) const {
    return actor->getX() < x && x < actor->getX() + actor->getWidth() && actor->getY() < y &&
           y < actor->getY() + actor->getHeight();
}

bool Design_17_17_OnScreenButton::touchInside(double stageX, double stageY) {
    // Fetched at each touch rather than kept, since resetStatics can drop the map; a missing list
    // is replaced, and stored if there is a map to hold it.
    _TouchingIDs = touchMap.ifMap() ? touchMap.get(_ButtonName) : Dynamic();
    if (!_TouchingIDs.ifArray()) {
        _TouchingIDs = Dynamic::newArray();
        if (touchMap.ifMap()) {
            touchMap.set(_ButtonName, _TouchingIDs);
        }
    }
    // From stage pixels to the actor's units: with an offset of 20, a screen scale of 2 and SCALE
    // 1, stage x 120 becomes (120 - 20) / 2 = 50.
    const double x = (stageX - Engine::screenOffsetX) / (Engine::screenScaleX * Engine::SCALE);
    const double y = (stageY - Engine::screenOffsetY) / (Engine::screenScaleY * Engine::SCALE);
    return inside(x, y);
}

void Design_17_17_OnScreenButton::touchStart(double stageX, double stageY, int id) {
    const bool onSelf = touchInside(stageX, stageY);
    // Dropped before it is added again, so that an ID used for an earlier touch never stands in
    // the list twice.
    removeID(_TouchingIDs, id);
    _OnSelf = onSelf;
    if (_OnSelf) {
        press();
        _TouchingIDs.push(id);
    }
}

void Design_17_17_OnScreenButton::touchMove(double stageX, double stageY, int id) {
    _OnSelf = touchInside(stageX, stageY);
    _WasTouching = find(_TouchingIDs, id) >= 0;
    if (_OnSelf) {
        // A touch that slides in presses once: from then on its ID is in the list, and further
        // moves inside change nothing.
        if (!_WasTouching && _AllowSlide) {
            press();
            _TouchingIDs.push(id);
        }
        return;
    }
    if (_WasTouching) {
        if (_AllowSlide) {
            release();
        }
        show(_NormalAnimation);
        removeID(_TouchingIDs, id);
    }
}

void Design_17_17_OnScreenButton::touchEnd(double stageX, double stageY, int id) {
    _OnSelf = touchInside(stageX, stageY);
    _WasTouching = find(_TouchingIDs, id) >= 0;
    // Only a touch that holds the button can release it; one that started elsewhere and was never
    // taken in ends without a key.
    if (_WasTouching && (_OnSelf || _AllowSlide)) {
        release();
        removeID(_TouchingIDs, id);
        show(_NormalAnimation);
    }
}

} // namespace scripts
