// The engine's small services to behaviours: pause, the camera, zoom, screen shake and the task list.
#include "com/vantrel/Engine.h"
#include "com/vantrel/Universal.h"
#include "com/vantrel/behavior/TimedTask.h"
#include "com/vantrel/graphics/transitions/Transition.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/scene/Layer.h"
#include "com/vantrel/utils/detail/Truncate.h"
#include "platform/display/Sprite.h"
#include "runtime/Trace.h"

#include <algorithm>

namespace com::vantrel {

using utils::detail::truncToInt;

// Refused while either transition is active. The flag is set before the calls, so actors and
// listeners already find paused true.
void Engine::pause() {
    if ((enter && enter->isActive()) || (leave && leave->isActive())) {
        runtime::trace("Cannot pause while scene is transitioning.");
        return;
    }
    paused = true;
    for (auto item : allActors) {
        if (item.value) {
            item.value->pause();
        }
    }
    invokeListeners2(whenPausedListeners, true);
}

void Engine::unpause() {
    paused = false;
    for (auto item : allActors) {
        if (item.value) {
            item.value->unpause();
        }
    }
    invokeListeners2(whenPausedListeners, false);
}

void Engine::moveCamera(double x, double y) {
    // Without a camera actor (no scene yet) the point itself is the centre.
    double centreX = x;
    double centreY = y;
    if (camera) {
        camera->setLocation(x, y);
        centreX = camera->realX;
        centreY = camera->realY;
    }
    double cx = centreX - screenWidthHalf;
    double cy = centreY - screenHeightHalf;
    // Only the screen is kept inside the scene; the camera actor goes where it was sent.
    if (limitCameraToScene) {
        // The screen's left edge is held between 0 and sceneWidth - screenWidth. With a scene of
        // 1000 and a screen of 640, a centre of 900 gives 580, cut to 360. A scene narrower than
        // the screen makes that limit negative, and the outer max then gives 0.
        cx = std::max(0.0, std::min(static_cast<double>(sceneWidth - screenWidth), cx));
        cy = std::max(0.0, std::min(static_cast<double>(sceneHeight - screenHeight), cy));
    }
    cameraX = cx * SCALE;
    cameraY = cy * SCALE;
    if (zoomMultiplier != 1 && isHUDZoomable && hudLayer) {
        hudLayer->setX(-cameraX / SCALE);
        hudLayer->setY(-cameraY / SCALE);
    }
}

void Engine::cameraFollow(const models::Actor& actor, bool lockX, bool lockY) {
    (void)lockX;
    (void)lockY;
    moveCamera(actor.colX + actor.cacheWidth / 2, actor.colY + actor.cacheHeight / 2);
}

void Engine::setZoom(double zoom, bool updateSize) {
    if (zoom <= 0) {
        runtime::trace("You cannot set Zoom less than or equal to 0");
        return;
    }
    // The same zoom returns here, so a call that differs just in updateSize has no effect.
    if (zoom == zoomMultiplier) {
        return;
    }
    zoomMultiplier = zoom;
    screenScaleX = unzoomedScaleX * zoom;
    screenScaleY = unzoomedScaleY * zoom;
    if (root) {
        root->setScaleX(screenScaleX);
        root->setScaleY(screenScaleY);
    }
    if (updateSize) {
        // The visible size shrinks as the zoom grows: a logical width of 640 at zoom 3 gives 213,
        // and a half width of 106. The sizes are set before the scroll rectangle and the camera
        // move below, which read them.
        screenWidth = truncToInt(Universal::logicalWidth * (1 / zoom));
        screenWidthHalf = truncToInt(screenWidth / 2.0);
        screenHeight = truncToInt((1 / zoom) * Universal::logicalHeight);
        screenHeightHalf = truncToInt(screenHeight / 2.0);
    }
    setColorBackground(scene ? scene->colorBackground : nullptr);
    // The zoomed root shows only the screen's part of itself.
    if (root) {
        root->setScrollRect(platform::geom::Rectangle{0, 0, screenWidth * SCALE, screenHeight * SCALE});
    }
    if (camera) {
        // Sends the camera to where it already is, so that cameraX and cameraY are worked out
        // again from the current half sizes.
        moveCamera(camera->realX, camera->realY);
    }
    // Counters the zoom for a HUD that must not follow it: at zoom 2 the layer is scaled by 0.5,
    // and the product is 1.
    if (!isHUDZoomable && hudLayer) {
        hudLayer->setScaleX(1 / zoom);
        hudLayer->setScaleY(1 / zoom);
    }
}

// A call during a shake replaces its timer and intensity instead of adding to them.
void Engine::shakeScreen(double intensity, double duration) {
    shakeTimer = truncToInt(MS_PER_SEC * duration);
    isShaking = true;
    shakeIntensity = intensity;
}

void Engine::stopShakingScreen() {
    shakeTimer = 0;
    isShaking = false;
    if (master) {
        master->setX(0);
        master->setY(0);
    }
}

void Engine::addTask(const std::shared_ptr<behavior::TimedTask>& task) {
    tasks.push_back(task);
}

// Takes out the first match and leaves the task's done flag as it is; a task not in the list is
// ignored.
void Engine::removeTask(const std::shared_ptr<behavior::TimedTask>& task) {
    auto found = std::find(tasks.begin(), tasks.end(), task);
    if (found != tasks.end()) {
        tasks.erase(found);
    }
}

} // namespace com::vantrel
