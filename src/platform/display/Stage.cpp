#include "platform/display/Stage.h"

#include "platform/app/Lib.h"
#include "platform/app/Window.h"
#include "platform/display/BitmapData.h"
#include "platform/display/LoaderInfo.h"
#include "platform/display/Sprite.h"
#include "platform/events/UncaughtErrorEvent.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::display {

Stage::Stage(int width, int height, std::uint32_t color)
    : m_stageWidth(width), m_stageHeight(height), m_color(color & 0xFFFFFF) {
    m_stage = this;
}

// The stage is going away: its subtree forgets it without events, since handlers cannot run safely now.
Stage::~Stage() {
    std::vector<DisplayObject*> pending{this};
    while (!pending.empty()) {
        DisplayObject* object = pending.back();
        pending.pop_back();
        object->m_stage = nullptr;
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(object)) {
            for (const auto& child : container->children()) {
                pending.push_back(child.get());
            }
        }
    }
}

void Stage::setDisplayState(StageDisplayState state) {
    if (m_window) {
        m_window->applyDisplayState(state);
    } else {
        m_displayState = state;
    }
}

void Stage::setStageSize(int width, int height) {
    m_stageWidth = std::max(0, width);
    m_stageHeight = std::max(0, height);
}

void Stage::setFullScreenSize(unsigned width, unsigned height) {
    m_fullScreenWidth = width;
    m_fullScreenHeight = height;
}

void Stage::setMousePosition(double x, double y) {
    m_mouseX = x;
    m_mouseY = y;
}

std::shared_ptr<BitmapData> Stage::readPixels() const {
    if (!m_window) {
        return nullptr;
    }
    const app::FramePixels frame = m_window->readFrame();
    if (frame.width <= 0 || frame.height <= 0) {
        return nullptr;
    }
    auto bitmap = std::make_shared<BitmapData>(frame.width, frame.height, true, 0);
    std::memcpy(bitmap->data(), frame.argb.data(), frame.argb.size() * sizeof(std::uint32_t));
    return bitmap;
}

void Stage::handleError(std::exception_ptr error) {
    std::shared_ptr<LoaderInfo> info = app::Lib::current()->loaderInfo();
    events::UncaughtErrorEvent event(events::UncaughtErrorEvent::UNCAUGHT_ERROR, true, true, error);
    info->uncaughtErrorEvents().dispatchEvent(event);
    if (!event.isDefaultPrevented()) {
        std::rethrow_exception(error);
    }
}

} // namespace platform::display
