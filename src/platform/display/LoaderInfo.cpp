/*
 * Keeps the loaded and total byte counts, announces them in progress events, and signals
 * completion once with a last progress event followed by the complete event.
 */
#include "platform/display/LoaderInfo.h"

#include "platform/events/ProgressEvent.h"

namespace platform::display {

LoaderInfo::LoaderInfo() = default;

void LoaderInfo::update(double bytesLoaded, double bytesTotal) {
    m_bytesLoaded = bytesLoaded;
    m_bytesTotal = bytesTotal;
    dispatchProgress();
}

void LoaderInfo::complete() {
    if (m_complete) {
        return;
    }
    // Set before anything is dispatched, so a listener that calls complete() again returns at
    // once.
    m_complete = true;
    if (m_bytesLoaded < m_bytesTotal) {
        m_bytesLoaded = m_bytesTotal;
    }
    dispatchProgress();
    events::Event event(events::Event::COMPLETE);
    dispatchEvent(event);
}

void LoaderInfo::dispatchProgress() {
    events::ProgressEvent event(events::ProgressEvent::PROGRESS, m_bytesLoaded, m_bytesTotal);
    dispatchEvent(event);
}

} // namespace platform::display
