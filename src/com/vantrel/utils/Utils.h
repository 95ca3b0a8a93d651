#pragma once

#include "com/vantrel/utils/detail/PointAccess.h"
#include "platform/display/Future.h"
#include "platform/geom/Point.h"
#include "runtime/Dynamic.h"
#include "runtime/Error.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace com::vantrel::models::actor {
class Collision;
}
namespace runtime {
class Bytes;
class ClassInfo;
} // namespace runtime

namespace platform::geom {
struct Matrix;
struct Rectangle;
} // namespace platform::geom

namespace platform::display {
class Bitmap;
class BitmapData;
class DisplayObject;
class DisplayObjectContainer;
class Sprite;
class Stage;
class Tilemap;
} // namespace platform::display

namespace platform::media {
class SoundTransform;
}

namespace platform::net {
class SharedObject;
}

namespace com::vantrel::utils {

// The engine's static helpers: lists, maps and the display tree; numbers, colours, distances and moves;
// the save store; embedded resources and files beside the executable; and a few shared scratch objects.
// Values are compared with the runtime's one value equality (Dynamic's ==: 1 equals 1.0 and true, texts
// by their characters, objects by identity).
class Utils {
public:
    using Point = platform::geom::Point;
    using Rectangle = platform::geom::Rectangle;

    // --- Constants ---
    // Degrees per radian and radians per degree, as the engine has them (not exactly 180/pi and pi/180).
    static constexpr double DEG = 57.29577951308402;
    static constexpr double RAD = 0.01745329251994278;
    static constexpr int INTEGER_MAX = 100000000;
    static constexpr double NUMBER_MAX_VALUE = 1.79769313486231e+308;
    static constexpr int blackColor = static_cast<int>(0xff000000u);

    // --- Lists (any vector whose elements compare with ==) ---
    // The first equal element from index 0 up; -1 when there is none.
    template <class T, class V>
    static int indexOf(const std::vector<T>& list, const V& value);
    // Searches from the last element down; false for a missing list.
    template <class T, class V>
    static bool contains(const std::vector<T>* list, const V& value);
    template <class T, class V>
    static bool contains(const std::vector<T>& list, const V& value) {
        return contains(&list, value);
    }
    // A value holding an array; false for null or any other kind.
    static bool contains(const runtime::Dynamic& list, const runtime::Dynamic& value);
    // Removes every equal element; the others keep their order.
    template <class T, class V>
    static void removeValueFromArray(std::vector<T>& list, const V& value);
    template <class T>
    static void clear(std::vector<T>& list) {
        list.clear();
    }
    // The element after (before) the current one. With wrap-around an empty list throws the text error
    // "Mod by 0 Error."; without it an empty list gives T{} (null). An absent current value counts as
    // index -1.
    template <class T, class V>
    static T next(const V& current, const std::vector<T>& list, bool wrapAround = true);
    template <class T, class V>
    static T prev(const V& current, const std::vector<T>& list, bool wrapAround = true);
    // b when the current value equals a, otherwise a.
    template <class T>
    static T swap(const T& current, const T& a, const T& b) {
        return current == a ? b : a;
    }
    // True exactly for the text "true".
    static bool toBoolean(std::string_view text) { return text == "true"; }
    static bool toBoolean(const char* text) { return text && std::string_view(text) == "true"; }
    static bool toBoolean(const runtime::Dynamic& text);

    // --- Maps ---
    static bool mapContainsValue(const runtime::Map& map, const runtime::Dynamic& value);
    static int mapCount(const runtime::Map& map);
    // The keys (as texts) when kind is exactly "keys", otherwise the values; in the map's order.
    static std::shared_ptr<runtime::Array> mapToList(const runtime::Map& map, std::string_view kind);
    // A new map with the same keys and the same (shared, not copied) values.
    static std::shared_ptr<runtime::Map> copyMap(const runtime::Map& map);
    // A deep copy: arrays and maps all the way down, cycles reproduced; objects keep their identity.
    static runtime::Dynamic clone(const runtime::Dynamic& value);

