/*
 * Holds the out-of-line bodies of the Utils helpers and the one block of mutable state that some
 * of them share. The list, number, colour and distance functions work from their arguments alone
 * and build on one another: scaleClamp on scale and clamp, the rectangle distances on distance.
 * Resource lookups turn a path into a flat name first, then fetch bytes, then decode them to text
 * or a bitmap. Saving fills a shared object's fields before flushing it and reports through a
 * callback. Scratch objects, camera, sound levels and the time base live in State, reached through
 * state(); resetStatics puts new objects in place of the old ones.
 */
#include "com/vantrel/utils/Utils.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Tilemap.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "platform/media/SoundTransform.h"
#include "platform/net/SharedObject.h"
#include "platform/system/System.h"
#include "platform/utils/ByteArray.h"
#include "platform/utils/EmbeddedResources.h"
#include "runtime/Bytes.h"
#include "runtime/DeepCopy.h"
#include "runtime/Registry.h"
#include "runtime/Trace.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace com::vantrel::utils {

using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;
using runtime::Dynamic;

namespace {

// The helper class's static values, made on first use so that no other class's static initialisation
// can see them unmade.
struct State {
    std::shared_ptr<platform::geom::Point> point;
    std::shared_ptr<platform::geom::Point> point2;
    std::shared_ptr<platform::geom::Point> zero;
    std::shared_ptr<platform::geom::Rectangle> rect;
    std::shared_ptr<platform::geom::Matrix> matrix;
    std::shared_ptr<platform::display::Sprite> sprite;
    std::shared_ptr<platform::geom::Point> camera;
    std::shared_ptr<models::actor::Collision> collision;
    double volume = 1;
    double pan = 0;
    std::shared_ptr<platform::media::SoundTransform> soundTransform;
    double time = 0;
    int width = 0;
    int height = 0;
    double elapsed = 0;
    double rate = 1;
    std::shared_ptr<platform::geom::Rectangle> bounds;
    std::shared_ptr<platform::display::Stage> stage;
    double updateTime = 0;
    double renderTime = 0;
    double gameTime = 0;
    double flashTime = 0;
    int seed = 0;
    int getSeed = 0;
    std::shared_ptr<runtime::Map> bitmap;

    // The constructor runs reset, so first use and resetStatics give the same start values. A new
    // field needs its start value in reset as well, or it would survive a reset.
    State() { reset(); }

