#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "platform/system/System.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* usage = "usage: wobblefin [--headless] [--frames N] [--screenshot FILE] [--seed N]\n";

struct Options {
    bool headless = false;
    int frames = 0;
    std::string screenshot;
    std::optional<std::uint32_t> seed;
};

template <typename T>
bool parseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc{} && result.ptr == end;
}

std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames" && hasValue) {
            if (!parseNumber(argv[++i], options.frames) || options.frames < 1) {
                return std::nullopt;
            }
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshot = argv[++i];
            if (options.screenshot.empty()) {
                return std::nullopt;
            }
        } else if (arg == "--seed" && hasValue) {
            std::uint32_t seed = 0;
            if (!parseNumber(argv[++i], seed)) {
                return std::nullopt;
            }
            options.seed = seed;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

int run(const Options& options) {
    using namespace platform;
    if (options.seed) {
        system::System::setFixedSeed(*options.seed);
    }
    app::Application application;
    if (options.headless) {
        application.setHeadless(true);
    }
    app::Window& window = application.createWindow(app::WindowAttributes{});
    display::Renderer::attachTo(*window.stage(), window.backBufferFramebuffer());
    application.setRenderHook([](display::Stage& stage) {
        if (display::Renderer* renderer = stage.renderer()) {
            renderer->renderStage(stage);
        }
    });
    if (!options.screenshot.empty()) {
        window.setFrameCapture(true);
    }
    application.setFrameLimit(options.frames);
    application.preloader().load();
    int code = application.exec();
    if (!options.screenshot.empty() && !application.saveScreenshot(options.screenshot)) {
        code = 1;
    }
    return code;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        std::fputs(usage, stderr);
        return 2;
    }
    try {
        return run(*options);
    } catch (...) {
        const std::string text = platform::events::UncaughtErrorEvent::textOf(std::current_exception());
        std::printf("Error : %s\n", text.c_str());
        return 255;
    }
}
