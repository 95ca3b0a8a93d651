/*
 * Cuts a sprite's sheet into frames and keeps a shared clock for looping animations. Frames are
 * placeholders until loadGraphics succeeds, and unloadGraphics puts the placeholders back, so the
 * list can be indexed in either state. graphicsLoaded is set at the very end of a load, which lets
 * a failed one be tried again. Looping animations with two or more frames enter allAnimations, and
 * updateAll moves each of their clocks on.
 */
#include "com/vantrel/models/actor/Animation.h"

#include "com/vantrel/Config.h"
#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/graphics/GLUtil.h"
#include "com/vantrel/models/actor/Sprite.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/utils/Assets.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "runtime/Trace.h"

#include <algorithm>

namespace com::vantrel::models::actor {

using platform::display::BitmapData;

// One white pixel shared by all unloaded frames, made by the first constructor that needs it.
// Disposing it would affect every animation, so unloadGraphics steps around it.
std::shared_ptr<BitmapData> Animation::UNLOADED;
// Plain pointers without ownership: the constructor adds an animation and its destructor must take
// it out.
std::vector<Animation*> Animation::allAnimations;

// A sheet 96 wide with 4 parts gives 24; 0 parts returns the whole size instead of dividing by
// zero.
int Animation::frameSize(int sheetSize, int parts) {
    return parts == 0 ? sheetSize : runtime::Numbers::toInt(static_cast<double>(sheetSize) / parts);
}

Animation::Animation(int animID, std::string animName, Sprite* parent, SimpleShapes simpleShapes,
                     PhysicsShapes physicsShapes, bool looping, bool sync, int imgWidth, int imgHeight,
                     double originX, double originY, std::vector<int> durations, int frameCount,
                     int framesAcross, int framesDown)
    : frameCount(frameCount), looping(looping), sync(sync), durations(std::move(durations)), animID(animID),
      animName(std::move(animName)), parent(parent), simpleShapes(std::move(simpleShapes)),
      physicsShapes(std::move(physicsShapes)), frameWidth(frameSize(imgWidth, framesAcross)),
      frameHeight(frameSize(imgHeight, framesDown)), originX(originX), originY(originY), imgWidth(imgWidth),
      imgHeight(imgHeight), framesAcross(framesAcross), framesDown(framesDown) {
    // Thrown before the animation is listed: a constructor that throws gets no destructor call, so
    // a pointer already in allAnimations would dangle. The message reads the member because the
    // parameter has been moved from.
    if (frameCount > maxFrameCount)
        throw runtime::TextError("Animation " + this->animName + ": " + std::to_string(frameCount) +
                                 " frames is more than " + std::to_string(maxFrameCount));
    if (!UNLOADED)
        UNLOADED = std::make_shared<BitmapData>(1, 1, true, 0xFFFFFFFFu);
    // Without a parent there is no sheet to name, so one placeholder stands in whatever the frame
    // count, and the shared clock is not joined.
    if (!parent) {
        frames.assign(1, UNLOADED);
        return;
    }
    fillWithPlaceholders();
    if (parent->isAtlasActive())
        loadGraphics();
    // Membership hangs on looping alone; display objects read the clock only when it is also synced.
    if (frameCount >= 2 && looping)
        allAnimations.push_back(this);
}

Animation::~Animation() {
    leaveSharedClocks();
}

// Does nothing when the animation was not listed, so the destructor can call it in every case.
void Animation::leaveSharedClocks() {
    auto it = std::find(allAnimations.begin(), allAnimations.end(), this);
    if (it != allAnimations.end())
        allAnimations.erase(it);
}

void Animation::fillWithPlaceholders() {
    // A negative count is treated as 0, since the cast would otherwise turn it into a huge size.
    frames.assign(static_cast<std::size_t>(std::max(frameCount, 0)), UNLOADED);
}

void Animation::loadGraphics() {
    if (graphicsLoaded || !parent)
        return;
    // Sprite 7 with animation 2 gives "sprite-7-2.png" in the folder of the current IMG_BASE.
    std::string path = "assets/graphics/" + Engine::IMG_BASE + "/sprite-" + std::to_string(parent->ID) + "-" +
                       std::to_string(animID) + ".png";
    auto sheet = platform::utils::Assets::getBitmapData(path, false);
    if (!sheet) {
        fillWithPlaceholders();
        return;
    }
    if (frameCount == 1) {
        // The whole sheet is the frame, uncut.
        frames.assign(1, sheet);
    } else {
        if (!sliceSheet(sheet))
            return;
    }
    // After this upload the pixels are gone from memory, so a sprite whose images must be read
    // later needs readableImages set before loading.
    if (Config::disposeImages && !parent->readableImages) {
        for (const auto& frame : frames)
            graphics::GLUtil::uploadTexture(*frame, true);
    }
    graphicsLoaded = true;
}

bool Animation::sliceSheet(const std::shared_ptr<BitmapData>& sheet) {
    // Frame sizes are stored unscaled while the sheet is cut in scaled pixels: a width of 32 at
    // scale 2 cuts 64.
    const int w = runtime::Numbers::toInt(frameWidth * Engine::SCALE);
    const int h = runtime::Numbers::toInt(frameHeight * Engine::SCALE);
    // A sheet without columns, or frames of no size, cannot be cut: the animation stays unloaded.
    if (framesAcross < 1 || w <= 0 || h <= 0) {
        fillWithPlaceholders();
        return false;
    }
    frames.clear();
    frames.reserve(static_cast<std::size_t>(std::max(frameCount, 0)));
    for (int i = 0; i < frameCount; ++i) {
        // With 4 frames across, frame 6 lies in column 2 of row 1; at 64 pixels wide its cut
        // starts at x = 128.
        const int column = i % framesAcross;
        const int row = i / framesAcross;
        // Transparent black, copied over without blending, row by row, left to right.
        auto frame = std::make_shared<BitmapData>(w, h, true, 0u);
        frame->copyPixels(
            sheet, platform::geom::Rectangle{double(column) * w, double(row) * h, double(w), double(h)},
            platform::geom::Point{0, 0});
        frames.push_back(std::move(frame));
    }
    // The frames hold their own copies, so the sheet can go. A single-frame animation uses the
    // sheet itself and does not come through here.
    sheet->dispose();
    return true;
}

void Animation::unloadGraphics() {
    if (!graphicsLoaded)
        return;
    for (auto& frame : frames) {
        // A frame uploaded with disposal has no pixels left to free.
        if (frame && frame != UNLOADED && frame->readable())
            frame->dispose();
        frame = UNLOADED;
    }
    graphicsLoaded = false;
}

bool Animation::checkImageReadable() const {
    // The first frame answers for all, since a load uploads either every frame or none.
    if (!frames.empty() && frames.front() && frames.front()->readable())
        return true;
    // Named after the resource one ID below the sprite: in this data, the sprite's actor type.
    std::string name;
    if (parent) {
        if (auto resource = Data::get()->resources.get(parent->ID - 1))
            name = resource->name;
    }
    runtime::trace("Can't get actor image with disposeImages enabled: " + name);
    return false;
}

// With a duration of 100, a clock at 90 and a step of 30, the clock reaches 120, the next frame is
// shown and 20 is carried over. A clock at exactly 100 still waits. A frame without a listed
// duration counts as 0, so the next positive step passes it.
void Animation::update(double elapsed) {
    sharedTimer += elapsed;
    if (frameCount < 2)
        return;
    const double duration = sharedFrameIndex >= 0 && sharedFrameIndex < static_cast<int>(durations.size())
                                ? durations[static_cast<std::size_t>(sharedFrameIndex)]
                                : 0;
    // At most one frame a step; the rest of the time stays on the clock.
    if (sharedTimer > duration) {
        sharedTimer -= duration;
        ++sharedFrameIndex;
        // Past the end, a looping animation returns to frame 0 and another stays on its last
        // frame.
        if (sharedFrameIndex >= frameCount)
            sharedFrameIndex = looping ? 0 : frameCount - 1;
    }
}

void Animation::updateAll(double elapsed) {
    const std::size_t count = allAnimations.size();
    for (std::size_t i = 0; i < count; ++i)
        allAnimations[i]->update(elapsed);
}

// Empties the list without destroying the animations. Those still alive are no longer stepped by
// updateAll, and their destructors simply find nothing to remove.
void Animation::resetStatics() {
    allAnimations = {};
}

} // namespace com::vantrel::models::actor
