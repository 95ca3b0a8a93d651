/*
 * Opens a headless application, starts the engine in its window and takes both down again.
 * `openHeadless` comes first, as `startEngine` needs its window, and `stopEngine` comes before
 * `closeHeadless`, which destroys the application. The engine keeps state in statics that outlive
 * a run, so they are reset at the close.
 */
#include "EngineHost.h"

#include "com/vantrel/Config.h"
#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/Universal.h"
#include "com/vantrel/graphics/GLUtil.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/actor/Animation.h"
#include "com/vantrel/utils/motion/TweenManager.h"
#include "platform/app/Application.h"
#include "platform/app/Lib.h"
#include "platform/app/Window.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"

#include <fstream>
#include <sstream>

namespace enginehost {

using namespace com::vantrel;

// A file that cannot be opened gives an empty text, as the streams do not throw here.
std::string shippedConfig() {
    std::ifstream file(std::string(VANTREL_CONFIG_DIR) + "/game-config.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void resetEngineStatics() {
    Data::resetStatics();
    models::GameModel::resetStatics();
    models::actor::Animation::resetStatics();
    Engine::resetStatics();
    // Set after `Engine::resetStatics`, so that the reset cannot undo it.
    Engine::inFocus = true;
    Input::resetStatics();
    utils::motion::TweenManager::resetStatics();
    graphics::GLUtil::resetForTests();
    Config::resetForTests();
    Universal::resetLayoutStatics();
}

platform::app::Window& openHeadless(std::unique_ptr<platform::app::Application>& application,
                                    bool renderFrames) {
    // The caller owns the application; the returned window is only to be used while it lives.
    application = std::make_unique<platform::app::Application>();
    application->setHeadless(true);
    platform::app::Window& window = application->createWindow();
    platform::display::Renderer::attachTo(*window.stage(), window.backBufferFramebuffer());
    if (renderFrames) {
        application->setRenderHook([](platform::display::Stage& stage) {
            if (platform::display::Renderer* renderer = stage.renderer()) {
                renderer->renderStage(stage);
            }
        });
    }
    return window;
}

std::shared_ptr<Universal> startEngine(platform::app::Window& window,
                                       const std::function<void()>& configure) {
    Config::loadFromString(shippedConfig(), false);
    if (configure) {
        configure();
    }
    Universal::initWindow(&window);
    auto universal = std::make_shared<Universal>();
    // Added before `preloaderComplete`, so that the engine starts with its root in place.
    platform::app::Lib::current()->addChild(universal);
    universal->preloaderComplete();
    return universal;
}

void stopEngine(std::shared_ptr<Universal>& universal) {
    if (universal) {
        platform::app::Lib::current()->removeChild(universal);
        // Empties the caller's pointer, so a second call does nothing.
        universal.reset();
    }
}

void closeHeadless(std::unique_ptr<platform::app::Application>& application) {
    // The statics go while the application still exists, and the window is let go before the
    // application that made it.
    resetEngineStatics();
    Universal::initWindow(nullptr);
    application.reset();
    platform::app::Lib::resetCurrent();
}

} // namespace enginehost
