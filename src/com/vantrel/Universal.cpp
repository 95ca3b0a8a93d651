/*
 * Computes how a fixed-size stage fills a window or full screen and applies the result to the root
 * object, the engine's statics and the bar shape. Being added to the stage triggers the first
 * layout: initScreen collects the configuration and display sizes, computeLayout turns them into a
 * Layout, and initScreen publishes it. The engine is created later by preloaderComplete, which
 * relies on the stage pointer that initScreen stored. The window pointer and the reload hooks are
 * static and are supplied from outside, so the code using them allows for their absence.
 */
#include "com/vantrel/Universal.h"

#include "com/vantrel/Config.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/graphics/Scale.h"
#include "com/vantrel/graphics/ScaleMode.h"
#include "com/vantrel/utils/detail/Truncate.h"
#include "platform/app/Lib.h"
#include "platform/app/Window.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/FullScreenEvent.h"
#include "runtime/Dynamic.h"
#include "runtime/Numbers.h"
#include "runtime/Trace.h"

#include <algorithm>
#include <cmath>

using com::vantrel::Config;
using com::vantrel::Engine;
using com::vantrel::graphics::Scale;
using com::vantrel::graphics::ScaleMode;

Universal::StartUp Universal::am;
platform::app::Window* Universal::window = nullptr;
double Universal::windowWidth = 0;
double Universal::windowHeight = 0;
double Universal::logicalWidth = 0;
double Universal::logicalHeight = 0;

namespace {

std::string text(double number) {
    return runtime::Numbers::toText(number);
}

// Scales are matched by pointer, so the list must hold the shared Scale objects themselves. An
// absent list enables nothing.
bool enabled(const Universal::LayoutInput& input, const Scale* scale) {
    return input.scales &&
           std::find(input.scales->begin(), input.scales->end(), scale) != input.scales->end();
}

std::string scalesText(const Universal::LayoutInput& input) {
    if (!input.scales) {
        return "null";
    }
    std::string result = "[";
    for (std::size_t i = 0; i < input.scales->size(); ++i) {
        result += (i ? "," : "") + (*input.scales)[i]->toString();
    }
    return result + "]";
}

// Takes the largest enabled scale that does not exceed the theoretical one: 4 with only _2X
// enabled gives _2X. _1X is the fallback and need not be enabled.
const Scale* chooseAssetScale(const Universal::LayoutInput& input, double theoretical) {
    if (theoretical == 4 && enabled(input, Scale::_4X)) {
        return Scale::_4X;
    }
    if (theoretical >= 3 && enabled(input, Scale::_3X)) {
        return Scale::_3X;
    }
    if (theoretical >= 2 && enabled(input, Scale::_2X)) {
        return Scale::_2X;
    }
    if (theoretical >= 1.5 && enabled(input, Scale::_1_5X)) {
        return Scale::_1_5X;
    }
    return Scale::_1X;
}

bool isFullScreenMode(int mode) {
    return mode == ScaleMode::FULLSCREEN || mode == ScaleMode::SCALE_TO_FIT_FULLSCREEN;
}

// Scales (and centres) the root for the mode; w and h are the stage in asset pixels.
void fitToWindow(const Universal::LayoutInput& input, double scale, double w, double h,
                 Universal::Layout& out) {
    // Both ratios are relative to asset pixels. For a 640x480 stage with assets at 2 on a
    // 1920x1080 screen, w and h are 1280 and 960, so sx is 1.5 and sy is 1.125.
    const double sx = out.windowWidth / w;
    const double sy = out.windowHeight / h;
    switch (input.scaleMode) {
    case ScaleMode::NO_SCALING:
    case ScaleMode::FULLSCREEN:
        // These modes ignore the window ratios and only make up for assets drawn at another scale.
        // A desired scale of 2 with assets at 1 doubles the root; a desired scale of 1 with assets
        // at 2 halves it.
        if (scale != out.desiredWindowScale) {
            out.scaleX = out.desiredWindowScale / scale;
            out.scaleY = out.scaleX;
        }
        break;
    case ScaleMode::STRETCH_TO_FIT:
        out.scaleX = sx;
        out.scaleY = sy;
        break;
    case ScaleMode::SCALE_TO_FIT_LETTERBOX:
    case ScaleMode::SCALE_TO_FIT_FULLSCREEN:
        // The smaller ratio keeps the whole stage visible; the larger one, used for filling, lets
        // one axis run past the window.
        out.scaleX = std::min(sx, sy);
        out.scaleY = out.scaleX;
        break;
    case ScaleMode::SCALE_TO_FIT_FILL:
        out.scaleX = std::max(sx, sy);
        out.scaleY = out.scaleX;
        break;
    default:
        // An unknown mode keeps the default scale of 1 and is not centred.
        return;
    }
    if (!isFullScreenMode(input.scaleMode)) {
        // Splits the leftover space evenly. With the numbers above, letterboxing at 1.125 gives x
        // = (1920 - 1440) / 2 = 240 and y = 0; filling at 1.5 gives y = (1080 - 1440) / 2 = -180.
        out.x = out.x + (out.windowWidth - out.scaleX * w) * 0.5;
        out.y = out.y + (out.windowHeight - out.scaleY * h) * 0.5;
    }
}

// In full screen the full-screen modes show a larger screen instead of bars.
void widenLogicalSize(double scale, Universal::Layout& out) {
    // Dividing by both the root scale and the asset scale turns window pixels into stage units:
    // 1920 / 1.125 / 2 is 853.33 and 1080 / 1.125 / 2 is 480.
    out.logicalWidth = out.windowWidth / out.scaleX / scale;
    out.logicalHeight = out.windowHeight / out.scaleY / scale;
    if (out.logicalWidth != std::trunc(out.logicalWidth) ||
        out.logicalHeight != std::trunc(out.logicalHeight)) {
        out.logicalWidth = com::vantrel::utils::detail::truncToInt(out.logicalWidth);
        out.logicalHeight = com::vantrel::utils::detail::truncToInt(out.logicalHeight);
        // After truncation the scales are recomputed so that the whole-number size still spans the
        // window exactly. A width of 853 raises scaleX to about 1.1254 while scaleY stays 1.125,
        // so the two axes can differ slightly.
        out.scaleX = out.windowWidth / scale / out.logicalWidth;
        out.scaleY = out.windowHeight / scale / out.logicalHeight;
    }
}

} // namespace

