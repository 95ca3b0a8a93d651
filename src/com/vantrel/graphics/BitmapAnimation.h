#pragma once

#include "com/vantrel/graphics/AbstractAnimation.h"
#include "platform/display/Bitmap.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform::filters {
class BitmapFilter;
}
namespace com::vantrel::models::actor {
class Animation;
}

namespace com::vantrel::graphics {

// The per-actor player of an animation resource: shows the current frame, centred on its parent's
// origin, on its own timer or the model's shared one. Durations stay shared with the model until this
// player changes one; filtered frames are rendered once each, on first show. Frames rendered through colour
// matrices alone are shared by every player that shows the same frame through the same values.
class BitmapAnimation : public platform::display::Bitmap, public AbstractAnimation {
public:
    using Filters = std::vector<std::shared_ptr<platform::filters::BitmapFilter>>;

    explicit BitmapAnimation(std::shared_ptr<models::actor::Animation> model);

    void update(double elapsed) override;
    int getCurrentFrame() const override { return frameIndex; }
    int getNumFrames() const override { return numFrames; }
    void setFrame(int frame) override;
    bool isFinished() const override { return finished; }
    void activate() override {}
    void reset() override;
    void draw(G& g, double x, double y, double angle, double alpha) override;
    const std::vector<int>& getFrameDurations() const override { return *durations; }
    void setFrameDurations(int time) override;
    void setFrameDuration(int frame, int time) override;
    std::shared_ptr<platform::display::BitmapData> getCurrentImage() const override;

    void updateBitmap();
    // Null removes the filters; every frame is rendered again through the new ones.
    const std::optional<Filters>& set_filter(std::optional<Filters> value);
    // The same, copying the list (null for none) into the one this player keeps.
    void setFilters(const Filters* value);
    const std::optional<Filters>& get_filter() const { return filter; }
    static std::shared_ptr<platform::display::BitmapData>
    applyFilters(std::shared_ptr<platform::display::BitmapData> image,
                 std::shared_ptr<platform::display::BitmapData> source, const Filters& filters);
    // After the model's frame images were reloaded.
    void framesUpdated();
    // Frames rendered through colour matrices, by the matrices' values and then the source frame.
    struct SharedFrames;
    // At least `count` filter lists and `count` frame lists of room for `frames` waiting for players flashed
    // at once, as a long run's busiest moments leave them: such a moment then takes from them.
    static void growSpareLists(std::size_t count, std::size_t frames);
    // Forgets every shared rendered frame; players keep the ones they show.
    static void clearSharedFrames();

    std::shared_ptr<models::actor::Animation> model;
    int frameIndex = 0;
    double timer = 0;
    bool finished;
    // The model's array until this player changes a duration, then its own copy.
    const std::vector<int>* durations;
    bool individualDurations = false;
    // The frames rendered through the filter, null until first shown; empty while no filter is set.
    std::vector<std::shared_ptr<platform::display::BitmapData>> frames;
    int numFrames;
    std::optional<Filters> filter;

private:
    void centre();
    void forgetRendered();
    // `frames` one entry a frame at least, its room taken from the lists cleared players gave back.
    void roomForFrames(std::size_t count);
    bool rendersAsBefore(const Filters& filters) const;
    std::vector<int> m_ownDurations;
    // The frames rendered through the colour matrices the filter had when set, shared with other players;
    // null unless the filter is matrices alone.
    std::shared_ptr<SharedFrames> m_shared;
};

} // namespace com::vantrel::graphics
