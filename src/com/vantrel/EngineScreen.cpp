// Engine start, the screen set-up, the shader chain and the statistics overlay.
#include "com/vantrel/Config.h"
#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/Universal.h"
#include "com/vantrel/graphics/BitmapAnimation.h"
#include "com/vantrel/graphics/EngineScaleUpdateListener.h"
#include "com/vantrel/graphics/G.h"
#include "com/vantrel/graphics/shaders/BasicShader.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Atlas.h"
#include "com/vantrel/models/Background.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/SoundChannel.h"
#include "com/vantrel/models/scene/Layer.h"
#include "com/vantrel/utils/Utils.h"
#include "com/vantrel/utils/detail/Truncate.h"
#include "physics/dynamics/PhDebugDraw.h"
#include "platform/app/Lib.h"
#include "platform/app/Window.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Stats.h"
#include "platform/gl/Context3D.h"
#include "runtime/Trace.h"

#include <deque>

namespace com::vantrel {

using utils::detail::truncToInt;

namespace {
// begin makes one SoundChannel for each index from 0 to 31.
constexpr int channelCount = 32;
} // namespace

// Starts the engine in dependency order: input and screen sizes first, then the data and its
// scenes, then the display tree, the attributes and the sound channels. loadScene comes last
// because everything set here is in place by then, and sceneInitialized turns true only once it
// has returned.
void Engine::begin(int initSceneID) {
    loadedAtlases.clear();
    atlasesToLoad.clear();
    atlasesToUnload.clear();
    Input::enable();
    // define strips an existing control of its bindings before adding the codes, so a second begin
    // does not list a key twice.
    Input::define(INTERNAL_SHIFT, {16});
    Input::define(INTERNAL_CTRL, {17});
    Input::define(INTERNAL_COMMAND, {15});
    landscape = Config::landscape;
    screenWidth = truncToInt(Universal::logicalWidth);
    screenHeight = truncToInt(Universal::logicalHeight);
    // The halves are whole numbers with the fraction cut off: a width of 641 gives 320.
    screenWidthHalf = truncToInt(screenWidth / 2.0);
    screenHeightHalf = truncToInt(screenHeight / 2.0);
    const std::shared_ptr<Data> data = Data::get();
    const std::shared_ptr<models::GameModel> model = models::GameModel::get();
    // Only rigid bodies refuse a group without a row, and only once made: the data is refused now.
    if (!NO_PHYSICS) {
        data->checkCollisionGroups();
    }
    model->loadScenes();
    // Only active atlases are queued. The map serves as a set, with the id as both key and value.
    for (const auto& [id, atlas] : model->atlases) {
        if (atlas->active) {
            atlasesToLoad[id] = id;
        }
    }
    g = std::make_shared<graphics::G>();
    started = true;
    tileUpdated = false;
    shakeTimer = 0;
    shakeIntensity = 0.01;
    isShaking = false;
    enter = nullptr;
    leave = nullptr;
    cameraX = 0;
    cameraY = 0;
    acc = 0;
    lastTime = platform::app::Lib::getTimer();
    sceneWidth = truncToInt(Universal::logicalWidth);
    sceneHeight = truncToInt(Universal::logicalHeight);
    buildDisplayTree();
    actorsToCreateInNextScene.clear();
    // Both maps are replaced here, before restoreGameAttributes runs. In the other order, anything
    // restored into them would be dropped with the old maps.
    gameAttributes = std::make_shared<runtime::Map>();
    savableAttributes = std::make_shared<runtime::Map>();
    setStatsVisible(Config::showConsole);
    restoreGameAttributes();
    // Without this, a second begin on the same engine would append to the old channels and leave
    // 64 of them.
    channels.clear();
    for (int i = 0; i < channelCount; ++i) {
        channels.push_back(std::make_shared<models::SoundChannel>(this, i));
    }
    sceneToEnter = initSceneID;
    loadScene(initSceneID);
    sceneInitialized = true;
}

// Fills root from back to front, so the order of the addChild calls is the drawing order:
// background colour, game, HUD, transitions, debug drawing, shaders where supported, and the mask
// over them all. shaderLayer is the one engine layer that is added without being made here.
void Engine::buildDisplayTree() {
    colorLayer = std::make_shared<platform::display::Shape>();
    master = std::make_shared<platform::display::Sprite>();
    hudLayer = std::make_shared<models::scene::Layer>(-1, "__hud__", -1, 0, 0, 1,
                                                      platform::display::BlendMode::NORMAL, nullptr);
    transitionLayer = std::make_shared<platform::display::Sprite>();
    debugLayer = std::make_shared<platform::display::Sprite>();
    root->addChild(colorLayer);
    root->addChild(master);
    root->addChild(hudLayer);
    root->addChild(transitionLayer);
    root->addChild(debugLayer);
    if (graphics::shaders::PostProcess::isSupported()) {
        root->addChild(shaderLayer);
    }
    root->addChild(root->maskLayer());
}

// Switches between window and full screen. The request is traced even when it changes nothing.
// ignoreResize stays set through the layout and the listeners, so a resize event raised meanwhile
// makes onWindowResize return instead of starting a second switch.
void Engine::setFullScreen(bool on) {
    runtime::trace(std::string("Set fullScreen: ") + (on ? "true" : "false"));
    if (isFullScreen == on) {
        return;
    }
    ignoreResize = true;
    // Set before reloadScreen, which passes the flag on to initScreen.
    isFullScreen = on;
    reloadScreen();
    invokeListeners(fullscreenListeners);
    ignoreResize = false;
}

// Asks the stage for its real state, whereas isFullScreen holds what the engine last asked for.
// Without a stage the answer is false.
bool Engine::isInFullScreen() const {
    platform::display::Stage* current = platform::app::Lib::current()->stage();
    return current &&
           current->displayState() == platform::display::StageDisplayState::FULL_SCREEN_INTERACTIVE;
}

// Lays the screen out again and brings everything that depends on it up to date. The old image
// base, scale and size are noted before initScreen, so that only what really changed is reloaded
// and reported. The listeners run at the very end and therefore find the new sizes, scales and
// offsets.
void Engine::reloadScreen() {
    const std::string oldBase = IMG_BASE;
    const double oldScale = SCALE;
    const int oldWidth = screenWidth;
    const int oldHeight = screenHeight;
    root->initScreen(isFullScreen);
    screenWidth = truncToInt(Universal::logicalWidth);
    screenWidthHalf = truncToInt(screenWidth / 2.0);
    screenHeight = truncToInt(Universal::logicalHeight);
    screenHeightHalf = truncToInt(screenHeight / 2.0);
    setColorBackground(scene ? scene->colorBackground : nullptr);
    const bool sizeChanged = screenWidth != oldWidth || screenHeight != oldHeight;
    if (IMG_BASE != oldBase) {
        // Without data files there is nothing to reload (see begin).
        if (Data::instance) {
            Data::instance->reloadScaledResources();
        }
    }
    const bool scaleChanged = SCALE != oldScale;
    if (scaleChanged) {
        if (debugDrawer) {
            debugDrawer->setDrawScale(SCALE * 10);
        }
        g->scaleX = SCALE;
        g->scaleY = SCALE;
        // The whole tree is walked, and the cast picks out the objects that want to hear of a
        // scale change.
        utils::Utils::applyToAllChildren(
            *root, [](const std::shared_ptr<platform::display::DisplayObject>& child) {
                if (auto* listener = dynamic_cast<graphics::EngineScaleUpdateListener*>(child.get())) {
                    listener->updateScale();
                }
            });
        // The frame images were made again at the new scale: each shown animation takes them and re-centres.
        for (auto item : allActors) {
            if (item.value && !item.value->dead && !item.value->recycled) {
                if (item.value->currAnimation) {
                    item.value->currAnimation->framesUpdated();
                }
                item.value->updateMatrix = true;
            }
        }
        // Pooled actors flagged as recycled were passed over above. They get the same treatment
        // here, or they would come back into play with images of the old scale.
        for (auto& [type, pool] : recycledActorsOfType) {
            for (const ActorPtr& actor : pool) {
                if (actor->currAnimation) {
                    actor->currAnimation->framesUpdated();
                }
                actor->updateMatrix = true;
            }
        }
        g->resetFont();
        // The camera keeps its real position, which is applied again under the new scale.
        if (camera) {
            moveCamera(camera->realX, camera->realY);
        }
    }
    screenScaleX = unzoomedScaleX = root->scaleX();
    screenScaleY = unzoomedScaleY = root->scaleY();
    screenOffsetX = truncToInt(root->x());
    screenOffsetY = truncToInt(root->y());
    if (stats) {
        placeStats();
    }
    resetShaders();
    // Scale listeners are told before size listeners, and each group only if its own value
    // changed.
    if (scaleChanged) {
        invokeListeners(gameScaleListeners);
    }
    if (sizeChanged) {
        invokeListeners(screenSizeListeners);
    }
}

// Paints the background over the whole screen in scaled pixels: a width of 640 at scale 1.5 is
// drawn 960 wide. A null background leaves the colour layer as it was.
void Engine::setColorBackground(const std::shared_ptr<models::Background>& background) {
    if (!background) {
        return;
    }
    background->draw(colorLayer->graphics(), 0, 0, truncToInt(screenWidth * SCALE),
                     truncToInt(screenHeight * SCALE));
}

// Matters only while the engine believes it is in full screen. If the window has left that state
// by itself, the engine follows it; if it is still there at another size, only the layout is
// redone. Resizes of a minimized window are ignored, so minimizing does not end full screen.
void Engine::onWindowResize() {
    platform::app::Window* window = stage ? stage->window() : nullptr;
    if (!isFullScreen || !window || window->minimized() || ignoreResize) {
        return;
    }
    if (!window->fullscreen()) {
        setFullScreen(false);
    } else if (stage->fullScreenWidth() != Universal::windowWidth ||
               stage->fullScreenHeight() != Universal::windowHeight) {
        // Full screen was granted at another size than the layout fitted the game into.
        reloadScreen();
    }
}

// isFullScreen survives minimizing (see onWindowResize), so a window that comes back without full
// screen is put into it again.
void Engine::onWindowRestore() {
    platform::app::Window* window = stage ? stage->window() : nullptr;
    if (isFullScreen && window && !window->fullscreen()) {
        window->setFullscreen(true);
    }
}

void Engine::onWindowMaximize() {
    onWindowRestore();
}

void Engine::onWindowFullScreen() {
    // When setFullScreen itself caused the event, the flag is already set and nothing more
    // happens.
    if (!isFullScreen) {
        setFullScreen(true);
    }
}

void Engine::onKeyDown(int keyCode) {
    if (isFullScreen && keyCode == 27) {
        setFullScreen(false);
    }
}

// Replaces the current chain with the given pass, preceded by the passes of its parent shaders.
// The pass must already be owned by a shared_ptr, because shared_from_this is used on it.
void Engine::addShader(graphics::shaders::PostProcess& pass) {
    using graphics::shaders::PostProcess;
    if (!PostProcess::isSupported()) {
        runtime::trace("Shaders are not supported on this platform.");
        return;
    }
    if (shaders) {
        runtime::trace("Enabling a shader over an existing shader. Clearing existing shader first.");
        clearShaders();
    }
    // Earlier effects of a chain go to the front: the first pass captures the frame and each pass draws
    // into the next one.
    std::deque<std::shared_ptr<PostProcess>> chain{
        std::static_pointer_cast<PostProcess>(pass.shared_from_this())};
    // A pass without an owning shader has no parents to follow and forms a chain of one.
    const graphics::shaders::BasicShader* owner = pass.basicShader;
    // Walks from the nearest parent outwards: for C with parent B, whose parent is A, the chain
    // grows from C to B, C and then A, B, C. A parent without a model adds no pass, but the walk
    // goes on through it.
    for (const graphics::shaders::BasicShader* shader = owner ? owner->multipassParent.get() : nullptr;
         shader; shader = shader->multipassParent.get()) {
        if (shader->model) {
            chain.push_front(shader->model);
        }
    }
    shaders = std::make_unique<std::vector<std::shared_ptr<PostProcess>>>(chain.begin(), chain.end());
    for (const auto& each : *shaders) {
        shaderLayer->addChild(each);
    }
}

void Engine::clearShaders() {
    if (shaderLayer) {
        utils::Utils::removeAllChildren(*shaderLayer);
    }
    // Later drawing must reach the screen again, even if a pass had left another render target
    // set.
    if (stage && stage->context3D()) {
        stage->context3D()->setRenderToBackBuffer();
    }
    shaders = std::make_unique<std::vector<std::shared_ptr<graphics::shaders::PostProcess>>>();
}

void Engine::resetShaders() {
    if (shaders) {
        for (const auto& pass : *shaders) {
            pass->rebuild();
        }
    }
}

// Exchanges the two layers' places in the drawing order, so a second call undoes the first.
void Engine::toggleShadersForHUD() {
    if (shaderLayer && hudLayer && root) {
        root->swapChildren(shaderLayer, hudLayer);
    }
}

// The stats pointer is itself the visibility state: null means hidden, and asking for the present
// state does nothing.
void Engine::setStatsVisible(bool visible) {
    if (visible == (stats != nullptr)) {
        return;
    }
    if (!visible) {
        if (stage) {
            stage->removeChild(stats);
        }
        stats = nullptr;
        return;
    }
    stats = std::make_shared<platform::display::Stats>();
    if (stage) {
        stage->addChild(stats);
    }
    placeStats();
}

// Puts the overlay in the top right corner: on a stage 800 wide, an overlay 70 wide starts at 730.
// stats must not be null; reloadScreen tests it and setStatsVisible has just made it.
void Engine::placeStats() {
    stats->setX(stage ? stage->stageWidth() - stats->width() : 0);
    stats->setY(0);
}

void Engine::clearDebugDrawing() {
    if (debugDrawer && debugLayer) {
        debugLayer->graphics().clear();
    }
}

} // namespace com::vantrel
