#pragma once

namespace com::vantrel::graphics::transitions {

// A scene transition; each kind gives start, update, draw and cleanup.
class Transition {
public:
    // A transition of no length is active and complete at once.
    explicit Transition(double durationMs) : duration(durationMs), active(durationMs == 0), complete(durationMs == 0) {}
    virtual ~Transition() = default;

    bool isActive() const { return active; }
    bool isComplete() const { return complete; }
    void reset() { complete = false; }
    void deactivate() { active = false; }

    virtual void start() {}
    virtual void cleanup() {}
    virtual void update(double elapsed) { (void)elapsed; }
    virtual void draw() {}

    double duration;

protected:
    bool active;
    bool complete;
};

} // namespace com::vantrel::graphics::transitions
