/*
 * Places an actor among layers and siblings, anchors it to the screen, pauses it and tests it
 * against the mouse. Layer changes go through the engine, which needs an owning pointer, so
 * `owned` comes first and an unowned actor is left where it is. Order within the display container
 * goes through setZIndex, which clamps the index. Pausing covers the actor's tweens, its scripts'
 * tweens and its body. The mouse tests all build on isMouseOver.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/actor/ActorTweenProperties.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "com/vantrel/models/scene/Layer.h"
#include "physics/dynamics/PhBody.h"

#include <algorithm>
#include <cmath>

namespace com::vantrel::models {

namespace {

// The engine's layer calls take the actor as it is owned; a bare actor that nothing owns stays put.
std::shared_ptr<Actor> owned(Actor& actor) {
    return std::static_pointer_cast<Actor>(actor.weak_from_this().lock());
}

} // namespace

// --- Layer queries ---

int Actor::getLayerID() const {
    // -1 stands for no layer, here and in getLayerOrder.
    return layer ? layer->ID : -1;
}

std::string Actor::getLayerName() const {
    return layer ? layer->layerName : std::string();
}

int Actor::getLayerOrder() const {
    return layer ? layer->order : -1;
}

// --- Moving between layers ---

void Actor::moveToLayer(scene::layers::RegularLayer* target) {
    // The cast gives null for a null target as well as for a layer that is not a scene::Layer, and
    // both end in the early return below.
    auto* actorLayer = dynamic_cast<scene::Layer*>(target);
    auto self = owned(*this);
    if (isHUD || !actorLayer || !engine || !self) {
        return;
    }
    engine->moveActorToLayer(self, *actorLayer);
}

void Actor::bringToFront() {
    auto self = owned(*this);
    if (isHUD || !engine || !self) {
        return;
    }
    // Two orders are changed: the engine's own, then the child order in whatever container the
    // actor has after that call.
    engine->bringToFront(self);
    moveToTop();
}

void Actor::bringForward() {
    auto self = owned(*this);
    if (!isHUD && engine && self) {
        engine->bringForward(self);
    }
}

void Actor::sendToBack() {
    auto self = owned(*this);
    if (isHUD || !engine || !self) {
        return;
    }
    engine->sendToBack(self);
    moveToBottom();
}

void Actor::sendBackward() {
    auto self = owned(*this);
    if (!isHUD && engine && self) {
        engine->sendBackward(self);
    }
}

// --- Order within the container ---

int Actor::getZIndex() const {
    return parent() ? parent()->getChildIndex(this) : -1;
}

void Actor::setZIndex(int index) {
    auto self = owned(*this);
    if (!parent() || !self) {
        return;
    }
    // Out-of-range requests are clamped, not refused: among 5 children, 9 becomes 4 and -3 becomes
    // 0.
    index = std::max(std::min(index, parent()->numChildren() - 1), 0);
    parent()->setChildIndex(self, index);
}

void Actor::moveToTop() {
    if (parent()) {
        setZIndex(parent()->numChildren() - 1);
    }
}

void Actor::moveToBottom() {
    setZIndex(0);
}

void Actor::moveUp() {
    const int index = getZIndex();
    // getZIndex gives -1 without a parent, so the first test also protects the parent() call after
    // it. The topmost child stays where it is.
    if (index >= 0 && index < parent()->numChildren() - 1) {
        setZIndex(index + 1);
    }
}

void Actor::moveDown() {
    const int index = getZIndex();
    // Covers both the bottom child, at 0, and an actor without a parent, at -1.
    if (index >= 1) {
        setZIndex(index - 1);
    }
}

// --- Screen anchoring ---

void Actor::anchorToScreen() {
    auto self = owned(*this);
    // An actor already on the HUD is left alone, so repeating the call does not move it again.
    if (!isHUD && engine && engine->hudLayer && self) {
        engine->moveActorToLayer(self, *engine->hudLayer);
    }
}

void Actor::unanchorFromScreen() {
    auto self = owned(*this);
    // The way back depends on `cachedLayer`; without one the actor stays on the HUD.
    if (isHUD && engine && cachedLayer && self) {
        engine->moveActorToLayer(self, *cachedLayer);
    }
}

// --- Pausing ---

bool Actor::isPausable() const {
    // An actor without a type is not pausable, so pause and unpause both do nothing for it.
    return type && type->pausable;
}

// Twice is harmless: neither tests `paused` first. The behaviours' own tweens wait for the behaviour
// runtime's scripts.
void Actor::forEachScript(const std::function<void(behavior::Script&)>& visit) {
    if (!behaviors) {
        return;
    }
    // The length is read again after each script: a script's call may change the list.
    const auto& list = behaviors->getBehaviors();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The shared_ptr copy keeps the script alive during the visit, even if the visit removes
        // its behaviour from the list.
        const std::shared_ptr<behavior::Script> script = list[i] ? list[i]->script : nullptr;
        if (script) {
            visit(*script);
        }
    }
}

void Actor::pause() {
    if (!isPausable()) {
        return;
    }
    tweenProps->pause();
    // The scripts are visited before `paused` changes, so during these calls the flag still has
    // its old value.
    forEachScript([](behavior::Script& script) { script.pauseTweens(); });
    paused = true;
    if (physicsBody()) {
        body->setPaused(true);
    }
}

void Actor::unpause() {
    if (!isPausable()) {
        return;
    }
    tweenProps->unpause();
    forEachScript([](behavior::Script& script) { script.unpauseTweens(); });
    paused = false;
    if (physicsBody()) {
        body->setPaused(false);
    }
}

// --- Mouse tests ---

bool Actor::isMouseOver() {
    // The pointer is brought into the actor's unscaled coordinates and, for a turned actor,
    // rotated back, so that a plain upright box test is enough at the end.
    double mx;
    double my;
    if (isHUD) {
        const double hx = engine && engine->hudLayer ? engine->hudLayer->x() : 0;
        const double hy = engine && engine->hudLayer ? engine->hudLayer->y() : 0;
        mx = (Input::mouseX - hx) / Engine::SCALE;
        my = (Input::mouseY - hy) / Engine::SCALE;
    } else {
        // The camera counts by the layer's scroll factor: with factor 0.5 and cameraX 200, a
        // pointer at 50 becomes 150 before the division by SCALE.
        const double fx = layer ? layer->scrollFactorX : 1;
        const double fy = layer ? layer->scrollFactorY : 1;
        mx = (Input::mouseX + Engine::cameraX * fx) / Engine::SCALE;
        my = (Input::mouseY + Engine::cameraY * fy) / Engine::SCALE;
    }
    // A mirrored actor has a negative scale, which would put the right edge to the left of the
    // left one.
    const double sx = std::abs(realScaleX);
    const double sy = std::abs(realScaleY);
    const double ox = currOrigin.x;
    const double oy = currOrigin.y;
    if (physicsMode != 0 && (ox != cacheWidth * 0.5 || oy != cacheHeight * 0.5)) {
        // Must come before the box is built, since the edges below start from colX and colY.
        recomputeCol();
    }
    // The box grows about the origin point: colX 100, width 40, origin 20 and scale 2 give 80 to
    // 160, with the origin still at 120.
    double left = colX - (sx - 1) * ox;
    double top = colY - (sy - 1) * oy;
    double right = left + sx * cacheWidth;
    double bottom = top + sy * cacheHeight;
    if (const double r = rotation(); r != 0) {
        // The pointer turned back about the scaled origin point.
        const double px = left + sx * ox;
        const double py = top + sy * oy;
        const double dx = mx - px;
        const double dy = my - py;
        // This is the inverse turn: at 90 degrees, a pointer 10 below the pivot is tested as 10 to
        // its right.
        const double a = r * RAD;
        mx = px + dx * std::cos(a) + dy * std::sin(a);
        my = py - dx * std::sin(a) + dy * std::cos(a);
    }
    // On a HUD that does not zoom, the edges are divided instead of the pointer: at zoom 2, 80 to
    // 160 becomes 40 to 80.
    if (isHUD && engine && !engine->isHUDZoomable) {
        const double zoom = engine->zoomMultiplier;
        left /= zoom;
        top /= zoom;
        right /= zoom;
        bottom /= zoom;
    }
    // The left and top edges count as inside, the right and bottom ones do not, so two boxes that
    // share an edge do not both claim the pointer there.
    return left <= mx && top <= my && right > mx && bottom > my;
}

bool Actor::isMouseHover() {
    // isMouseOver may refresh the actor's position through recomputeCol, which is why these tests
    // are not const.
    return isMouseOver() && !Input::mouseDown;
}

bool Actor::isMouseDown() {
    return isMouseOver() && Input::mouseDown;
}

bool Actor::isMousePressed() {
    return isMouseOver() && Input::mousePressed;
}

bool Actor::isMouseReleased() {
    return isMouseOver() && Input::mouseReleased;
}

} // namespace com::vantrel::models