    // --- Display tree ---
    using ChildCallback = std::function<void(const std::shared_ptr<platform::display::DisplayObject>& child)>;
    // Every descendant, depth first, children in index order, each container after its own children.
    static void applyToAllChildren(platform::display::DisplayObjectContainer& container,
                                   const ChildCallback& callback);
    // Empties the container and every container and tile map below it.
    static void removeAllChildren(platform::display::DisplayObjectContainer& container);
    static void removeAllTiles(platform::display::Tilemap& tiles);
    // Turns mouse handling off in every container of the tree that has children.
    static void demouse(platform::display::DisplayObjectContainer& container);
    // The negated top-left corner of the object's own rectangle.
    static Point getAnchorPoint(const platform::display::DisplayObject& object);

    // --- Numbers ---
    // -1, 1, or 0 (also for NaN and -0).
    static int sign(double x);
    static double approach(double value, double target, double amount);
    static double lerp(double a, double b, double t = 1) { return (b - a) * t + a; }
    // Limits the value to the interval between the bounds, in whichever order they come.
    static double clamp(double value, double bound1, double bound2);
    static double scale(double value, double min, double max, double min2, double max2);
    static double scaleClamp(double value, double min, double max, double min2, double max2);
    // from to to inclusive in steps of skip + 1, up or down. A negative skip throws a text error.
    static std::vector<int> frames(int from, int to, int skip = 0);

    // --- Colours (0xAARRGGBB bit patterns) ---
    static int getColorRGB(int red = 0, int green = 0, int blue = 0) {
        return (red << 16) | (green << 8) | blue;
    }
    static int getRed(int color) { return (color >> 16) & 0xFF; }
    static int getGreen(int color) { return (color >> 8) & 0xFF; }
    static int getBlue(int color) { return color & 0xFF; }
    static int convertColor(int color);
    // Without t: the to colour.
    static int colorLerp(int fromColor, int toColor) {
        (void)fromColor;
        return toColor;
    }
    static int colorLerp(int fromColor, int toColor, double t);

    // --- Distances ---
    // Degrees, 0 to 360.
    static double angle(double x1, double y1, double x2, double y2);
    static double distance(double x1, double y1, double x2 = 0, double y2 = 0);
    static double distanceSquared(double x1, double y1, double x2 = 0, double y2 = 0);
    // Rectangles that only touch do not overlap.
    static double distanceRects(double x1, double y1, double w1, double h1, double x2, double y2, double w2,
                                double h2);
    // A point on the edge is inside.
    static double distanceRectPoint(double px, double py, double rx, double ry, double rw, double rh);

    // --- Moves of point-like objects (fields x, y; accessors x()/setX(); or a Dynamic map or object) ---
    // Moves at most speed towards (x, y); overwrites the scratch point.
    template <class P>
    static void stepTowards(P& object, double x, double y, double speed = 1);
    // Keeps the object within distance of the anchor; overwrites the scratch point.
    template <class P, class A>
    static void anchorTo(P& object, const A& anchor, double distance = 0);
    // Places the object at distance from (x, y) in the direction angle (degrees).
    template <class P>
    static void angleXY(P& object, double angle, double distance = 1, double x = 0, double y = 0);
    // Turns the object about the centre; relative adds its present direction to the angle (degrees).
    template <class P, class C>
    static void rotateAround(P& object, const C& center, double angle = 0, bool relative = true);
    // Limits the position to the rectangle shrunk by the padding.
    template <class P>
    static void clampInRect(P& object, double x, double y, double width, double height, double padding = 0);

