#pragma once

#include "platform/display/Sprite.h"
#include "platform/events/EventDispatcher.h"
#include "platform/geom/Rectangle.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::app {
class Window;
}
namespace platform::display {
class Shape;
}
namespace com::vantrel {
class Engine;
}
namespace com::vantrel::graphics {
class Scale;
}

// The root display object: it fits the fixed stage into the window or the full screen (asset scale,
// scale mode, centring, logical size, letterbox bars), creates the engine once preloading is done, and
// owns tracing and the path to a full reload.
class Universal : public platform::display::Sprite {
public:
    // What the layout depends on: the configuration and the window and display sizes.
    struct LayoutInput {
        int stageWidth = 0;
        int stageHeight = 0;
        double gameScale = 0;
        int scaleMode = 0;
        std::optional<std::vector<const com::vantrel::graphics::Scale*>> scales;
        bool forceHiResAssets = false;
        bool fullScreen = false;
        unsigned fullScreenWidth = 0;
        unsigned fullScreenHeight = 0;
    };
    // What the layout decides, and the lines it reports, in order.
    struct Layout {
        double windowWidth = 0;
        double windowHeight = 0;
        double desiredWindowScale = 1;
        double theoreticalScale = 1;
        const com::vantrel::graphics::Scale* assetScale = nullptr;
        std::string assetScaleName;
        double x = 0;
        double y = 0;
        double scaleX = 1;
        double scaleY = 1;
        double logicalWidth = 0;
        double logicalHeight = 0;
        // The letterbox bars in the root object's own coordinates; none outside full-screen letterboxing.
        std::vector<platform::geom::Rectangle> bars;
        std::vector<std::string> report;
    };

    // The start-up class's reload, reached through this object (set by start-up).
    struct StartUp {
        std::function<void()> reloadGame;
        std::vector<std::function<void()>>* reloadListeners = nullptr;
    };

    Universal();
    ~Universal() override;

    // The layout, without touching any display object: a pure function of its input.
    static Layout computeLayout(const LayoutInput& input);
    // 1, 1.5, 2, 3 or 4: the largest multiple of the stage that fits the size.
    static double getDesiredScale(double width, double height, int stageWidth, int stageHeight);

    // Lays the screen out for full screen or the window, from the configuration.
    void initScreen(bool fullScreen);
    // Creates the engine with this root and sends the start-up screen events.
    void preloaderComplete();
    com::vantrel::Engine* engine() const { return m_engine.get(); }
    const std::shared_ptr<platform::display::Shape>& maskLayer() const { return m_maskLayer; }

    static void initWindow(platform::app::Window* window);
    // On when asked, or outside release mode; off otherwise.
    static void setupTracing(bool on = false);
    static void reloadGame();
    static void addReloadListener(std::function<void()> listener);
    // Statics back to their start values (the window-size statics are 0 until a layout).
    static void resetLayoutStatics();

    static StartUp am;
    static platform::app::Window* window;
    static double windowWidth;
    static double windowHeight;
    static double logicalWidth;
    static double logicalHeight;

private:
    void onAdded();

    std::shared_ptr<platform::display::Shape> m_maskLayer;
    platform::events::ListenerPtr m_onAdded;
    std::unique_ptr<com::vantrel::Engine> m_engine;
};
