#pragma once

#include "platform/events/EventDispatcher.h"

namespace platform::display {

// Loading state of the root container (Lib.current): the preloader reports through it, and it holds
// the dispatcher of uncaught errors.
class LoaderInfo : public events::EventDispatcher {
public:
    LoaderInfo();

    double bytesLoaded() const { return m_bytesLoaded; }
    double bytesTotal() const { return m_bytesTotal; }
    bool isComplete() const { return m_complete; }

    // Receives "uncaughtError" events (UncaughtErrorEvent) for errors that escaped a frame-loop handler.
    events::EventDispatcher& uncaughtErrorEvents() { return m_uncaughtErrorEvents; }

    // Records the figures and dispatches "progress".
    void update(double bytesLoaded, double bytesTotal);
    // Raises loaded to at least total, sends a last "progress", then "complete". A repeat does nothing.
    void complete();

private:
    void dispatchProgress();

    double m_bytesLoaded = 0;
    double m_bytesTotal = 0;
    bool m_complete = false;
    events::EventDispatcher m_uncaughtErrorEvents;
};

} // namespace platform::display
