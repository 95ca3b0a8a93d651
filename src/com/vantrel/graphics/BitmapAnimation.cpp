#include "com/vantrel/graphics/BitmapAnimation.h"

#include "com/vantrel/Config.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/graphics/G.h"
#include "com/vantrel/models/actor/Animation.h"
#include "com/vantrel/utils/Utils.h"
#include "platform/display/BitmapData.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "runtime/SpareLists.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <unordered_map>

namespace com::vantrel::graphics {

using platform::display::BitmapData;

namespace {

std::shared_ptr<BitmapData> firstFrame(const models::actor::Animation& model) {
    return model.frames.empty() ? nullptr : model.frames.front();
}

using Matrices = std::vector<std::array<double, 20>>;
using Frames = std::vector<std::shared_ptr<BitmapData>>;

int compareBits(const std::array<double, 20>& x, const std::array<double, 20>& y) {
    for (std::size_t i = 0; i < x.size(); ++i) {
        const auto bx = std::bit_cast<std::uint64_t>(x[i]);
        const auto by = std::bit_cast<std::uint64_t>(y[i]);
        if (bx != by) {
            return bx < by ? -1 : 1;
        }
    }
    return 0;
}

const std::array<double, 20>& valuesOf(const std::array<double, 20>& values) {
    return values;
}

// Called with filters that are all colour matrices.
std::array<double, 20> valuesOf(const std::shared_ptr<platform::filters::BitmapFilter>& filter) {
    return static_cast<const platform::filters::ColorMatrixFilter&>(*filter).values();
}

// By the values' bits, so that a NaN is a key like any other. A filter list of colour matrices is looked up
// as the matrices it has, without a list of them made for the look-up.
struct ByBits {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
        const std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i) {
            if (const int order = compareBits(valuesOf(a[i]), valuesOf(b[i]))) {
                return order < 0;
            }
        }
        return a.size() < b.size();
    }
};

// Bounds on what the sharing keeps alive; past them it starts again from nothing.
constexpr std::size_t MAX_SHARED_SETS = 64;
constexpr std::size_t MAX_SHARED_FRAMES = 256;

std::map<Matrices, std::shared_ptr<BitmapAnimation::SharedFrames>, ByBits>& sharedSets() {
    static std::map<Matrices, std::shared_ptr<BitmapAnimation::SharedFrames>, ByBits> sets;
    return sets;
}

// The lists of players whose filter was cleared, kept for their room: a player flashed for the first time
// takes one rather than allocate.
std::vector<BitmapAnimation::Filters>& spareFilterLists() {
    static std::vector<BitmapAnimation::Filters> spare;
    return spare;
}

std::vector<Frames>& spareFrameLists() {
    static std::vector<Frames> spare;
    return spare;
}

// Every frame list made for the spares, in use or waiting.
std::size_t madeFrameLists = 0;

// Out of spare frame lists: more players flashed at once than ever before take from them next time.
void refillFrameLists(std::vector<Frames>& spare, std::size_t count) {
    for (std::size_t i = runtime::refillCount(spare, madeFrameLists); i > 0; --i) {
        spare.emplace_back().reserve(count);
    }
}

template <typename List>
void giveBack(List& list, std::vector<List>& spare) {
    if (list.capacity() > 0) {
        list.clear();
        spare.push_back(std::move(list));
        list = List();
    }
}

template <typename List>
void takeSpare(List& list, std::vector<List>& spare, std::size_t needed) {
    if (list.capacity() == 0 && !spare.empty()) {
        list = runtime::takeSpareList(spare, needed, [](const List& each) { return each.capacity(); });
    }
}

// Room for a few filters joined (a flash over a tint, two flashes at once), so a list copied in later
// fits as it is.
constexpr std::size_t FILTER_ROOM = 4;

// Filter lists made for the spares, in use or waiting.
std::size_t madeFilterLists = 0;

} // namespace

struct BitmapAnimation::SharedFrames {
    struct Rendered {
        // Held, so that its address names no other frame while the entry lasts.
        std::shared_ptr<BitmapData> source;
        std::shared_ptr<BitmapData> image;
    };
    std::unordered_map<const BitmapData*, Rendered> frames;
    // The values the set stands for.
    Matrices matrices;

