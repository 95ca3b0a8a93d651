/*
 * Brings an application, its window and the engine up without a display, and takes them down in
 * reverse order. The engine's constructor depends on the window already standing, and frame() then
 * drives the running engine by setting its clock fields before each update.
 */
#include "HeadlessEngine.h"

#include "com/vantrel/Config.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Universal.h"
#include "platform/app/Application.h"
#include "platform/app/Lib.h"
#include "platform/app/Window.h"
#include "runtime/Trace.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace bench {

using com::vantrel::Engine;

HeadlessWindow::HeadlessWindow() {
    // The last argument, 0, leaves a driver already set in the environment in force.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    runtime::setTraceEnabled(false);
    platform::app::Lib::resetCurrent();
    m_application = std::make_unique<platform::app::Application>();
    m_application->setHeadless(true);
    m_window = &m_application->createWindow();
}

// The application goes while its library is still current. m_window is only borrowed, so nothing
// releases it here.
HeadlessWindow::~HeadlessWindow() {
    m_application.reset();
    platform::app::Lib::resetCurrent();
}

OneSceneGame::OneSceneGame() {
    using datafiles::array;
    scenes(array({datafiles::map({{"id", 0}, {"name", "Scene"}})}));
    // The 0 in the file name, the record's id and the id in the scene list have to agree.
    write("assets/data/scene-0.jom", datafiles::text(datafiles::fileWithRoot(
                                         datafiles::record("JomScene", {{"id", 0},
                                                                        {"width", 80},
                                                                        {"height", 140},
                                                                        {"tileWidth", 16},
                                                                        {"tileHeight", 16},
                                                                        {"layers", array({})},
                                                                        {"actorInstances", array({})}}))));
}

HeadlessEngine::HeadlessEngine(const std::function<void(platform::app::Window&)>& beforeStart) {
    std::ifstream file(std::string(VANTREL_CONFIG_DIR) + "/game-config.json");
    std::stringstream text;
    text << file.rdbuf();
    com::vantrel::Config::loadFromString(text.str(), false);
    // The default argument is an empty function, and calling one would throw.
    if (beforeStart)
        beforeStart(window());
    Universal::initWindow(&window());
    m_universal = std::make_shared<Universal>();
    platform::app::Lib::current()->addChild(m_universal);
    m_universal->preloaderComplete();
    engine = m_universal->engine();
}

// The members are destroyed after this body, so the library and the window still exist while the
// Universal is removed.
HeadlessEngine::~HeadlessEngine() {
    platform::app::Lib::current()->removeChild(m_universal);
    m_universal.reset();
    Engine::resetStatics();
}

void HeadlessEngine::frame() {
    // 200 back plus 5 in acc makes 205: at 20 steps of 10 that leaves half a step over, so a
    // little time passing before the update adds no step.
    engine->lastTime = platform::app::Lib::getTimer() - 200;
    engine->acc = 5;
    engine->onUpdate();
}

} // namespace bench