Universal::Universal() {
    // The listener is kept in a member because onAdded needs the same object to remove it.
    m_onAdded = platform::events::makeListener([this](platform::events::Event&) { onAdded(); });
    addEventListener(platform::events::Event::ADDED_TO_STAGE, m_onAdded);
}

// Defined here, where Engine is a complete type, because the header only declares it and
// unique_ptr needs the full type to delete it.
Universal::~Universal() = default;

// Both axes must fit, so the tighter one decides: 1920x1080 for a 640x480 stage is wide enough for
// 3 but only tall enough for 2. A size smaller than the stage still gives 1.
double Universal::getDesiredScale(double width, double height, int stageWidth, int stageHeight) {
    if (width >= 4 * stageWidth && height >= 4 * stageHeight) {
        return 4;
    }
    if (width >= 3 * stageWidth && height >= 3 * stageHeight) {
        return 3;
    }
    if (width >= 2 * stageWidth && height >= 2 * stageHeight) {
        return 2;
    }
    if (width >= (3 * stageWidth) * 0.5 && height >= (3 * stageHeight) * 0.5) {
        return 1.5;
    }
    return 1;
}

Universal::Layout Universal::computeLayout(const LayoutInput& input) {
    Layout out;
    if (input.fullScreen) {
        out.windowWidth = input.fullScreenWidth;
        out.windowHeight = input.fullScreenHeight;
    } else {
        out.windowWidth = input.stageWidth * input.gameScale;
        out.windowHeight = input.stageHeight * input.gameScale;
    }
    out.report = {
        "Game Width: " + std::to_string(input.stageWidth),
        "Game Height: " + std::to_string(input.stageHeight),
        "Game Scale: " + text(input.gameScale),
        "Window Width: " + text(out.windowWidth),
        "Window Height: " + text(out.windowHeight),
        "FullScreen Width: " + std::to_string(input.fullScreenWidth),
        "FullScreen Height: " + std::to_string(input.fullScreenHeight),
        "Enabled Scales: " + scalesText(input),
        "Scale Mode: " + ScaleMode::toString(input.scaleMode),
    };

    out.desiredWindowScale =
        getDesiredScale(out.windowWidth, out.windowHeight, input.stageWidth, input.stageHeight);
    const double desiredFullScale =
        getDesiredScale(input.fullScreenWidth, input.fullScreenHeight, input.stageWidth, input.stageHeight);
    // Forcing high-resolution assets picks them for the full-screen size even in a window.
    // desiredWindowScale stays tied to the current window, so fitToWindow can scale those assets
    // back down.
    out.theoreticalScale = input.forceHiResAssets ? desiredFullScale : out.desiredWindowScale;
    out.assetScale = chooseAssetScale(input, out.theoreticalScale);
    out.assetScaleName = out.assetScale->toString();
    const double scale = out.assetScale->value;
    out.report.push_back("Theoretical Scale: " + text(out.theoreticalScale));
    out.report.push_back("Asset Scale: " + out.assetScaleName);

    const double w = scale * input.stageWidth;
    const double h = scale * input.stageHeight;
    // The stage size itself, not w and h, decides whether any fitting is needed.
    if (out.windowHeight != input.stageHeight || out.windowWidth != input.stageWidth ||
        input.forceHiResAssets) {
        // Skipped when the window equals the stage and high-resolution assets are not forced; the
        // root then keeps scale 1 at the origin.
        fitToWindow(input, scale, w, h, out);
    }
    out.logicalWidth = input.stageWidth;
    out.logicalHeight = input.stageHeight;
    // Runs after fitToWindow because it derives the logical size from the scales chosen there.
    if (input.fullScreen && isFullScreenMode(input.scaleMode)) {
        widenLogicalSize(scale, out);
    }
    if (input.fullScreen &&
        (input.scaleMode == ScaleMode::SCALE_TO_FIT_LETTERBOX || input.scaleMode == ScaleMode::NO_SCALING)) {
        const double x = out.x;
        const double y = out.y;
        // Top, left, right and bottom, placed around the w by h stage area. The offsets from
        // centring serve as thickness, so an axis without leftover space gets bars of zero
        // thickness.
        out.bars = {
            {-x, -y, out.windowWidth, y},
            {-x, 0, x, h},
            {w, 0, x, h},
            {-x, h, out.windowWidth, y},
        };
    }
    out.report.push_back("Logical Width: " + text(out.logicalWidth));
    out.report.push_back("Logical Height: " + text(out.logicalHeight));
    out.report.push_back("Scale X: " + text(out.scaleX));
    out.report.push_back("Scale Y: " + text(out.scaleY));
    return out;
}