    // --- Save store ---
    using FlushCallback = std::function<void(bool success)>;
    // Stores a deep copy in the named field; nothing is written until the object is flushed.
    static void saveToSharedObject(platform::net::SharedObject& sharedObject, std::string_view name,
                                   const runtime::Dynamic& value);
    // A deep copy of the named field (null when absent).
    static runtime::Dynamic loadFromSharedObject(platform::net::SharedObject& sharedObject,
                                                 std::string_view name);
    // Writes to disk and reports once: true when written; false, with a trace, when the flush throws; false
    // when the store could not write (pending), so a caller waiting for the answer never waits for ever.
    static void flushSharedObject(platform::net::SharedObject& sharedObject, const FlushCallback& callback);
    // Puts every entry (the values themselves) into the named shared object's fields and flushes it.
    static void saveMap(const runtime::Map& map, const std::string& name, const FlushCallback& callback);
    // Puts every stored field of the named shared object into the map, then reports true.
    static void loadMap(runtime::Map& map, const std::string& name, const FlushCallback& callback);
    static void convertLegacySharedObject(const std::string& name, const runtime::Dynamic& second) {
        (void)name;
        (void)second;
    }

    // --- Embedded resources and files ---
    // "/", "." and "-" become "_".
    static std::string getFlatName(std::string_view path);
    // The embedded resource under the path's flat name, as UTF-8 text; none when there is no such resource.
    static std::optional<std::string> getConfigText(std::string_view path);
    // A fresh copy of that resource's bytes; null when there is none.
    static std::shared_ptr<runtime::Bytes> getConfigBytes(std::string_view path);
    // That resource decoded as an image and shown in a new bitmap; the future holds null when there is no
    // such resource or it does not decode.
    static platform::display::Future<std::shared_ptr<platform::display::Bitmap>>
    getConfigBitmap(std::string_view path);
    // The class registered as "__ASSET__" + the flat name; null when none is (always, in this build).
    static const runtime::ClassInfo* getAssetClass(std::string_view path);
    // The file's bytes; an empty buffer when it is missing or unreadable. A file too large to be read
    // whole is refused with the text error naming it and its size (runtime::Bytes::maxFileBytes).
    static std::shared_ptr<runtime::Bytes> loadBytes(const std::string& path);
    // The file as UTF-8 text; empty when it is missing or unreadable; refused as loadBytes refuses.
    static std::string loadText(const std::string& path);
    // The decoded image file; null when it is missing or does not decode.
    static std::shared_ptr<platform::display::BitmapData> loadBitmapData(const std::string& path);
    // Writes the whole bitmap as a PNG file; throws std::runtime_error when the file cannot be written.
    static void saveImage(const platform::display::BitmapData& bitmap, const std::string& path);

    // --- Shared state (reset by resetStatics; holders of an earlier object keep it) ---
    // Scratch points and rectangle that several users take as temporaries.
    static const std::shared_ptr<Point>& point();
    static const std::shared_ptr<Point>& point2();
    static const std::shared_ptr<Rectangle>& rect();
    // The fixed origin (0, 0); nobody may change it.
    static const std::shared_ptr<Point>& zero();
    static const std::shared_ptr<platform::geom::Matrix>& matrix();
    static const std::shared_ptr<platform::display::Sprite>& sprite();
    static const std::shared_ptr<Point>& camera();
    // A blank collision event; nothing in the engine uses it.
    static const std::shared_ptr<models::actor::Collision>& collision();
    static void setCamera(double x = 0, double y = 0);
    static void resetCamera() { setCamera(0, 0); }

    // Sound level, 0 or more, mirrored into the sound transform.
    static double volume();
    static double setVolume(double level);
    // Pan, -1 to 1, mirrored into the sound transform.
    static double pan();
    static double setPan(double pan);
    static const std::shared_ptr<platform::media::SoundTransform>& soundTransform();
    // Sets the time base of timeFlag, in seconds.
    static double setTime(double seconds);
    // Seconds since the previous timeFlag call or time-base change.
    static double timeFlag();

    // Plain values kept for the helper interface; nothing in the engine reads them.
    static int& width();
    static int& height();
    static double& elapsed();
    static double& rate();
    static std::shared_ptr<Rectangle>& bounds();
    static std::shared_ptr<platform::display::Stage>& stage();
    static const std::shared_ptr<runtime::Map>& bitmap();

