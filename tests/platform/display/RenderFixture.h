/*
 * Gives rendering tests a headless application with one window, and helpers to build images and
 * compare pixels. Setting up creates the application, then the window, and takes the stage and
 * renderer from it; a test then fills the stage, runs a frame and probes the image read back.
 * Teardown releases these again, so no test depends on what an earlier one drew.
 */
#pragma once

#include "platform/app/Application.h"
#include "platform/app/Lib.h"
#include "platform/app/Window.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace platform::rendertest {

// A headless window of the given size whose frames are drawn by the display renderer and read back.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        app::Lib::resetCurrent();
        application = std::make_unique<app::Application>();
        application->setHeadless(true);
        app::WindowAttributes attributes;
        attributes.width = width;
        attributes.height = height;
        window = &application->createWindow(attributes);
        stage = window->stage();
        // A renderer is attached only if the stage has none. In that case the render hook is
        // needed too, as it is what makes a frame call the renderer.
        if (!stage->renderer()) {
            display::Renderer::attachTo(*stage, window->backBufferFramebuffer());
            application->setRenderHook([](display::Stage& s) { s.renderer()->renderStage(s); });
        }
        renderer = stage->renderer();
    }
    void TearDown() override {
        // The fixture's hold on the stage is dropped before the application goes. The window and
        // renderer are plain pointers that the fixture does not own.
        stage.reset();
        application.reset();
        app::Lib::resetCurrent();
    }

    // Runs one frame and returns what it drew (straight ARGB, rows from the top).
    std::shared_ptr<display::BitmapData> frame() {
        application->runFrames(1);
        return renderer->readBackBuffer();
    }

    // Pixels are given row by row: with w = 2, index 3 lands at (1, 1). The list must hold at
    // least w * h values, since the index is not checked.
    static std::shared_ptr<display::BitmapData> bitmapOf(int w, int h,
                                                         const std::vector<std::uint32_t>& pixels) {
        auto bitmap = std::make_shared<display::BitmapData>(w, h, true, 0);
        for (int i = 0; i < w * h; ++i) {
            bitmap->setPixel32(i % w, i / w, pixels[std::size_t(i)]);
        }
        return bitmap;
    }

    // The size is read during setup, so changing it later does not resize the window.
    int width = 320;
    int height = 560;
    std::unique_ptr<app::Application> application;
    app::Window* window = nullptr;
    std::shared_ptr<display::Stage> stage;
    display::Renderer* renderer = nullptr;
};

// A probe: the pixel expected at (x, y).
struct Probe {
    int x;
    int y;
    std::uint32_t argb;
};

inline void expectProbes(const display::BitmapData& frame, const std::vector<Probe>& probes) {
    for (const Probe& p : probes) {
        EXPECT_EQ(frame.getPixel32(p.x, p.y), p.argb)
            << "at (" << p.x << ", " << p.y << "): 0x" << std::hex << frame.getPixel32(p.x, p.y)
            << " instead of 0x" << p.argb;
    }
}

} // namespace platform::rendertest