void Universal::onAdded() {
    // Removed first so that adding the root to a stage again does not repeat the start-up layout.
    removeEventListener(platform::events::Event::ADDED_TO_STAGE, m_onAdded);
    m_maskLayer = std::make_shared<platform::display::Shape>();
    initScreen(Config::startInFullScreen);
}

// Can be called again to switch modes: transforms, statics and bars are all rewritten from the
// current configuration. The display state is set before the full-screen sizes are read.
void Universal::initScreen(bool fullScreen) {
    runtime::trace("initScreen");
    platform::display::Stage* stage = this->stage();
    if (stage) {
        stage->setDisplayState(fullScreen ? platform::display::StageDisplayState::FULL_SCREEN_INTERACTIVE
                                          : platform::display::StageDisplayState::NORMAL);
        stage->setLogicalSize(0, 0);
    }
    if (!fullScreen && window) {
        window->resize(com::vantrel::utils::detail::truncToInt(Config::stageWidth * Config::gameScale),
                       com::vantrel::utils::detail::truncToInt(Config::stageHeight * Config::gameScale));
    }
    // Clears the transforms left by an earlier layout on both the current Lib and this root. A Lib
    // must be current by this point.
    auto current = platform::app::Lib::current();
    for (platform::display::DisplayObject* object :
         {static_cast<platform::display::DisplayObject*>(current.get()),
          static_cast<platform::display::DisplayObject*>(this)}) {
        object->setX(0);
        object->setY(0);
        object->setScaleX(1);
        object->setScaleY(1);
    }
    // May store null; preloaderComplete checks for that before sending events.
    Engine::stage = stage;

    LayoutInput input;
    input.stageWidth = Config::stageWidth;
    input.stageHeight = Config::stageHeight;
    input.gameScale = Config::gameScale;
    input.scaleMode = Config::scaleMode;
    input.scales = Config::scales;
    input.forceHiResAssets = Config::forceHiResAssets;
    input.fullScreen = fullScreen;
    // Without a stage the full-screen size counts as 0.
    input.fullScreenWidth = stage ? stage->fullScreenWidth() : 0;
    input.fullScreenHeight = stage ? stage->fullScreenHeight() : 0;
    const Layout layout = computeLayout(input);
    for (const std::string& line : layout.report) {
        runtime::trace(line);
    }

    windowWidth = layout.windowWidth;
    windowHeight = layout.windowHeight;
    // Engine code reads the asset choice and screen scale from these statics, so they are set
    // together with the root's own transform.
    Engine::IMG_BASE = layout.assetScaleName;
    Engine::SCALE = layout.assetScale->value;
    setX(layout.x);
    setY(layout.y);
    setScaleX(layout.scaleX);
    setScaleY(layout.scaleY);
    logicalWidth = layout.logicalWidth;
    logicalHeight = layout.logicalHeight;
    Engine::screenScaleX = layout.scaleX;
    Engine::screenScaleY = layout.scaleY;

    if (!m_maskLayer) {
        m_maskLayer = std::make_shared<platform::display::Shape>();
    }
    platform::display::Graphics& bars = m_maskLayer->graphics();
    // Clearing on every layout removes old bars when the new layout has none.
    bars.clear();
    if (!layout.bars.empty()) {
        bars.beginFill(stage ? stage->color() : 0);
        for (const platform::geom::Rectangle& bar : layout.bars) {
            bars.drawRect(bar.x, bar.y, bar.width, bar.height);
        }
        bars.endFill();
    }
}

