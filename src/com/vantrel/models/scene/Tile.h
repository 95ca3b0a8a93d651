#pragma once

namespace com::vantrel::models::scene {

// An animated tile; the tile classes give it its frames and timing.
class Tile {
public:
    virtual ~Tile() = default;
    // Advances the frame timer by the step (ms); sets updateSource when the frame changes.
    virtual void update(int elapsed) { (void)elapsed; }

    int currFrame = 0;
    int currTime = 0;
    bool updateSource = false;
};

} // namespace com::vantrel::models::scene
