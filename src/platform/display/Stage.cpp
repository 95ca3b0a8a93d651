/*
 * Keeps the size, colour, pointer and screen-mode state at the top of the display list. Mode
 * changes and pixel reads go through m_host; without one, the mode is simply recorded and a read
 * gives null. Errors that escape handlers are offered to listeners on the root's loader
 * information before they travel on.
 */
#include "platform/display/Stage.h"

#include "platform/display/BitmapData.h"
#include "platform/display/LoaderInfo.h"
#include "platform/display/Root.h"
#include "platform/display/Sprite.h"
#include "platform/display/StageWindow.h"
#include "platform/events/UncaughtErrorEvent.h"

#include <algorithm>
#include <vector>

namespace platform::display {

Stage::Stage(int width, int height, std::uint32_t color)
    : m_stageWidth(width), m_stageHeight(height), m_color(color & 0xFFFFFF) {
    m_stage = this;
}

// The stage is going away: its subtree forgets it without events, since handlers cannot run safely now.
Stage::~Stage() {
    // Must run in this body: the base destructors, which take the child list with them, come
    // afterwards. Raw pointers suffice because the walk removes nothing.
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
    // The host path leaves m_displayState alone here; the window writes it through
    // setDisplayStateRecord().
    if (m_host) {
        m_host->applyDisplayState(state);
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
    return m_host ? m_host->readPixels() : nullptr;
}

void Stage::handleError(std::exception_ptr error) {
    // current() makes a root if there is none yet, so an early error still finds its dispatcher.
    std::shared_ptr<LoaderInfo> info = Root::current()->loaderInfo();
    events::UncaughtErrorEvent event(events::UncaughtErrorEvent::UNCAUGHT_ERROR, true, true, error);
    info->uncaughtErrorEvents().dispatchEvent(event);
    if (!event.isDefaultPrevented()) {
        std::rethrow_exception(error);
    }
}

} // namespace platform::display
