#pragma once

#include "runtime/IntHashTable.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::display {
class BitmapData;
}
namespace physics::dynamics {
class PhFixtureDef;
}
namespace com::vantrel::models::collision {
class Hitbox;
}

namespace com::vantrel::models::actor {

class Sprite;

// One animation of a sprite: its frames sliced from one sheet, their durations, looping, origin and the
// shapes an actor takes on while showing it. Looping animations of two or more frames also keep a
// shared clock, advanced once per engine step for every actor that shows them in sync.
class Animation {
public:
    // Shape ID to the mask used without rigid-body physics.
    using SimpleShapes = runtime::IntHashTable<std::shared_ptr<collision::Hitbox>>;
    // Shape ID to a fixture definition; the definition owns its shape.
    using PhysicsShapes = runtime::IntHashTable<std::shared_ptr<physics::dynamics::PhFixtureDef>>;

    // Without a parent the animation is a placeholder of one frame that never joins the shared clocks.
    // With one whose atlas is active, the frames load at once.
    Animation(int animID, std::string animName, Sprite* parent, SimpleShapes simpleShapes,
              PhysicsShapes physicsShapes, bool looping, bool sync, int imgWidth, int imgHeight,
              double originX, double originY, std::vector<int> durations, int frameCount, int framesAcross,
              int framesDown);
    ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Slices the sheet "assets/graphics/<IMG_BASE>/sprite-<sprite ID>-<animID>.png" into the frames; does
    // nothing once loaded. A missing sheet leaves the placeholders, and a later call tries again.
    void loadGraphics();
    // Frees the frames and puts the placeholders back.
    void unloadGraphics();
    // Whether the first frame still has its pixels; traces when it has not.
    bool checkImageReadable() const;
    // One step of this animation's shared clock, as updateAll takes it.
    void update(double elapsed);

    // Advances every shared clock by one step (ms).
    static void updateAll(double elapsed);
    // Forgets the shared clocks; animations made afterwards join a new list.
    static void resetStatics();

    // The 1 x 1 picture of every frame that is not loaded; made once and kept for the process.
    static std::shared_ptr<platform::display::BitmapData> UNLOADED;
    // The animations whose shared clock updateAll advances, in order of creation.
    static std::vector<Animation*> allAnimations;

    // A sheet's size divided into its columns (or rows), truncated; no columns count as one.
    static int frameSize(int sheetSize, int parts);

    // Refuses frame counts beyond this, so a damaged file cannot ask for an endless frame list.
    static constexpr int maxFrameCount = 1 << 16;

    // The shared clock's state first, together, so that a step touches one cache line per animation.
    // Milliseconds spent in the shared frame.
    double sharedTimer = 0;
    int sharedFrameIndex = 0;
    int frameCount;
    bool looping;
    bool sync;
    // Milliseconds per frame.
    std::vector<int> durations;

    int animID;
    std::string animName;
    Sprite* parent; // the owning sprite, or null
    SimpleShapes simpleShapes;
    PhysicsShapes physicsShapes;
    std::vector<std::shared_ptr<platform::display::BitmapData>> frames;
    // One frame in scene pixels; a sheet of no columns or rows counts as one.
    int frameWidth;
    int frameHeight;
    double originX;
    double originY;
    // The whole sheet in scene pixels.
    int imgWidth;
    int imgHeight;
    int framesAcross;
    int framesDown;
    bool graphicsLoaded = false;

private:
    void fillWithPlaceholders();
    bool sliceSheet(const std::shared_ptr<platform::display::BitmapData>& sheet);
    void leaveSharedClocks();
};

} // namespace com::vantrel::models::actor
