#pragma once

// The engine's benchmarks run headless: an application with one window on SDL's offscreen and dummy
// drivers, tracing off, and for most of them the engine started on it from the shipped configuration.

#include "vantrel/io/DataFiles.h"

#include <functional>
#include <memory>

class Universal;

namespace com::vantrel {
class Engine;
}

namespace platform::app {
class Application;
class Window;
} // namespace platform::app

namespace bench {

// A headless application and its window, on a fresh current library; both go at the end.
class HeadlessWindow {
public:
    HeadlessWindow();
    ~HeadlessWindow();
    HeadlessWindow(const HeadlessWindow&) = delete;
    HeadlessWindow& operator=(const HeadlessWindow&) = delete;

    platform::app::Application& application() { return *m_application; }
    platform::app::Window& window() { return *m_window; }

private:
    std::unique_ptr<platform::app::Application> m_application;
    platform::app::Window* m_window = nullptr;
};

// The game files of a game of one empty scene, "Scene", 80 x 140 in tiles of 16: the engine starts only on a
// real scene. Made before the engine, which reads them as it starts.
class OneSceneGame : public datafiles::GameFiles {
public:
    OneSceneGame();
};

// The engine started headless on the game's first scene. `beforeStart` runs once the configuration is
// read and before the engine starts on the window (a renderer to attach, the input bindings to load).
// At the end the engine is taken off the stage and its statics reset; owners reset what else they
// touched in their own destructors, which run first.
class HeadlessEngine {
public:
    explicit HeadlessEngine(const std::function<void(platform::app::Window&)>& beforeStart = {});
    ~HeadlessEngine();
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    // One frame of exactly 20 steps.
    void frame();

    platform::app::Window& window() { return m_headless.window(); }

    com::vantrel::Engine* engine = nullptr;

private:
    HeadlessWindow m_headless;
    std::shared_ptr<Universal> m_universal;
};

} // namespace bench