    // The source frame through the filters, whose matrices are the ones this set stands for. The first frame
    // of an animation the set meets brings the animation's other frames with it: a flashed actor that plays
    // on shows them without a render of its own.
    const std::shared_ptr<BitmapData>& render(const std::shared_ptr<BitmapData>& source,
                                              const Frames& animation, const Filters& filters) {
        if (const auto found = frames.find(source.get()); found != frames.end()) {
            return found->second.image;
        }
        if (frames.size() + animation.size() >= MAX_SHARED_FRAMES) {
            frames.clear();
        }
        for (const auto& each : animation) {
            if (each && each != source && frames.find(each.get()) == frames.end()) {
                frames[each.get()] = Rendered{each, applyFilters(nullptr, each, filters)};
            }
        }
        Rendered& rendered = frames[source.get()];
        rendered.source = source;
        rendered.image = applyFilters(nullptr, source, filters);
        return rendered.image;
    }

    // The set for the values of filters that are all colour matrices.
    static std::shared_ptr<SharedFrames> of(const Filters& filters) {
        auto& sets = sharedSets();
        if (const auto found = sets.find(filters); found != sets.end()) {
            return found->second;
        }
        if (sets.size() >= MAX_SHARED_SETS) {
            sets.clear();
        }
        auto made = std::make_shared<SharedFrames>();
        for (const auto& each : filters) {
            made->matrices.push_back(valuesOf(each));
        }
        sets.emplace(made->matrices, made);
        return made;
    }
};

void BitmapAnimation::growSpareLists(std::size_t count, std::size_t frames) {
    runtime::growSpares(
        spareFilterLists(), madeFilterLists, count,
        [](const Filters& list) { return list.capacity() >= FILTER_ROOM; },
        [] {
            Filters list;
            list.reserve(FILTER_ROOM);
            return list;
        });
    runtime::growSpares(
        spareFrameLists(), madeFrameLists, count,
        [frames](const Frames& list) { return list.capacity() >= frames; },
        [frames] {
            Frames list;
            list.reserve(frames);
            return list;
        });
}

void BitmapAnimation::clearSharedFrames() {
    sharedSets().clear();
}

BitmapAnimation::BitmapAnimation(std::shared_ptr<models::actor::Animation> animation)
    : platform::display::Bitmap(firstFrame(*animation)), model(std::move(animation)),
      durations(&model->durations), numFrames(static_cast<int>(model->durations.size())) {
    // Room for a copy of the durations, so the first change of one (a particle's jitter) allocates
    // nothing once the actor is in the pool.
    m_ownDurations.reserve(model->durations.size());
    centre();
    finished = numFrames < 2;
    setSmoothing(Config::antialias);
    updateBitmap();
    setSmoothing(Config::antialias);
}

void BitmapAnimation::centre() {
    setX(-model->frameWidth * 0.5 * Engine::SCALE);
    setY(-model->frameHeight * 0.5 * Engine::SCALE);
}

void BitmapAnimation::update(double elapsed) {
    if (model->sync && model->looping) {
        const int shared = model->sharedFrameIndex;
        timer = model->sharedTimer;
        if (shared == frameIndex) {
            return;
        }
        frameIndex = shared;
        updateBitmap();
        return;
    }
    timer += elapsed;
    if (numFrames < 1) {
        return;
    }
    const int duration =
        frameIndex < static_cast<int>(durations->size()) ? (*durations)[std::size_t(frameIndex)] : 0;
    if (!(timer > duration)) {
        return;
    }
    timer -= duration;
    ++frameIndex;
    if (frameIndex < numFrames) {
        updateBitmap();
        return;
    }
    if (!model->looping) {
        finished = true;
        frameIndex = numFrames - 1;
        return;
    }
    frameIndex = 0;
    if (numFrames > 1) {
        updateBitmap();
    }
}

void BitmapAnimation::setFrame(int frame) {
    if (frame < 0 || frame >= numFrames) {
        frame = 0;
    }
    if (frame != frameIndex) {
        frameIndex = frame;
        updateBitmap();
    }
    timer = 0;
    finished = false;
}

void BitmapAnimation::reset() {
    timer = 0;
    frameIndex = 0;
    finished = false;
    updateBitmap();
}

void BitmapAnimation::draw(G& g, double x, double y, double angle, double alpha) {
    (void)alpha;
    if (Config::disposeImages && !model->checkImageReadable()) {
        return;
    }
    g.drawImage(bitmapData(), x, y, angle);
}

void BitmapAnimation::setFrameDurations(int time) {
    m_ownDurations.assign(durations->size(), time);
    durations = &m_ownDurations;
    individualDurations = true;
}

void BitmapAnimation::setFrameDuration(int frame, int time) {
    if (!individualDurations) {
        m_ownDurations = *durations;
        durations = &m_ownDurations;
        individualDurations = true;
    }
    if (frame >= 0 && frame < static_cast<int>(m_ownDurations.size())) {
        m_ownDurations[std::size_t(frame)] = time;
    }
}

