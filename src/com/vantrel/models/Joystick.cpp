/*
 * Runs on-screen joysticks: each has an outer picture, an inner knob and its own stage listeners,
 * and turns the position of one finger or the mouse into a direction and a distance. The static
 * methods find a joystick in a shared table by ID and do nothing, or give 0 or false, when it is
 * missing. addJoystick makes the object, starts its listeners and then sets its pictures; from
 * there onBegin, onMove and onEnd change the state that the getters read. Callers pass unscaled
 * units, the fields hold them times Engine::SCALE, and pointer positions are converted to the
 * root's units before use.
 */
#include "com/vantrel/models/Joystick.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/Universal.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TouchEvent.h"
#include "platform/ui/Multitouch.h"
#include "platform/utils/Assets.h"
#include "runtime/Registry.h"

#include <cmath>

namespace com::vantrel::models {

using platform::display::Bitmap;
using platform::events::MouseEvent;
using platform::events::TouchEvent;

// Null before the first start and again after stop or resetStatics, which is why find and
// removeJoystick test it.
std::unique_ptr<std::map<int, std::shared_ptr<Joystick>>> Joystick::joystickMap;
// The two values joystickType is compared with: a centre that stays put, and one that moves to the
// touch within a region.
int Joystick::fixedCenter = 0;
int Joystick::showWherePressed = 1;
int Joystick::viewOffsetX = 0;
int Joystick::viewOffsetY = 0;
bool Joystick::initialized = false;

namespace {

// The angle the direction is measured with; not the full double value of pi.
constexpr double halfTurn = 3.1415926535;

// A stage position in the root's units, with the layout of the moment.
double rootX(double x) {
    return (x - Engine::screenOffsetX) / Engine::screenScaleX;
}
double rootY(double y) {
    return (y - Engine::screenOffsetY) / Engine::screenScaleY;
}

platform::display::DisplayObjectContainer* root() {
    return Engine::engine ? Engine::engine->root : nullptr;
}

void takeOffRoot(const std::shared_ptr<Bitmap>& image) {
    if (image && root() && image->parent() == root()) {
        root()->removeChild(image);
    }
}

} // namespace

Joystick::Joystick() = default;

// The pointer is good only as long as the table or another owner keeps the joystick, so it must
// not be held across a removal.
Joystick* Joystick::find(int id) {
    if (!joystickMap) {
        return nullptr;
    }
    auto found = joystickMap->find(id);
    return found == joystickMap->end() ? nullptr : found->second.get();
}

void Joystick::resetStatics() {
    joystickMap.reset();
    fixedCenter = 0;
    showWherePressed = 1;
    viewOffsetX = 0;
    viewOffsetY = 0;
    initialized = false;
}

// An ID already in use is replaced: the old joystick and its pictures go before the new one is
// made. The region counts only for kind showWherePressed and is stored scaled and shifted: regionX
// 10 with SCALE 2 and viewOffsetX 5 becomes 25.
void Joystick::addJoystick(int id, double x, double y, int kind, double regionX, double regionY,
                           double regionWidth, double regionHeight, bool hide) {
    if (find(id)) {
        removeJoystick(id);
    }
    auto joystick = std::make_shared<Joystick>();
    // start comes before the entry in the table, because the first start makes a new table and an
    // earlier entry would be lost with the old one.
    joystick->start();
    joystick->id = id;
    joystick->joystickTouchID = -1;
    joystick->joystickDefaultDirection = joystick->joystickDirection = joystick->joystickDistance = 0;
    joystick->joystickType = kind;
    joystick->center = {x * Engine::SCALE, y * Engine::SCALE};
    if (!joystickMap) {
        // Added after a stop: the table is made again.
        joystickMap = std::make_unique<std::map<int, std::shared_ptr<Joystick>>>();
    }
    (*joystickMap)[id] = joystick;
    // setJoystickImage looks the joystick up by ID, so it has to be in the table by now. The outer
    // picture goes first, since the inner radius is worked out from the outer one.
    setJoystickImage(id, true, "outer-joystick");
    setJoystickImage(id, false, "inner-joystick");
    joystick->outerAlphaWhenReleased = joystick->outerAlphaWhenPressed = 1.0;
    joystick->innerAlphaWhenReleased = joystick->innerAlphaWhenPressed = 1.0;
    if (kind == showWherePressed) {
        joystick->joystickBounds = platform::geom::Rectangle{
            viewOffsetX + regionX * Engine::SCALE, viewOffsetY + regionY * Engine::SCALE,
            regionWidth * Engine::SCALE, regionHeight * Engine::SCALE};
    }
    if (hide) {
        joystick->hideWhenReleased = true;
        joystick->setImagesVisible(false);
    }
}

void Joystick::removeJoystick(int id) {
    if (!joystickMap) {
        return;
    }
    auto found = joystickMap->find(id);
    if (found == joystickMap->end()) {
        return;
    }
    // Holding the joystick here keeps it, and the images taken off below, alive after the erase.
    const std::shared_ptr<Joystick> joystick = found->second;
    joystickMap->erase(found);
    takeOffRoot(joystick->outerImage);
    takeOffRoot(joystick->innerImage);
}

std::string Joystick::imagePath(const std::string& imageName) {
    const char* suffix = "@4x.png";
    if (Engine::SCALE == 1) {
        suffix = ".png";
    } else if (Engine::SCALE == 1.5) {
        suffix = "@1.5x.png";
    } else if (Engine::SCALE == 2) {
        suffix = "@2x.png";
    }
    return "assets/data/" + imageName + suffix;
}

// Replaces one picture, puts the new one over the joystick's centre and on the root if there is
// one, and derives the radius from its width. An outer picture 200 wide gives an outer radius of
// 100; an inner one 80 wide then gives an inner radius of 100 - 40 = 60.
void Joystick::setJoystickImage(int id, bool outer, const std::string& imageName) {
    Joystick* joystick = find(id);
    if (!joystick) {
        return;
    }
    auto image = std::make_shared<Bitmap>(platform::utils::Assets::getBitmapData(imagePath(imageName), true),
                                          platform::display::PixelSnapping::AUTO, true);
    std::shared_ptr<Bitmap>& slot = outer ? joystick->outerImage : joystick->innerImage;
    takeOffRoot(slot);
    slot = image;
    joystick->place(image.get(), joystick->center.x, joystick->center.y);
    if (auto* r = root()) {
        r->addChild(image);
    }
    if (outer) {
        joystick->outerRadius = image->width() / 2;
    } else {
        joystick->innerRadius = joystick->outerRadius - image->width() / 2;
    }
}

void Joystick::setJoystickCenter(int id, double x, double y) {
    if (Joystick* joystick = find(id)) {
        joystick->center = {x * Engine::SCALE, y * Engine::SCALE};
        joystick->placeBoth();
    }
}

double Joystick::getJoystickCenter(int id, bool xWanted) {
    const Joystick* joystick = find(id);
    if (!joystick) {
        return 0;
    }
    return (xWanted ? joystick->center.x : joystick->center.y) / Engine::SCALE;
}

// Changes the stored radius, not the size of the picture; a later setJoystickImage for the same
// part overwrites it.
void Joystick::setJoystickRadius(int id, double radius, bool outer) {
    if (Joystick* joystick = find(id)) {
        (outer ? joystick->outerRadius : joystick->innerRadius) = radius * Engine::SCALE;
    }
}

double Joystick::getJoystickRadius(int id, bool innerWanted) {
    const Joystick* joystick = find(id);
    if (!joystick) {
        return 0;
    }
    return (innerWanted ? joystick->innerRadius : joystick->outerRadius) / Engine::SCALE;
}

double Joystick::getJoystickDisDir(int id, bool distanceWanted) {
    const Joystick* joystick = find(id);
    if (!joystick) {
        return 0;
    }
    return distanceWanted ? joystick->joystickDistance : joystick->joystickDirection;
}

bool Joystick::isJoystickPressed(int id) {
    const Joystick* joystick = find(id);
    return joystick && joystick->isPressed;
}

// Sets the current direction too, so the getter gives it at once; a move of a held touch
// overwrites it until the release.
void Joystick::setDefaultDirection(int id, double direction) {
    if (Joystick* joystick = find(id)) {
        joystick->joystickDefaultDirection = joystick->joystickDirection = direction;
    }
}

void Joystick::alwaysHideRJ(int id) {
    if (Joystick* joystick = find(id)) {
        joystick->hideWhenReleased = true;
        joystick->setImagesVisible(false);
    }
}

void Joystick::setTouchRegionForRJ(int id, double x, double y, double width, double height) {
    Joystick* joystick = find(id);
    if (joystick && joystick->joystickType == showWherePressed) {
        joystick->joystickBounds =
            platform::geom::Rectangle{viewOffsetX + x * Engine::SCALE, viewOffsetY + y * Engine::SCALE,
                                      width * Engine::SCALE, height * Engine::SCALE};
    }
}

// Undoes the shift and scale of the stored region: an x of 25 with offset 5 and SCALE 2 gives 10.
// Property 1 is x, 2 is y, 3 is the width and any other number the height.
double Joystick::getTouchRegionPropertyForRJ(int id, int property) {
    const Joystick* joystick = find(id);
    if (!joystick || joystick->joystickType != showWherePressed || !joystick->joystickBounds) {
        return 0;
    }
    const platform::geom::Rectangle& bounds = *joystick->joystickBounds;
    switch (property) {
    case 1:
        return (bounds.x - viewOffsetX) / Engine::SCALE;
    case 2:
        return (bounds.y - viewOffsetY) / Engine::SCALE;
    case 3:
        return bounds.width / Engine::SCALE;
    default:
        return bounds.height / Engine::SCALE;
    }
}

void Joystick::setJoystickAlpha(int id, bool outer, double alpha, bool released) {
    Joystick* joystick = find(id);
    if (!joystick) {
        return;
    }
    if (outer) {
        (released ? joystick->outerAlphaWhenReleased : joystick->outerAlphaWhenPressed) = alpha;
    } else {
        (released ? joystick->innerAlphaWhenReleased : joystick->innerAlphaWhenPressed) = alpha;
    }
    // An alpha for the released state is applied at once, while one for the pressed state waits
    // for the next onBegin.
    if (released) {
        if (const auto& image = outer ? joystick->outerImage : joystick->innerImage) {
            image->setAlpha(alpha);
        }
    }
}

// Hooks the joystick up to the stage. The first call, and the first after resetStatics, also makes
// the table and takes the view offsets, which later calls leave as they are even if the layout has
// changed. Without a stage no listeners are made.
void Joystick::start() {
    if (!initialized) {
        initialized = true;
        joystickMap = std::make_unique<std::map<int, std::shared_ptr<Joystick>>>();
        viewOffsetX = Engine::screenOffsetX;
        viewOffsetY = Engine::screenOffsetY;
    }
    platform::display::Stage* stage = Engine::stage;
    if (!stage) {
        return;
    }
    m_touchListeners = platform::ui::Multitouch::supportsTouchEvents();
    // The listeners outlive a removal from the table; they hold the joystick weakly, so one that is gone
    // hears nothing.
    const std::weak_ptr<Joystick> self = std::static_pointer_cast<Joystick>(shared_from_this());
    auto on = [self](auto&& handle) {
        return [self, handle](auto& event) {
            if (const std::shared_ptr<Joystick> joystick = self.lock()) {
                handle(*joystick, event);
            }
        };
    };
    if (m_touchListeners) {
        m_begin = platform::events::makeListener<TouchEvent>(
            on([](Joystick& j, TouchEvent& e) { j.onBegin(e.stageX(), e.stageY(), e.touchPointID()); }));
        m_move = platform::events::makeListener<TouchEvent>(
            on([](Joystick& j, TouchEvent& e) { j.onMove(e.stageX(), e.stageY(), e.touchPointID()); }));
        m_end = platform::events::makeListener<TouchEvent>(
            on([](Joystick& j, TouchEvent& e) { j.onEnd(e.touchPointID()); }));
        stage->addEventListener(TouchEvent::TOUCH_BEGIN, m_begin);
        stage->addEventListener(TouchEvent::TOUCH_MOVE, m_move);
        stage->addEventListener(TouchEvent::TOUCH_END, m_end);
        platform::ui::Multitouch::setInputMode("touchPoint");
    } else {
        // The mouse events all carry the touch ID 0, which differs from the idle value -1, so
        // moves without a press are ignored by onMove.
        m_begin = platform::events::makeListener<MouseEvent>(
            on([](Joystick& j, MouseEvent& e) { j.onBegin(e.stageX(), e.stageY(), 0); }));
        m_move = platform::events::makeListener<MouseEvent>(
            on([](Joystick& j, MouseEvent& e) { j.onMove(e.stageX(), e.stageY(), 0); }));
        m_end = platform::events::makeListener<MouseEvent>(on([](Joystick& j, MouseEvent&) { j.onEnd(0); }));
        stage->addEventListener(MouseEvent::MOUSE_DOWN, m_begin);
        stage->addEventListener(MouseEvent::MOUSE_MOVE, m_move);
        stage->addEventListener(MouseEvent::MOUSE_UP, m_end);
    }
}

// Removes this joystick's listeners but drops the table for all joysticks. initialized stays true,
// so the next start makes no table and addJoystick does it instead.
void Joystick::stop() {
    if (platform::display::Stage* stage = Engine::stage) {
        stage->removeEventListener(m_touchListeners ? TouchEvent::TOUCH_BEGIN : MouseEvent::MOUSE_DOWN,
                                   m_begin);
        stage->removeEventListener(m_touchListeners ? TouchEvent::TOUCH_MOVE : MouseEvent::MOUSE_MOVE,
                                   m_move);
        stage->removeEventListener(m_touchListeners ? TouchEvent::TOUCH_END : MouseEvent::MOUSE_UP, m_end);
    }
    // Comes last: the table may hold the last reference to this joystick, and no member may be
    // used after that.
    joystickMap.reset();
}

void Joystick::place(Bitmap* image, double x, double y) const {
    if (image) {
        image->setX(x - image->width() * 0.5);
        image->setY(y - image->height() * 0.5);
    }
}

void Joystick::placeBoth() {
    place(outerImage.get(), center.x, center.y);
    place(innerImage.get(), center.x, center.y);
}

void Joystick::setImagesVisible(bool visible) const {
    if (outerImage) {
        outerImage->setVisible(visible);
    }
    if (innerImage) {
        innerImage->setVisible(visible);
    }
}

// Moves the knob towards the finger, at most outerRadius - innerRadius from the centre. With the
// centre at (100, 100), radii of 100 and 60 and the finger at (160, 180), the finger is 100 away
// but the travel is 40, so the knob goes to (124, 132), the distance is 1 and the direction about
// 53 degrees.
void Joystick::follow(double qx, double qy) {
    const double travel = outerRadius - innerRadius;
    const double dx = center.x - qx;
    const double dy = center.y - qy;
    const double a = std::atan2(dy, dx);
    double d = std::sqrt(dx * dx + dy * dy);
    // Also keeps the division by travel below from meeting zero.
    if (travel <= 0) {
        // No travel: the knob stays centred and the distance is all or nothing.
        place(innerImage.get(), center.x, center.y);
        joystickDistance = d == 0 ? 0 : 1;
    } else {
        if (d <= travel) {
            place(innerImage.get(), qx, qy);
        } else {
            place(innerImage.get(), center.x - travel * std::cos(a), center.y - travel * std::sin(a));
            d = travel;
        }
        joystickDistance = d / travel;
    }
    // The angle runs from the finger to the centre, so adding 180 turns it round to point at the
    // finger. Straight along the axes, a finger at a greater x gives about 360, at a greater y 90,
    // at a smaller x 180 and at a smaller y 270.
    joystickDirection = a * 180 / halfTurn + 180;
}

void Joystick::onBegin(double x, double y, int touchID) {
    // One touch owns the joystick until its onEnd; further fingers are ignored meanwhile.
    if (joystickTouchID != -1) {
        return;
    }
    const double qx = rootX(x);
    const double qy = rootY(y);
    if (outerImage) {
        outerImage->setAlpha(outerAlphaWhenPressed);
    }
    if (innerImage) {
        innerImage->setAlpha(innerAlphaWhenPressed);
    }
    // A fixed joystick takes a touch within outerRadius of its centre, and follow sets direction
    // and distance on the press itself.
    if (joystickType == fixedCenter) {
        const double dx = center.x - qx;
        const double dy = center.y - qy;
        if (std::sqrt(dx * dx + dy * dy) > outerRadius) {
            return;
        }
        follow(qx, qy);
        isPressed = true;
        joystickTouchID = touchID;
        return;
    }
    if (!joystickBounds) {
        return;
    }
    // The region is kept in the offset pointer space it was given in.
    const double px = qx + viewOffsetX;
    const double py = qy + viewOffsetY;
    const platform::geom::Rectangle& b = *joystickBounds;
    // The edges of the region count as inside.
    if (px < b.x || px > b.x + b.width || py < b.y || py > b.y + b.height) {
        return;
    }
    isPressed = true;
    // The centre jumps to the finger, so the distance stays 0 and the direction keeps its value
    // until the first move.
    center = {qx, qy};
    placeBoth();
    if (hideWhenReleased) {
        setImagesVisible(true);
    }
    joystickTouchID = touchID;
}

void Joystick::onMove(double x, double y, int touchID) {
    if (touchID != joystickTouchID) {
        return;
    }
    follow(rootX(x), rootY(y));
}

// Releases the joystick only when its own touch ends; the distance then goes to 0 and the
// direction to its default, so the getters do not keep the last push.
void Joystick::onEnd(int touchID) {
    if (touchID != joystickTouchID) {
        return;
    }
    joystickTouchID = -1;
    isPressed = false;
    if (outerImage) {
        outerImage->setAlpha(outerAlphaWhenReleased);
        center = {outerImage->x() + outerRadius, outerImage->y() + outerRadius};
    }
    if (innerImage) {
        innerImage->setAlpha(innerAlphaWhenReleased);
    }
    place(innerImage.get(), center.x, center.y);
    if (hideWhenReleased) {
        setImagesVisible(false);
    }
    joystickDistance = 0;
    joystickDirection = joystickDefaultDirection;
}

// Makes the static methods callable by name through the runtime. Missing arguments get a fallback:
// IDs and most numbers 0, the alpha 1, a flag the value given at its call. Thus setJoystickAlpha
// with just an ID sets the outer picture's released alpha to 1.
void Joystick::registerClass(runtime::Registry& registry) {
    runtime::ClassInfo& info = registry.add("com.vantrel.models.Joystick", nullptr);
    // The three helpers are captured by copy, because the methods can be called after
    // registerClass has returned.
    auto num = [](runtime::Args args, std::size_t i, double otherwise = 0) {
        return i < args.size() && !args[i].isNull() ? args[i].asFloat() : otherwise;
    };
    auto flag = [](runtime::Args args, std::size_t i, bool otherwise) {
        return i < args.size() && !args[i].isNull() ? args[i].asBool() : otherwise;
    };
    auto whole = [](runtime::Args args, std::size_t i) { return i < args.size() ? args[i].asInt() : 0; };
    using runtime::Dynamic;
    info.addStaticMethod("resetStatics", [](runtime::Args) {
        resetStatics();
        return Dynamic();
    });
    info.addStaticMethod("addJoystick", [=](runtime::Args a) {
        addJoystick(whole(a, 0), num(a, 1), num(a, 2), whole(a, 3), num(a, 4), num(a, 5), num(a, 6),
                    num(a, 7), flag(a, 8, false));
        return Dynamic();
    });
    info.addStaticMethod("removeJoystick", [=](runtime::Args a) {
        removeJoystick(whole(a, 0));
        return Dynamic();
    });
    info.addStaticMethod("setJoystickImage", [=](runtime::Args a) {
        setJoystickImage(whole(a, 0), flag(a, 1, false), a.size() > 2 ? a[2].toString() : std::string());
        return Dynamic();
    });
    info.addStaticMethod("setJoystickCenter", [=](runtime::Args a) {
        setJoystickCenter(whole(a, 0), num(a, 1), num(a, 2));
        return Dynamic();
    });
    info.addStaticMethod("getJoystickCenter", [=](runtime::Args a) {
        return Dynamic(getJoystickCenter(whole(a, 0), flag(a, 1, true)));
    });
    info.addStaticMethod("setJoystickRadius", [=](runtime::Args a) {
        setJoystickRadius(whole(a, 0), num(a, 1), flag(a, 2, true));
        return Dynamic();
    });
    info.addStaticMethod("getJoystickRadius", [=](runtime::Args a) {
        return Dynamic(getJoystickRadius(whole(a, 0), flag(a, 1, true)));
    });
    info.addStaticMethod("getJoystickDisDir", [=](runtime::Args a) {
        return Dynamic(getJoystickDisDir(whole(a, 0), flag(a, 1, true)));
    });
    info.addStaticMethod("isJoystickPressed",
                         [=](runtime::Args a) { return Dynamic(isJoystickPressed(whole(a, 0))); });
    info.addStaticMethod("setDefaultDirection", [=](runtime::Args a) {
        setDefaultDirection(whole(a, 0), num(a, 1));
        return Dynamic();
    });
    info.addStaticMethod("alwaysHideRJ", [=](runtime::Args a) {
        alwaysHideRJ(whole(a, 0));
        return Dynamic();
    });
    info.addStaticMethod("setTouchRegionForRJ", [=](runtime::Args a) {
        setTouchRegionForRJ(whole(a, 0), num(a, 1), num(a, 2), num(a, 3), num(a, 4));
        return Dynamic();
    });
    info.addStaticMethod("getTouchRegionPropertyForRJ", [=](runtime::Args a) {
        return Dynamic(getTouchRegionPropertyForRJ(whole(a, 0), whole(a, 1)));
    });
    info.addStaticMethod("setJoystickAlpha", [=](runtime::Args a) {
        setJoystickAlpha(whole(a, 0), flag(a, 1, true), num(a, 2, 1.0), flag(a, 3, true));
        return Dynamic();
    });
}

} // namespace com::vantrel::models