    void reset() {
        point = std::make_shared<platform::geom::Point>();
        point2 = std::make_shared<platform::geom::Point>();
        zero = std::make_shared<platform::geom::Point>();
        rect = std::make_shared<platform::geom::Rectangle>();
        matrix = std::make_shared<platform::geom::Matrix>();
        sprite = std::make_shared<platform::display::Sprite>();
        camera = std::make_shared<platform::geom::Point>();
        // Made anew on the next call (models/actor/Collision.cpp): the utilities sit below the models.
        collision = nullptr;
        // Volume and pan must agree with the transform built below from (1, 0). setVolume and
        // setPan write to the transform only when the stored number changes, so a mismatch here
        // would stay until a different level is set.
        volume = 1;
        pan = 0;
        soundTransform = std::make_shared<platform::media::SoundTransform>(1, 0);
        // The four channel-mix values start at 0 in this transform.
        soundTransform->leftToLeft = 0;
        soundTransform->leftToRight = 0;
        soundTransform->rightToLeft = 0;
        soundTransform->rightToRight = 0;
        time = 0;
        width = 0;
        height = 0;
        elapsed = 0;
        rate = 1;
        bounds = nullptr;
        stage = nullptr;
        updateTime = 0;
        renderTime = 0;
        gameTime = 0;
        flashTime = 0;
        seed = 0;
        getSeed = 0;
        bitmap = std::make_shared<runtime::Map>();
    }
};

State& state() {
    static State s;
    return s;
}

double hypotenuse(double dx, double dy) {
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

// --- Lists and maps ---

bool Utils::contains(const Dynamic& list, const Dynamic& value) {
    // ifArray gives a pointer, so this picks the pointer overload of the template, whose null test
    // turns a value that is not an array into false.
    return contains(list.ifArray(), value);
}

bool Utils::toBoolean(const Dynamic& text) {
    // Only a text can match: a Dynamic that holds the boolean true gives false, and so does
    // "True".
    const std::string* s = text.ifString();
    return s && *s == "true";
}

bool Utils::mapContainsValue(const runtime::Map& map, const Dynamic& value) {
    for (const runtime::Map::Entry& entry : map) {
        if (entry.value == value) {
            return true;
        }
    }
    return false;
}

int Utils::mapCount(const runtime::Map& map) {
    return map.size();
}

std::shared_ptr<runtime::Array> Utils::mapToList(const runtime::Map& map, std::string_view kind) {
    auto list = std::make_shared<runtime::Array>();
    const bool keys = kind == "keys";
    for (const runtime::Map::Entry& entry : map) {
        list->push_back(keys ? Dynamic(entry.key) : entry.value);
    }
    return list;
}

std::shared_ptr<runtime::Map> Utils::copyMap(const runtime::Map& map) {
    return std::make_shared<runtime::Map>(map);
}

Dynamic Utils::clone(const Dynamic& value) {
    return runtime::deepCopy(value);
}

// --- Display tree ---

void Utils::applyToAllChildren(DisplayObjectContainer& container, const ChildCallback& callback) {
    // The count is taken once, so children that the callback appends to this container are not
    // visited. The local shared pointer keeps the current child alive even if the callback removes
    // it.
    const int n = container.numChildren();
    for (int i = 0; i < n; ++i) {
        // Null when the callback has taken children away.
        const std::shared_ptr<DisplayObject> child = container.getChildAt(i);
        if (!child) {
            continue;
        }
        if (auto* inner = dynamic_cast<DisplayObjectContainer*>(child.get())) {
            applyToAllChildren(*inner, callback);
        }
        callback(child);
    }
}

void Utils::removeAllChildren(DisplayObjectContainer& container) {
    // The loop takes index 0 each time and ends because removeChild lowers the count. A child is
    // emptied before it is detached, so a subtree that someone else still holds is left without
    // children too.
    while (container.numChildren() > 0) {
        const std::shared_ptr<DisplayObject> child = container.getChildAt(0);
        if (auto* inner = dynamic_cast<DisplayObjectContainer*>(child.get())) {
            removeAllChildren(*inner);
        } else if (auto* tiles = dynamic_cast<platform::display::Tilemap*>(child.get())) {
            removeAllTiles(*tiles);
        }
        container.removeChild(child);
    }
}

void Utils::removeAllTiles(platform::display::Tilemap& tiles) {
    // Tiles hold no tiles of their own here.
    while (tiles.numTiles() > 0) {
        tiles.removeTileAt(0);
    }
}

void Utils::demouse(DisplayObjectContainer& container) {
    const int n = container.numChildren();
    for (int i = 0; i < n; ++i) {
        const std::shared_ptr<DisplayObject> child = container.getChildAt(i);
        if (auto* inner = dynamic_cast<DisplayObjectContainer*>(child.get())) {
            demouse(*inner);
        }
        // Inside the loop, so a container without children keeps its flags. Setting them again for
        // each further child changes nothing.
        container.setMouseEnabled(false);
        container.setMouseChildren(false);
    }
}

Utils::Point Utils::getAnchorPoint(const DisplayObject& object) {
    // Measured in the object's own coordinate space, so its position in the parent plays no part.
    // A rectangle starting at (-10, -20) gives the anchor (10, 20).
    const platform::geom::Rectangle r = object.getRect(&object);
    return Point{-r.x, -r.y};
}

// --- Numbers ---

int Utils::sign(double x) {
    if (x < 0) {
        return -1;
    }
    if (x > 0) {
        return 1;
    }
    return 0;
}

// Never passes the target when amount is 0 or more: from 8 towards 10 by 5, min(13, 10) gives 10;
// from 12 towards 10 by 5, max(7, 10) gives 10. A negative amount moves the value away from the
// target.
double Utils::approach(double value, double target, double amount) {
    if (value < target) {
        return std::min(value + amount, target);
    }
    return std::max(value - amount, target);
}

// Accepting bounds in either order matters to callers: scaleClamp may have a falling target range,
// and clampInRect passes reversed bounds when the padding exceeds half the size. A NaN value fails
// the first comparison and comes out as the larger bound.
double Utils::clamp(double value, double bound1, double bound2) {
    if (bound2 > bound1) {
        const double v = value < bound2 ? value : bound2;
        return v > bound1 ? v : bound1;
    }
    const double v = value < bound1 ? value : bound1;
    return v > bound2 ? v : bound2;
}

double Utils::scale(double value, double min, double max, double min2, double max2) {
    return ((value - min) / (max - min)) * (max2 - min2) + min2;
}

double Utils::scaleClamp(double value, double min, double max, double min2, double max2) {
    // With a falling target range, 15 from 0..10 to 200..100 scales to 50, and the clamp brings it
    // to 100.
    return clamp(scale(value, min, max, min2, max2), min2, max2);
}

std::vector<int> Utils::frames(int from, int to, int skip) {
    // A skip of -1 would make the step 0 and the loops below endless, so negative values are
    // refused before anything is built.
    if (skip < 0) {
        throw runtime::TextError("Utils.frames: skip must be 0 or more, not " + std::to_string(skip));
    }
    // 64-bit, so a range that ends near the integer limits still ends.
    const std::int64_t step = static_cast<std::int64_t>(skip) + 1;
    std::vector<int> list;
    // frames(0, 6, 2) steps by 3 and gives 0, 3, 6, while frames(0, 5, 2) gives 0, 3 because the
    // end appears only when a step lands on it. Equal ends take the downward branch and give one
    // element.
    if (from < to) {
        for (std::int64_t n = from; n <= to; n += step) {
            list.push_back(static_cast<int>(n));
        }
    } else {
        for (std::int64_t n = from; n >= to; n -= step) {
            list.push_back(static_cast<int>(n));
        }
    }
    return list;
}

// --- Colours ---

int Utils::convertColor(int color) {
    // Strips the alpha byte of an opaque colour held as a negative int: -1 (0xFFFFFFFF) becomes
    // 0xFFFFFF, and blackColor becomes 0. This holds only for a top byte of 0xFF; a lower alpha
    // with its high bit set stays negative.
    return color < 0 ? color + 0x1000000 : color;
}

int Utils::colorLerp(int fromColor, int toColor, double t) {
    // The ends return the given colours unchanged, which also keeps t strictly between 0 and 1 for
    // the channel mix.
    if (t <= 0) {
        return fromColor;
    }
    if (t >= 1) {
        return toColor;
    }
    const auto from = static_cast<std::uint32_t>(fromColor);
    const auto to = static_cast<std::uint32_t>(toColor);
    const auto channel = [&](int shift) {
        const int a = static_cast<int>((from >> shift) & 0xFF);
        const int b = static_cast<int>((to >> shift) & 0xFF);
        // The step is truncated toward zero, so it stays within the two channel values.
        return a + static_cast<int>((b - a) * t);
    };
    // Alpha is mixed like the colour channels. Each result lies within 0 to 255, so the four bytes
    // cannot spill into one another. A channel going from 200 to 101 at t = 0.5 gives 200 + (-49)
    // = 151.
    return (channel(24) << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

// --- Distances ---

double Utils::angle(double x1, double y1, double x2, double y2) {
    // atan2 yields -180 to 180 degrees, and the negative half is moved up by a full turn: from (0,
    // 0) to (0, -1) is -90, returned as 270. Coinciding points give 0.
    const double a = std::atan2(y2 - y1, x2 - x1) * DEG;
    return a < 0 ? a + 360 : a;
}

double Utils::distance(double x1, double y1, double x2, double y2) {
    return hypotenuse(x2 - x1, y2 - y1);
}

// Saves the square root when distances are only compared; the limit must then be squared too, so
// offsets of 3 and 4 give 25, to be held against 5 * 5.
double Utils::distanceSquared(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return dx * dx + dy * dy;
}

double Utils::distanceRects(double x1, double y1, double w1, double h1, double x2, double y2, double w2,
                            double h2) {
    // The two flags tell whether the extents overlap on each axis. The comparisons are strict, yet
    // touching sides still give 0, because the gap computed further down is then 0.
    const bool horizontal = x1 + w1 > x2 && x2 + w2 > x1;
    const bool vertical = y1 + h1 > y2 && y2 + h2 > y1;
    if (horizontal && vertical) {
        return 0;
    }
    if (horizontal) {
        return y1 > y2 ? y1 - (y2 + h2) : y2 - (y1 + h1);
    }
    if (vertical) {
        return x1 > x2 ? x1 - (x2 + w2) : x2 - (x1 + w1);
    }
    // No overlap on either axis leaves the nearest pair of corners. For (0, 0, 10, 10) and (13,
    // 14, 5, 5) that is (10, 10) to (13, 14), a distance of 5.
    if (x1 > x2) {
        return y1 > y2 ? distance(x1, y1, x2 + w2, y2 + h2) : distance(x1, y1 + h1, x2 + w2, y2);
    }
    return y1 > y2 ? distance(x1 + w1, y1, x2, y2 + h2) : distance(x1 + w1, y1 + h1, x2, y2);
}

double Utils::distanceRectPoint(double px, double py, double rx, double ry, double rw, double rh) {
    const bool columns = px >= rx && px <= rx + rw;
    const bool rows = py >= ry && py <= ry + rh;
    if (columns && rows) {
        return 0;
    }
    // The point is within the rectangle's columns but outside its rows, so py > ry can only mean
    // past the far edge. This relies on sizes that are not negative.
    if (columns) {
        return py > ry ? py - (ry + rh) : ry - py;
    }
    if (rows) {
        return px > rx ? px - (rx + rw) : rx - px;
    }
    if (px > rx) {
        return py > ry ? distance(px, py, rx + rw, ry + rh) : distance(px, py, rx + rw, ry);
    }
    return py > ry ? distance(px, py, rx, ry + rh) : distance(px, py, rx, ry);
}

// --- Save store ---

void Utils::saveToSharedObject(platform::net::SharedObject& sharedObject, std::string_view name,
                               const Dynamic& value) {
    // Copying on the way in, and again in loadFromSharedObject, keeps the caller's arrays and maps
    // apart from the stored ones: a later change on one side does not show on the other.
    sharedObject.data().set(name, runtime::deepCopy(value));
}

Dynamic Utils::loadFromSharedObject(platform::net::SharedObject& sharedObject, std::string_view name) {
    return runtime::deepCopy(sharedObject.data().get(name));
}

void Utils::flushSharedObject(platform::net::SharedObject& sharedObject, const FlushCallback& callback) {
    bool written = false;
    try {
        // Any status other than FLUSHED leaves written false, as does a throw, so the callback
        // runs once on each of these paths.
        written = sharedObject.flush() == platform::net::SharedObjectFlushStatus::FLUSHED;
    } catch (const std::exception& e) {
        runtime::trace(std::string("Error: Failed to flush save file: ") + e.what());
    } catch (...) {
        runtime::trace("Error: Failed to flush save file: unknown error");
    }
    // Outside the try: an error of the callback itself is the caller's.
    if (callback) {
        callback(written);
    }
}

void Utils::saveMap(const runtime::Map& map, const std::string& name, const FlushCallback& callback) {
    // The application sets no "localSavePath", so the store's default place is used.
    const std::shared_ptr<platform::net::SharedObject> so = platform::net::SharedObject::getLocal(name);
    // Merges into what the store already holds: equal keys are overwritten, but a field whose key
    // is missing from the map stays. Unlike saveToSharedObject, nested arrays and maps are shared
    // with the store here.
    for (const runtime::Map::Entry& entry : map) {
        so->data().set(entry.key, entry.value);
    }
    flushSharedObject(*so, callback);
}

void Utils::loadMap(runtime::Map& map, const std::string& name, const FlushCallback& callback) {
    const std::shared_ptr<platform::net::SharedObject> so = platform::net::SharedObject::getLocal(name);
    // When the data is not a map, the caller's map is left as it is and the callback still gets
    // true, so that answer does not tell whether anything was loaded. Keys that only the caller's
    // map has are kept.
    if (const runtime::Map* data = so->data().ifMap()) {
        for (const runtime::Map::Entry& entry : *data) {
            map.set(entry.key, entry.value);
        }
    }
    if (callback) {
        callback(true);
    }
}

// --- Embedded resources and files ---

std::string Utils::getFlatName(std::string_view path) {
    // The mapping is not reversible: "a-b" and "a.b" both become "a_b", so two resource paths must
    // differ in more than these separators.
    return platform::utils::EmbeddedResources::flatName(path);
}

std::optional<std::string> Utils::getConfigText(std::string_view path) {
    const std::shared_ptr<runtime::Bytes> bytes = getConfigBytes(path);
    // Absence is reported apart from emptiness: a missing resource gives no value, an empty one an
    // empty text.
    if (!bytes) {
        return std::nullopt;
    }
    return bytes->getString(0, bytes->length());
}

std::shared_ptr<runtime::Bytes> Utils::getConfigBytes(std::string_view path) {
    return platform::utils::EmbeddedResources::find(getFlatName(path));
}

platform::display::Future<std::shared_ptr<platform::display::Bitmap>>
Utils::getConfigBitmap(std::string_view path) {
    using BitmapFuture = platform::display::Future<std::shared_ptr<platform::display::Bitmap>>;
    const std::shared_ptr<runtime::Bytes> bytes = getConfigBytes(path);
    if (!bytes) {
        // An already completed future, so callers handle a missing resource the same way as data
        // that fails to decode: by a null bitmap.
        return BitmapFuture::withValue(nullptr);
    }
    const platform::utils::ByteArray array(bytes->vector());
    return platform::display::BitmapData::loadFromBytes(array).then(
        [](const std::shared_ptr<platform::display::BitmapData>& data) {
            return BitmapFuture::withValue(data ? std::make_shared<platform::display::Bitmap>(data)
                                                : nullptr);
        });
}

const runtime::ClassInfo* Utils::getAssetClass(std::string_view path) {
    return runtime::Registry::global().find("__ASSET__" + getFlatName(path));
}

std::shared_ptr<runtime::Bytes> Utils::loadBytes(const std::string& path) {
    std::shared_ptr<runtime::Bytes> bytes = runtime::Bytes::fromFile(path);
    // The result is never null, which is why loadText can use it without a test.
    return bytes ? bytes : runtime::Bytes::alloc(0);
}

std::string Utils::loadText(const std::string& path) {
    const std::shared_ptr<runtime::Bytes> bytes = loadBytes(path);
    return bytes->getString(0, bytes->length());
}

std::shared_ptr<platform::display::BitmapData> Utils::loadBitmapData(const std::string& path) {
    return platform::display::BitmapData::fromFile(path);
}

void Utils::saveImage(const platform::display::BitmapData& bitmap, const std::string& path) {
    // Encoded before the file is opened, because opening truncates it: an exception from the
    // encoder leaves an existing image untouched.
    const std::vector<std::uint8_t> png = bitmap.encodePNG(bitmap.rect());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        throw std::runtime_error("Utils.saveImage: cannot open '" + path + "' for writing");
    }
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing writes out whatever is still buffered, so a full disk may show only here. The
    // stream's destructor would hide that failure, hence the explicit close before the second
    // test.
    file.close();
    if (!file) {
        throw std::runtime_error("Utils.saveImage: writing '" + path + "' failed");
    }
}

// --- Shared state ---

const std::shared_ptr<Utils::Point>& Utils::point() {
    return state().point;
}
const std::shared_ptr<Utils::Point>& Utils::point2() {
    return state().point2;
}
const std::shared_ptr<Utils::Rectangle>& Utils::rect() {
    return state().rect;
}
const std::shared_ptr<Utils::Point>& Utils::zero() {
    return state().zero;
}
const std::shared_ptr<platform::geom::Matrix>& Utils::matrix() {
    return state().matrix;
}
const std::shared_ptr<platform::display::Sprite>& Utils::sprite() {
    return state().sprite;
}
std::shared_ptr<models::actor::Collision>& Utils::collisionSlot() {
    return state().collision;
}

const std::shared_ptr<Utils::Point>& Utils::camera() {
    return state().camera;
}
// The same object that point() hands out, so a value left there is lost at the next stepTowards or
// anchorTo. Do not keep this plain reference across resetStatics, which may destroy the point.
Utils::Point& Utils::scratchPoint() {
    return *state().point;
}

void Utils::setCamera(double x, double y) {
    // Changes the existing point in place, so holders of camera() see the move.
    state().camera->x = x;
    state().camera->y = y;
}

double Utils::volume() {
    return state().volume;
}

// Returns the level actually stored: -0.5 gives 0. There is no upper limit. A volume written
// straight into the transform goes unnoticed here, and setting the level already stored will not
// overwrite it.
double Utils::setVolume(double level) {
    State& s = state();
    if (level < 0) {
        level = 0;
    }
    if (level != s.volume) {
        s.volume = level;
        s.soundTransform->volume = level;
    }
    return s.volume;
}

double Utils::pan() {
    return state().pan;
}

double Utils::setPan(double pan) {
    State& s = state();
    // Values outside the range are pulled to the nearer end before the comparison, so 1.5 is
    // stored, mirrored and returned as 1.
    if (pan < -1) {
        pan = -1;
    }
    if (pan > 1) {
        pan = 1;
    }
    if (pan != s.pan) {
        s.pan = pan;
        s.soundTransform->pan = pan;
    }
    return s.pan;
}

const std::shared_ptr<platform::media::SoundTransform>& Utils::soundTransform() {
    return state().soundTransform;
}

double Utils::setTime(double seconds) {
    state().time = seconds;
    return seconds;
}

// Each call moves the base to now. With the timer at 2500 ms and a base of 2.0, it returns 0.5 and
// stores 2.5. A base given to setTime must therefore be in seconds of this same timer; one later
// than now makes the next result negative.
double Utils::timeFlag() {
    const int timer = platform::system::System::getTimer();
    const double now = timer > 0 ? timer / 1000.0 : 0.0;
    State& s = state();
    const double passed = now - s.time;
    s.time = now;
    return passed;
}

// These accessors return the stored variable itself, so callers assign through them, as in width()
// = 640. The reference stays valid after resetStatics, which writes the start value into the same
// place.
int& Utils::width() {
    return state().width;
}
int& Utils::height() {
    return state().height;
}
double& Utils::elapsed() {
    return state().elapsed;
}
double& Utils::rate() {
    return state().rate;
}
std::shared_ptr<Utils::Rectangle>& Utils::bounds() {
    return state().bounds;
}
std::shared_ptr<platform::display::Stage>& Utils::stage() {
    return state().stage;
}
const std::shared_ptr<runtime::Map>& Utils::bitmap() {
    return state().bitmap;
}

void Utils::resetStatics() {
    // Also sets the time base to 0, so the next timeFlag returns the whole timer reading unless
    // setTime is called first. Code that kept a copy of soundTransform() or camera() no longer
    // follows later changes and must fetch it again.
    state().reset();
}

} // namespace com::vantrel::utils
