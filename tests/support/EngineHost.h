#pragma once

// The real engine started and stopped headless: shared by the engine's tests, the game's tests and the
// game's benchmarks, so it holds no test framework.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

class Universal;
namespace platform::app {
class Application;
class Window;
} // namespace platform::app

namespace enginehost {

// The shipped configuration text, read from the source tree.
std::string shippedConfig();

// Every static the engine keeps between runs, back to its start.
void resetEngineStatics();

// A headless application with one window whose stage has a renderer; with `renderFrames` each frame of
// the application also draws the stage into the offscreen target, as the game does.
platform::app::Window& openHeadless(std::unique_ptr<platform::app::Application>& application,
                                    bool renderFrames = false);

// Loads the shipped configuration, runs `configure`, lays the root out on the window and starts the engine
// on its first scene.
std::shared_ptr<Universal> startEngine(platform::app::Window& window,
                                       const std::function<void()>& configure = {});

// Takes the root off the stage; the engine's statics stay for `closeHeadless`.
void stopEngine(std::shared_ptr<Universal>& universal);

// Resets the engine's statics and drops the application and the current library.
void closeHeadless(std::unique_ptr<platform::app::Application>& application);

} // namespace enginehost

namespace gamehost {

// The game's built content as the assets, and every class of the engine and the game registered afresh.
void loadGame();

// The classes' behaviours become silent placeholders.
void leaveOut(std::initializer_list<std::string_view> classNames);

// A fixed day on a virtual clock, a fixed seed and a save folder of its own (with a trailing "/"), so that
// runs repeat and never touch a player's save. Empty when no folder could be made.
std::string openSandbox();
void closeSandbox(const std::string& saveFolder);

} // namespace gamehost
