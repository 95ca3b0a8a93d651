// The frame loop: fixed steps of STEP_SIZE ms driven by the stage's frames, then one draw.
#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/behavior/TimedTask.h"
#include "com/vantrel/graphics/G.h"
#include "com/vantrel/graphics/shaders/PostProcess.h"
#include "com/vantrel/graphics/transitions/Transition.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Region.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/actor/Animation.h"
#include "com/vantrel/models/scene/Layer.h"
#include "com/vantrel/models/scene/Tile.h"
#include "com/vantrel/models/scene/TileLayer.h"
#include "com/vantrel/utils/detail/Truncate.h"
#include "com/vantrel/utils/motion/TweenManager.h"
#include "physics/collision/PhAABB.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhWorld.h"
#include "platform/app/Lib.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"

#include <algorithm>
#include <cmath>

namespace com::vantrel {

using models::Actor;
using utils::detail::truncToInt;

namespace {
// A frame counts at most this long, so a stall slows the game instead of running many catch-up steps.
constexpr double maxFrameMs = 200;

bool isActive(const physics::dynamics::PhBody* body) {
    return body && body->isActive();
}
} // namespace

void Engine::onUpdate() {
    const double now = platform::app::Lib::getTimer();
    double elapsed = now - lastTime;
    if (elapsed > maxFrameMs) {
        elapsed = maxFrameMs;
    }
    acc += elapsed;
    elapsedTime = elapsed;
    totalElapsedTime += truncToInt(elapsed);
    if (leave) {
        if (leave->isComplete()) {
            leave->deactivate();
            enterScene();
        }
        postUpdate(now);
        return;
    }
    if (enter && enter->isComplete()) {
        enter->deactivate();
        enter->cleanup();
        enter = nullptr;
    }
    if (sceneInitialized) {
        postUpdate(now);
    }
}

void Engine::postUpdate(double now) {
    while (acc > STEP_SIZE) {
        update(STEP_SIZE);
        acc -= STEP_SIZE;
        Input::update();
    }
    lastTime = now;
    refreshActors();
    draw();
}

// Removes the actors that died in the steps and refreshes the drawing matrices of the others.
void Engine::refreshActors() {
    if (allActors.isEmpty()) {
        return;
    }
    for (auto item : allActors) {
        const ActorPtr actor = item.value;
        if (!actor || (actor->physicsMode == 0 && !actor->body)) {
            continue;
        }
        if (actor->dead || actor->dying) {
            removeActor(actor);
        } else if (actor->updateMatrix || actor->resetOrigin) {
            actor->updateDrawingMatrix(true);
            actor->updateMatrix = false;
            actor->resetOrigin = false;
        } else if (actor->smoothMove && (actor->drawX != actor->realX || actor->drawY != actor->realY)) {
            actor->updateDrawingMatrix(true);
        }
    }
}

void Engine::update(double elapsed) {
    if (!scene) {
        return;
    }
    observe(Phase::Tweens);
    utils::motion::TweenManager::update(truncToInt(elapsed));
    observe(Phase::ActivationArea);
    updateActivationArea();
    observe(Phase::Mouse);
    updateMouse();
    observe(Phase::Tasks);
    updateTasks();
    observe(Phase::Keys);
    pollKeys();
    observe(Phase::Updated);
    invokeListeners2(whenUpdatedListeners, elapsed);
    observe(Phase::Physics);
    stepPhysics();
    observe(Phase::Regions);
    updateRegions();
    observe(Phase::CollisionReset);
    disableCollisionList.clear();
    collisionPairs.clear();
    observe(Phase::Animations);
    models::actor::Animation::updateAll(elapsed);
    observe(Phase::Actors);
    updateActors(elapsed);
    observe(Phase::KeyPollEnd);
    keyPollOccurred = false;
    for (const ActorPtr& actor : disableCollisionList) {
        actor->handlesCollisions = false;
    }
    observe(Phase::Tiles);
    updateTiles(elapsed);
    observe(Phase::Transition);
    updateTransition(elapsed);
    observe(Phase::Scrolling);
    updateScrolling(elapsed);
    observe(Phase::DebugView);
    if (!NO_PHYSICS && DEBUG_DRAW) {
        debugLayer->setX(-cameraX);
        debugLayer->setY(-cameraY);
    }
    observe(Phase::Shake);
    updateShake();
}

// Bodies outside the padded screen, in physics units, are not simulated.
void Engine::updateActivationArea() {
    if (NO_PHYSICS || !world) {
        return;
    }
    physics::collision::PhAABB area;
    area.lowerBound.x = (cameraX / SCALE - paddingLeft) / physicsScale;
    area.lowerBound.y = (cameraY / SCALE - paddingTop) / physicsScale;
    area.upperBound.x = area.lowerBound.x + (paddingLeft + screenWidth + paddingRight) / physicsScale;
    area.upperBound.y = area.lowerBound.y + (paddingTop + screenHeight + paddingBottom) / physicsScale;
    world->setScreenBounds(area);
}

void Engine::updateMouse() {
    const int x = truncToInt(Input::mouseX / SCALE);
    const int y = truncToInt(Input::mouseY / SCALE);
    if (Input::mousePressed) {
        behavior::Script::mpx = x;
        behavior::Script::mpy = y;
        invokeListeners(whenMousePressedListeners);
    }
    if (Input::mouseReleased) {
        behavior::Script::mrx = x;
        behavior::Script::mry = y;
        invokeListeners(whenMouseReleasedListeners);
    }
    if (x != mx || y != my) {
        mx = x;
        my = y;
        invokeListeners(whenMouseMovedListeners);
        if (Input::mouseDown && !Input::mousePressed) {
            invokeListeners(whenMouseDraggedListeners);
        }
    }
}

// The length is read on every turn, so a task added behind the index runs in this step. A task that is
// done at its turn leaves the list then (its first entry), and the loop goes on with the same index.
//
// A task's callback may take tasks out of the list, its own among them, while the task runs, and it is
// given its task as a value: each task is held for its turn.
void Engine::updateTasks() {
    // Passes running, so that a recycling in a callback only ends its actor's tasks; also when a callback's
    // error leaves the pass.
    struct Running {
        int& depth;
        explicit Running(int& d) : depth(++d) {}
        ~Running() { --depth; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    } running(m_taskPassDepth);
    std::size_t i = 0;
    while (i < tasks.size()) {
        behavior::TimedTask* const task = tasks[i].get();
        if (!task->done) {
            // Held for the rest of its turn: its callback may take it out of the list, the last owner.
            const runtime::Dynamic held(tasks[i]);
            task->update(STEP_SIZE, held);
            if (!task->done) {
                ++i;
                continue;
            }
            if (i >= tasks.size() || tasks[i].get() != task) {
                // The callback moved the list: the task leaves from wherever it is now.
                auto first = std::find_if(
                    tasks.begin(), tasks.end(),
                    [task](const std::shared_ptr<behavior::TimedTask>& t) { return t.get() == task; });
                if (first != tasks.end()) {
                    tasks.erase(first);
                }
                continue;
            }
        }
        // An earlier entry of the same task is its first one: that one leaves, and the list moves.
        const auto turn = tasks.begin() + static_cast<std::ptrdiff_t>(i);
        const auto first =
            std::find_if(tasks.begin(), turn,
                         [task](const std::shared_ptr<behavior::TimedTask>& t) { return t.get() == task; });
        tasks.erase(first);
    }
}

void Engine::pollKeys() {
    // Held for the poll: a listener may replace the map or add controls to it while it runs. Only a
    // control that changed since the last input update can be pressed or released.
    const std::shared_ptr<runtime::Map> keys = whenKeyPressedListeners;
    if (hasKeyPressedListeners && keys && Input::hasControlChanges()) {
        for (int i = 0; i < keys->size(); ++i) {
            const runtime::Map::Entry& entry = keys->entryAt(i);
            const bool pressed = Input::pressed(entry.key);
            const bool released = Input::released(entry.key);
            if (pressed || released) {
                const runtime::Dynamic list = entry.value;
                invokeListeners3(list, pressed, released);
            }
        }
    }
    keyPollOccurred = true;
}

void Engine::stepPhysics() {
    if (NO_PHYSICS || !world) {
        return;
    }
    world->step(0.01, 3, 3);
    world->clearForces();
    if (DEBUG_DRAW) {
        world->drawDebugData();
    }
}

void Engine::updateRegions() {
    if (regions.isEmpty()) {
        return;
    }
    for (auto item : regions) {
        if (const std::shared_ptr<models::Region> region = item.value) {
            region->innerUpdate(STEP_SIZE, true);
        }
    }
}

namespace {
// Whether the actor's box meets the padded screen. Every value is read at each call: a listener run by the
// actor before may have moved the camera. Forced inline, as stepActor: see moveAndAnimate.
[[gnu::always_inline]] inline bool inPaddedScreen(const Actor& actor) {
    const double left = Engine::cameraX / Engine::SCALE;
    const double top = Engine::cameraY / Engine::SCALE;
    return actor.colX + actor.cacheWidth >= left - Engine::paddingLeft &&
           actor.colY + actor.cacheHeight >= top - Engine::paddingTop &&
           actor.colX < left + Engine::screenWidth + Engine::paddingRight &&
           actor.colY < top + Engine::screenHeight + Engine::paddingBottom;
}

// One actor's turn in the pass, inline in the pass's loop.
[[gnu::always_inline]] inline void stepActor(Engine& engine, const Engine::ActorPtr& actor, double elapsed) {
    Actor& a = *actor;
    // A rigid body counts only while the world simulates it.
    const bool simulated = a.physicsMode != 0 || isActive(a.body);
    const bool onScreen = simulated && inPaddedScreen(a);
    a.isOnScreenCache = onScreen || a.isHUD;
    if (a.physicsMode != 0 || a.body) {
        if (a.killLeaveScreen && !onScreen) {
            engine.recycleActor(actor);
        } else if ((a.physicsMode != 0 ? onScreen : simulated) || a.alwaysSimulate || a.isHUD) {
            actor->innerUpdate(elapsed, false);
        }
    }
    if (actor->dead) {
        engine.disableCollisionList.push_back(actor);
    }
}
} // namespace

bool Engine::isOnScreen(const Actor& actor) const {
    return (actor.physicsMode != 0 || isActive(actor.body)) && inPaddedScreen(actor);
}

void Engine::updateActors(double elapsed) {
    if (allActors.isEmpty()) {
        return;
    }
    for (auto item : allActors) {
        if (item.value && !item.value->dead && !item.value->recycled) {
            // Held for the visit: recycling takes the actor out of the table.
            const ActorPtr actor = item.value;
            stepActor(*this, actor, elapsed);
        }
    }
}

void Engine::updateActor(const ActorPtr& actor, double elapsed) {
    stepActor(*this, actor, elapsed);
}

void Engine::updateTiles(double elapsed) {
    for (const auto& tile : animatedTiles) {
        tile->update(truncToInt(elapsed));
        if (tile->updateSource) {
            tileUpdated = true;
        }
    }
}

void Engine::updateTransition(double elapsed) {
    if (leave && leave->isActive()) {
        leave->update(elapsed);
    } else if (enter && enter->isActive()) {
        enter->update(elapsed);
    }
}

void Engine::updateScrolling(double elapsed) {
    for (auto item : layers) {
        if (item.value) {
            item.value->updatePosition(cameraX, cameraY, elapsed);
        }
    }
}

void Engine::updateShake() {
    if (!isShaking) {
        return;
    }
    shakeTimer -= STEP_SIZE;
    if (shakeTimer > 0) {
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        const double w = screenWidth;
        const double h = screenHeight;
        const double i = shakeIntensity;
        const double dx = unit(m_random) * w * 2 * i - w * i;
        const double dy = unit(m_random) * h * 2 * i - h * i;
        master->setX(dx * SCALE);
        master->setY(dy * SCALE);
    } else {
        shakeTimer = 0;
        isShaking = false;
        master->setX(0);
        master->setY(0);
    }
}

// --- Drawing ---

void Engine::resetDrawingContext() {
    g->resetGraphicsSettings();
}

void Engine::draw() {
    observe(Phase::DrawClearOverlays);
    for (const auto& layer : interactiveLayers) {
        layer->overlay->graphics().clear();
    }
    hudLayer->overlay->graphics().clear();
    observe(Phase::DrawResetContext);
    g->graphics = &transitionLayer->graphics();
    g->graphics->clear();
    resetDrawingContext();
    observe(Phase::DrawActors);
    drawActors();
    observe(Phase::DrawTileLayers);
    drawTileLayers();
    observe(Phase::DrawEngine);
    g->graphics = &transitionLayer->graphics();
    g->drawActor = false;
    g->actor = nullptr;
    g->x = 0;
    g->y = 0;
    resetDrawingContext();
    invokeListeners4(whenDrawingListeners, runtime::Dynamic(g), 0, 0);
    observe(Phase::DrawTextCache);
    graphics::G::visitStringCache();
    observe(Phase::DrawTransition);
    if (leave && leave->isActive()) {
        leave->draw();
    } else if (enter && enter->isActive()) {
        enter->draw();
    }
    observe(Phase::DrawCapture);
    if (shaders && !shaders->empty()) {
        shaders->front()->capture();
    }
}

void Engine::drawActors() {
    if (allActors.isEmpty()) {
        return;
    }
    for (auto item : allActors) {
        const ActorPtr actor = item.value;
        if (!actor || actor->whenDrawingListeners.length() == 0 || !actor->layer) {
            continue;
        }
        g->graphics = &actor->layer->overlay->graphics();
        g->drawActor = true;
        g->actor = actor.get();
        double x = actor->colX;
        double y = actor->colY;
        if (actor->smoothMove) {
            x = actor->drawX - std::floor(actor->cacheWidth / 2) - actor->currOffset.x;
            y = actor->drawY - std::floor(actor->cacheHeight / 2) - actor->currOffset.y;
        }
        g->x = x * g->scaleX;
        g->y = y * g->scaleY;
        resetDrawingContext();
        invokeListeners4(actor->whenDrawingListeners, runtime::Dynamic(g), 0, 0);
    }
}

void Engine::drawTileLayers() {
    for (const auto& layer : interactiveLayers) {
        if (layer->cameraMoved || tileUpdated) {
            if (layer->tiles) {
                layer->tiles->draw(truncToInt(cameraX * layer->scrollFactorX),
                                   truncToInt(cameraY * layer->scrollFactorY));
            }
            layer->cameraMoved = false;
        }
    }
    tileUpdated = false;
}

} // namespace com::vantrel