    // Gives every shared value a fresh start value (new objects where it holds objects).
    static void resetStatics();

private:
    // The object behind point(), for the move templates.
    static Point& scratchPoint();
    // The object behind collision(); empty until collision() makes it.
    static std::shared_ptr<models::actor::Collision>& collisionSlot();
};

// --- Template definitions ---

template <class T, class V>
int Utils::indexOf(const std::vector<T>& list, const V& value) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == value) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

template <class T, class V>
bool Utils::contains(const std::vector<T>* list, const V& value) {
    if (!list) {
        return false;
    }
    for (std::size_t i = list->size(); i-- > 0;) {
        if ((*list)[i] == value) {
            return true;
        }
    }
    return false;
}

template <class T, class V>
void Utils::removeValueFromArray(std::vector<T>& list, const V& value) {
    for (std::size_t i = list.size(); i-- > 0;) {
        if (list[i] == value) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

template <class T, class V>
T Utils::next(const V& current, const std::vector<T>& list, bool wrapAround) {
    const int n = static_cast<int>(list.size());
    const int i = indexOf(list, current);
    if (wrapAround) {
        if (n == 0) {
            throw runtime::TextError("Mod by 0 Error.");
        }
        return list[static_cast<std::size_t>((i + 1) % n)];
    }
    if (n == 0) {
        return T{};
    }
    return list[static_cast<std::size_t>(std::min(i + 1, n - 1))];
}

template <class T, class V>
T Utils::prev(const V& current, const std::vector<T>& list, bool wrapAround) {
    const int n = static_cast<int>(list.size());
    const int i = indexOf(list, current);
    if (wrapAround) {
        if (n == 0) {
            throw runtime::TextError("Mod by 0 Error.");
        }
        // (i - 1 + n) is -1 only for an absent value in a list of one, whose remainder counts as 0.
        return list[static_cast<std::size_t>(std::max((i - 1 + n) % n, 0))];
    }
    if (n == 0) {
        return T{};
    }
    return list[static_cast<std::size_t>(std::max(i - 1, 0))];
}

template <class P>
void Utils::stepTowards(P& object, double x, double y, double speed) {
    Point& p = scratchPoint();
    p.x = x - detail::getX(object);
    p.y = y - detail::getY(object);
    if (speed >= p.length()) {
        detail::setX(object, x);
        detail::setY(object, y);
        return;
    }
    p.normalize(speed);
    detail::setX(object, detail::getX(object) + p.x);
    detail::setY(object, detail::getY(object) + p.y);
}

template <class P, class A>
void Utils::anchorTo(P& object, const A& anchor, double distance) {
    Point& p = scratchPoint();
    p.x = detail::getX(object) - detail::getX(anchor);
    p.y = detail::getY(object) - detail::getY(anchor);
    if (p.length() > distance) {
        p.normalize(distance);
    }
    detail::setX(object, detail::getX(anchor) + p.x);
    detail::setY(object, detail::getY(anchor) + p.y);
}

template <class P>
void Utils::angleXY(P& object, double angle, double distance, double x, double y) {
    detail::setX(object, std::cos(angle * RAD) * distance + x);
    detail::setY(object, std::sin(angle * RAD) * distance + y);
}

template <class P, class C>
void Utils::rotateAround(P& object, const C& center, double angle, bool relative) {
    const double dx = detail::getX(object) - detail::getX(center);
    const double dy = detail::getY(object) - detail::getY(center);
    if (relative) {
        double direction = std::atan2(dy, dx) * DEG;
        if (direction < 0) {
            direction += 360;
        }
        angle += direction;
    }
    const double radius = std::sqrt(dy * dy + dx * dx);
    detail::setX(object, std::cos(angle * RAD) * radius + detail::getX(center));
    detail::setY(object, std::sin(angle * RAD) * radius + detail::getY(center));
}

template <class P>
void Utils::clampInRect(P& object, double x, double y, double width, double height, double padding) {
    detail::setX(object, clamp(detail::getX(object), padding + x, (width + x) - padding));
    detail::setY(object, clamp(detail::getY(object), padding + y, (height + y) - padding));
}

} // namespace com::vantrel::utils
