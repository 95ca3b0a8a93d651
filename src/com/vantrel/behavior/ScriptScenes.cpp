/*
 * Answers questions about the running scene, asks the engine to switch scenes and builds the
 * transitions shown on the way out and in. The scene queries go through the static engine pointer
 * and give a zero, an empty name or null while there is no engine or no scene. Finding an ID by
 * name reads the game model instead, so it does not depend on the engine. The transition factories
 * only construct objects; a caller hands them to switchScene or reloadCurrentScene, which pass
 * them on to the engine.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/Universal.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/transitions/BlindsTransition.h"
#include "com/vantrel/graphics/transitions/BubblesTransition.h"
#include "com/vantrel/graphics/transitions/CircleTransition.h"
#include "com/vantrel/graphics/transitions/CrossfadeTransition.h"
#include "com/vantrel/graphics/transitions/FadeInTransition.h"
#include "com/vantrel/graphics/transitions/FadeOutTransition.h"
#include "com/vantrel/graphics/transitions/PixelizeTransition.h"
#include "com/vantrel/graphics/transitions/RectangleTransition.h"
#include "com/vantrel/graphics/transitions/SlideTransition.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/Scene.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"

namespace com::vantrel::behavior {

using namespace graphics::transitions;

namespace {

// The pointer is borrowed from the engine, so callers use it at once and do not keep it across a
// scene switch.
const models::Scene* currentScene() {
    return Script::engine ? Script::engine->scene.get() : nullptr;
}

// Only an unset colour becomes opaque black; a colour given as 0 stays 0.
int colorOf(const Script::Color& color) {
    return color.value_or(opaqueBlack);
}

} // namespace

std::shared_ptr<models::Scene> Script::getScene() {
    return engine ? engine->scene : nullptr;
}

// 0 stands for no scene but could also be a scene's own ID, so the result alone cannot tell the
// two apart.
int Script::getCurrentScene() {
    const models::Scene* scene = currentScene();
    return scene ? scene->ID : 0;
}

// Returns a copy, so the name stays valid after the scene is gone.
std::string Script::getCurrentSceneName() {
    const models::Scene* scene = currentScene();
    return scene ? scene->name : std::string();
}

int Script::getIDForScene(const std::string& sceneName) {
    const auto model = models::GameModel::get();
    if (!model) {
        return 0;
    }
    // Walks the scenes until the first exact, case-sensitive match, so with duplicate names the
    // model's iteration order decides. Null entries are skipped.
    for (const auto& [id, scene] : model->scenes) {
        if (scene && scene->name == sceneName) {
            return scene->ID;
        }
    }
    // An unknown name gives 0, the same answer as for a scene whose ID is 0.
    return 0;
}

int Script::getSceneWidth() {
    const models::Scene* scene = currentScene();
    return scene ? scene->sceneWidth : 0;
}

int Script::getSceneHeight() {
    const models::Scene* scene = currentScene();
    return scene ? scene->sceneHeight : 0;
}

// Gives 0 without a scene, so a caller that divides by the tile size has to check first.
int Script::getTileWidth() {
    const models::Scene* scene = currentScene();
    return scene ? scene->tileWidth : 0;
}

int Script::getTileHeight() {
    const models::Scene* scene = currentScene();
    return scene ? scene->tileHeight : 0;
}

// Without an engine the request is dropped and both transitions are released. Null transitions are
// passed on unchanged.
void Script::switchScene(int sceneID, TransitionPtr leave, TransitionPtr enter) {
    if (engine) {
        engine->switchScene(sceneID, std::move(leave), std::move(enter));
    }
}

// With an engine but no scene, getCurrentScene gives 0, so this asks for scene 0.
void Script::reloadCurrentScene(TransitionPtr leave, TransitionPtr enter) {
    switchScene(getCurrentScene(), std::move(leave), std::move(enter));
}

// --- Transition factories ---

Script::TransitionPtr Script::createPixelizeOut(double duration, double) {
    // The second argument is accepted but has no effect. createPixelizeIn passes the same two
    // sizes in reverse, so the pair mirror each other: 1 to 15 here, 15 to 1 there.
    return std::make_shared<PixelizeTransition>(duration, 1, 15);
}

Script::TransitionPtr Script::createPixelizeIn(double duration, double) {
    return std::make_shared<PixelizeTransition>(duration, 15, 1);
}

Script::TransitionPtr Script::createBubblesOut(double duration, Color color) {
    // Both bubble factories pass the same 50 and differ only in direction; change them together to
    // keep the two halves matched.
    return std::make_shared<BubblesTransition>(Transition::OUT, duration, 50, colorOf(color));
}

Script::TransitionPtr Script::createBubblesIn(double duration, Color color) {
    return std::make_shared<BubblesTransition>(Transition::IN, duration, 50, colorOf(color));
}

Script::TransitionPtr Script::createBlindsOut(double duration, Color color) {
    return std::make_shared<BlindsTransition>(Transition::OUT, duration, 10, colorOf(color));
}

Script::TransitionPtr Script::createBlindsIn(double duration, Color color) {
    return std::make_shared<BlindsTransition>(Transition::IN, duration, 10, colorOf(color));
}

Script::TransitionPtr Script::createRectangleOut(double duration, Color color) {
    return std::make_shared<RectangleTransition>(Transition::OUT, duration, colorOf(color));
}

Script::TransitionPtr Script::createRectangleIn(double duration, Color color) {
    return std::make_shared<RectangleTransition>(Transition::IN, duration, colorOf(color));
}

Script::TransitionPtr Script::createCircleOut(double duration, Color color) {
    return std::make_shared<CircleTransition>(Transition::OUT, duration, colorOf(color));
}

Script::TransitionPtr Script::createCircleIn(double duration, Color color) {
    return std::make_shared<CircleTransition>(Transition::IN, duration, colorOf(color));
}

Script::TransitionPtr Script::createFadeOut(double duration, Color color) {
    // Fades have a separate class for each direction, so no OUT or IN flag is passed.
    return std::make_shared<FadeOutTransition>(duration, colorOf(color));
}

Script::TransitionPtr Script::createFadeIn(double duration, Color color) {
    return std::make_shared<FadeInTransition>(duration, colorOf(color));
}

// Without an engine both layers stay null and the transition is still created. The direction text
// is passed on unchecked.
Script::TransitionPtr Script::createSlideTransition(double duration, const std::string& direction) {
    std::shared_ptr<platform::display::DisplayObject> scene;
    std::shared_ptr<platform::display::DisplayObject> color;
    if (engine) {
        scene = engine->master;
        color = engine->colorLayer;
    }
    return std::make_shared<SlideTransition>(std::move(scene), std::move(color), duration, direction);
}

Script::TransitionPtr Script::createSlideUpTransition(double duration) {
    // The four named slides differ only in the constant they pass, which leaves the engine lookup
    // in one place.
    return createSlideTransition(duration, SlideTransition::SLIDE_UP);
}

Script::TransitionPtr Script::createSlideDownTransition(double duration) {
    return createSlideTransition(duration, SlideTransition::SLIDE_DOWN);
}

Script::TransitionPtr Script::createSlideLeftTransition(double duration) {
    return createSlideTransition(duration, SlideTransition::SLIDE_LEFT);
}

Script::TransitionPtr Script::createSlideRightTransition(double duration) {
    return createSlideTransition(duration, SlideTransition::SLIDE_RIGHT);
}

Script::TransitionPtr Script::createCrossfadeTransition(double duration) {
    std::shared_ptr<platform::display::DisplayObject> root;
    if (engine && engine->root) {
        // None for a root nothing owns; the image then stays blank.
        root = engine->root->weak_from_this().lock();
    }
    // The result is never null, even when no root was found.
    return std::make_shared<CrossfadeTransition>(std::move(root), duration);
}

} // namespace com::vantrel::behavior