void Universal::preloaderComplete() {
    try {
        // m_engine is assigned only once the constructor has returned, so engine() does not yet
        // give the new engine while it is being built.
        m_engine = std::make_unique<Engine>(*this);
    } catch (...) {
        if (Engine::stage) {
            // With a stage, the failure is handed to its error handler and execution continues
            // below; without one, the exception goes on to the caller.
            Engine::stage->handleError(std::current_exception());
        } else {
            throw;
        }
    }
    if (!Engine::stage) {
        return;
    }
    platform::events::Event resize(platform::events::Event::RESIZE);
    Engine::stage->dispatchEvent(resize);
    // A window that is already full screen gets an explicit event, sent after the resize.
    if (window && window->fullscreen()) {
        platform::events::FullScreenEvent fullScreen(platform::events::FullScreenEvent::FULL_SCREEN, false,
                                                     false, true, true);
        Engine::stage->dispatchEvent(fullScreen);
    }
}

void Universal::initWindow(platform::app::Window* platformWindow) {
    // The pointer is not owned. A null window is accepted, and initScreen then skips resizing.
    window = platformWindow;
    if (window && window->stage()) {
        // Keeps the platform from aligning or scaling the content itself, since the root's own
        // transform does the fitting.
        window->stage()->setAlign(platform::display::StageAlign::TOP_LEFT);
        window->stage()->setScaleMode(platform::display::StageScaleMode::NO_SCALE);
    }
}

void Universal::setupTracing(bool on) {
    // Config::releaseMode is read at the time of the call, so a later change needs another call.
    runtime::setTraceEnabled(on || !Config::releaseMode);
}

void Universal::reloadGame() {
    // Does nothing until start-up has set the function.
    if (am.reloadGame) {
        am.reloadGame();
    }
}

void Universal::addReloadListener(std::function<void()> listener) {
    // The list belongs to the start-up code; a listener added before the list is set is dropped.
    if (am.reloadListeners) {
        am.reloadListeners->push_back(std::move(listener));
    }
}

// Leaves window, am and the engine's statics as they are.
void Universal::resetLayoutStatics() {
    windowWidth = 0;
    windowHeight = 0;
    logicalWidth = 0;
    logicalHeight = 0;
}