std::shared_ptr<platform::display::BitmapData> BitmapAnimation::getCurrentImage() const {
    if (Config::disposeImages && !model->checkImageReadable()) {
        return models::actor::Animation::UNLOADED;
    }
    return bitmapData();
}

void BitmapAnimation::updateBitmap() {
    const std::size_t index = std::size_t(frameIndex);
    if (!filter) {
        // Straight from the model's list: a copy of the frame first would cost two more count changes, and
        // the frame already shown (a reset on frame 0) none.
        static const std::shared_ptr<platform::display::BitmapData> none;
        const std::shared_ptr<platform::display::BitmapData>& frame =
            index < model->frames.size() ? model->frames[index] : none;
        if (bitmapData() != frame) {
            setBitmapData(frame);
        }
    } else {
        const std::shared_ptr<platform::display::BitmapData> source =
            index < model->frames.size() ? model->frames[index] : nullptr;
        roomForFrames(std::max(index + 1, std::size_t(numFrames)));
        if (!frames[index] && source) {
            // A matrix changed in place since it was set renders for this player alone.
            frames[index] = m_shared && rendersAsBefore(*filter)
                                ? m_shared->render(source, model->frames, *filter)
                                : applyFilters(nullptr, source, *filter);
        }
        setBitmapData(frames[index]);
    }
    setSmoothing(Config::antialias);
}

const std::optional<BitmapAnimation::Filters>& BitmapAnimation::set_filter(std::optional<Filters> value) {
    filter = std::move(value);
    forgetRendered();
    updateBitmap();
    return filter;
}

void BitmapAnimation::setFilters(const Filters* value) {
    if (!value) {
        // The shared frames stay with the player: set again, the same values show them without a render.
        if (filter) {
            giveBack(*filter, spareFilterLists());
            filter.reset();
        }
        giveBack(frames, spareFrameLists());
    } else {
        if (!filter) {
            filter.emplace();
            takeSpare(*filter, spareFilterLists(), value->size());
            if (filter->capacity() == 0) {
                ++madeFilterLists;
                filter->reserve(std::max(value->size(), FILTER_ROOM));
            }
        }
        *filter = *value;
    }
    // Frames rendered through filters of the same values are kept: a flash set and cleared again and again
    // renders each frame once.
    if (filter && !rendersAsBefore(*filter)) {
        forgetRendered();
        const bool matrices = std::all_of(filter->begin(), filter->end(), [](const auto& each) {
            return dynamic_cast<const platform::filters::ColorMatrixFilter*>(each.get()) != nullptr;
        });
        if (matrices) {
            m_shared = SharedFrames::of(*filter);
        }
    }
    updateBitmap();
}

void BitmapAnimation::forgetRendered() {
    frames.clear();
    roomForFrames(std::size_t(numFrames));
    m_shared = nullptr;
}

void BitmapAnimation::roomForFrames(std::size_t count) {
    auto& spare = spareFrameLists();
    if (frames.empty() && frames.capacity() < count && !spare.empty()) {
        // Too short for this animation: a roomier one given back serves, and this one waits for a shorter.
        Frames shorter = std::move(frames);
        frames = Frames();
        takeSpare(frames, spare, count);
        giveBack(shorter, spare);
    }
    if (frames.capacity() == 0 && spare.empty() && count > 0) {
        refillFrameLists(spare, count);
    }
    takeSpare(frames, spare, count);
    if (frames.size() < count) {
        frames.resize(count);
    }
}

bool BitmapAnimation::rendersAsBefore(const Filters& filters) const {
    if (!m_shared || filters.size() != m_shared->matrices.size()) {
        return false;
    }
    for (std::size_t i = 0; i < filters.size(); ++i) {
        const auto* matrix = dynamic_cast<const platform::filters::ColorMatrixFilter*>(filters[i].get());
        if (!matrix || matrix->values() != m_shared->matrices[i]) {
            return false;
        }
    }
    return true;
}

std::shared_ptr<platform::display::BitmapData>
BitmapAnimation::applyFilters(std::shared_ptr<platform::display::BitmapData> image,
                              std::shared_ptr<platform::display::BitmapData> source, const Filters& filters) {
    if (!image) {
        image = std::make_shared<platform::display::BitmapData>(source->width(), source->height());
    }
    const platform::geom::Rectangle whole = source->rect();
    for (const auto& each : filters) {
        image->applyFilter(source, whole, *utils::Utils::zero(), each);
        source = image;
    }
    return image;
}

void BitmapAnimation::framesUpdated() {
    m_shared = nullptr;
    centre();
    updateBitmap();
}

} // namespace com::vantrel::graphics
