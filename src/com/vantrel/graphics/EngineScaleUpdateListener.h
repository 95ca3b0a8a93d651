#pragma once

namespace com::vantrel::graphics {

// A display object that rebuilds itself when the asset scale changes while the game runs. Declaring the
// interface is the whole registration: the engine's walk finds such objects by type.
class EngineScaleUpdateListener {
public:
    virtual ~EngineScaleUpdateListener() = default;
    // Re-reads Engine::SCALE and redraws what depends on it.
    virtual void updateScale() = 0;
};

} // namespace com::vantrel::graphics
