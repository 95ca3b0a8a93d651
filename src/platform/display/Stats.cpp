/*
 * Measures frame rate and memory and draws them as two bars. Being added to a stage registers a
 * frame listener there, and being removed takes it off again. In between, a frame event leads to
 * update(), which records the time, recomputes the figures and calls redraw().
 */
#include "platform/display/Stats.h"

#include "platform/display/Graphics.h"
#include "platform/display/Stage.h"
#include "platform/system/System.h"

#include <algorithm>

namespace platform::display {

namespace {

// The bars fill at the window's frame rate.
constexpr double fullFrameRate = 65;
constexpr double barHeight = 8;
constexpr double margin = 3;

} // namespace

Stats::Stats() {
    m_onEnterFrame = events::makeListener([this](events::Event&) { update(system::System::getTimer()); });
    m_onAdded = events::makeListener([this](events::Event&) {
        // Remembering the stage keeps a repeated added event from registering the listener twice.
        if (Stage* s = stage(); s && s != m_listeningStage) {
            s->addEventListener(events::Event::ENTER_FRAME, m_onEnterFrame);
            m_listeningStage = s;
        }
    });
    m_onRemoved = events::makeListener([this](events::Event&) {
        if (m_listeningStage) {
            m_listeningStage->removeEventListener(events::Event::ENTER_FRAME, m_onEnterFrame);
            m_listeningStage = nullptr;
        }
    });
    addEventListener(events::Event::ADDED_TO_STAGE, m_onAdded);
    addEventListener(events::Event::REMOVED_FROM_STAGE, m_onRemoved);
    redraw();
}

Stats::~Stats() {
    // The listener holds a raw this, so it must not outlive the panel.
    if (m_listeningStage) {
        m_listeningStage->removeEventListener(events::Event::ENTER_FRAME, m_onEnterFrame);
    }
}

void Stats::update(int timeMs) {
    m_frameTimes[m_next] = timeMs;
    m_next = (m_next + 1) % m_frameTimes.size();
    // Stops at the ring's 256 slots, which also caps the rate that can be shown.
    m_frameCount = std::min(m_frameCount + 1, m_frameTimes.size());
    int inLastSecond = 0;
    for (std::size_t i = 0; i < m_frameCount; ++i) {
        // At timeMs 5000, a frame at 4001 counts and one at 4000 does not.
        inLastSecond += timeMs - m_frameTimes[i] < 1000;
    }
    m_fps = inLastSecond;
    m_memory = system::System::totalMemory();
    m_memoryPeak = std::max(m_memoryPeak, m_memory);
    redraw();
}

void Stats::redraw() {
    Graphics& g = graphics();
    g.clear();
    g.beginFill(0x000033, 0.8);
    g.drawRect(0, 0, panelWidth, panelHeight);
    g.endFill();
    // 70 - 2 * 3 leaves 64 pixels, so 26 frames per second fill 64 * 26 / 65 = 25.6 of them.
    const double inner = panelWidth - 2 * margin;
    g.beginFill(0x00FF00);
    g.drawRect(margin, margin, inner * std::clamp(m_fps / fullFrameRate, 0.0, 1.0), barHeight);
    g.endFill();
    g.beginFill(0xFFCC00);
    // The bar is relative to the peak, which starts at 1, so the first redraw divides 0 by 1.
    g.drawRect(margin, 2 * margin + barHeight, inner * std::clamp(m_memory / m_memoryPeak, 0.0, 1.0),
               barHeight);
    g.endFill();
}

} // namespace platform::display
