/*
 * Makes the transitions known to the runtime's registry, so scripts can build them by name, call
 * them and read or write their fields. Each kind gets a factory that turns loose arguments into
 * constructor arguments, with fallbacks for absent ones, and names Transition as its base. The
 * field helpers decide how a value crosses: platform objects in handles, geometry as maps of
 * numbers, plain numbers and strings directly. registerTransitionClasses is the entry point; the
 * helpers are local to this file.
 */
#include "com/vantrel/graphics/transitions/TransitionClasses.h"

#include "com/vantrel/graphics/Handle.h"
#include "com/vantrel/graphics/transitions/BlindsTransition.h"
#include "com/vantrel/graphics/transitions/BubblesTransition.h"
#include "com/vantrel/graphics/transitions/CircleTransition.h"
#include "com/vantrel/graphics/transitions/CrossfadeTransition.h"
#include "com/vantrel/graphics/transitions/FadeInTransition.h"
#include "com/vantrel/graphics/transitions/FadeOutTransition.h"
#include "com/vantrel/graphics/transitions/PixelizeTransition.h"
#include "com/vantrel/graphics/transitions/RectangleTransition.h"
#include "com/vantrel/graphics/transitions/SlideTransition.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "com/vantrel/utils/motion/TweenFloat2.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Registry.h"

namespace com::vantrel::graphics::transitions {

namespace {

// Argument i, or the default when it is missing or null.
double number(runtime::Args args, std::size_t i, double fallback) {
    // The index is tested before args[i] is touched. Only a missing or null argument falls back:
    // an explicit 0 stays 0.
    return i < args.size() && !args[i].isNull() ? args[i].asFloat() : fallback;
}

int integer(runtime::Args args, std::size_t i, int fallback) {
    return i < args.size() && !args[i].isNull() ? args[i].asInt() : fallback;
}

std::string text(runtime::Args args, std::size_t i) {
    return i < args.size() && !args[i].isNull() ? args[i].toString() : std::string();
}

// A display object handed over in a handle; none for anything else.
std::shared_ptr<platform::display::DisplayObject> displayObject(runtime::Args args, std::size_t i) {
    if (i >= args.size()) {
        return nullptr;
    }
    const auto handle = args[i].objectAs<Handle<platform::display::DisplayObject>>();
    return handle ? handle->object : nullptr;
}

using DisplayHandle = Handle<platform::display::DisplayObject>;

// A display object field (a shape, a bitmap, a sprite): it crosses in a display handle, and a handle of
// another kind of display object clears it.
template <class T, class C, class D>
void displayField(runtime::ClassBuilder<T>& builder, const std::string& name, std::shared_ptr<D> C::*member) {
    // T is the registered class and C the class that declares the member, which may be a base of
    // T: for the fades C is FadeTransition. D is the member's own type, which the setter casts
    // down to.
    builder.property(
        name,
        [member](T& t) -> runtime::Dynamic {
            const auto& object = t.*member;
            // Each read wraps the object in a new handle, so two reads give two handles around one
            // object.
            return object ? runtime::Dynamic(std::make_shared<DisplayHandle>(object)) : runtime::Dynamic();
        },
        [member](T& t, runtime::Dynamic value) {
            const auto handle = value.objectAs<DisplayHandle>();
            // The cast yields null when the object is of another type: a handle around a Bitmap
            // written to a Shape field empties it, and so does a value that is no display handle.
            t.*member = handle ? std::dynamic_pointer_cast<D>(handle->object) : nullptr;
        });
}

// Any other platform object (an image, a tween) crosses in a handle of its own type.
template <class T, class C, class O>
void handleField(runtime::ClassBuilder<T>& builder, const std::string& name, std::shared_ptr<O> C::*member) {
    builder.property(
        name,
        [member](T& t) -> runtime::Dynamic {
            const auto& object = t.*member;
            return object ? runtime::Dynamic(std::make_shared<Handle<O>>(object)) : runtime::Dynamic();
        },
        [member](T& t, runtime::Dynamic value) {
            const auto handle = value.objectAs<Handle<O>>();
            // Anything but a handle of type O, null included, empties the field instead of being
            // refused.
            t.*member = handle ? handle->object : nullptr;
        });
}

// The drawing surface belongs to the shape: it is read while the shape is there, and only the shape
// replaces it.
template <class T>
void graphicsField(runtime::ClassBuilder<T>& builder) {
    builder.info().addField(
        "graphics",
        [](runtime::Object& o) -> runtime::Dynamic {
            auto& t = dynamic_cast<T&>(o);
            // rect is tested as well because cleanup of the rectangle and the slide resets only
            // rect: graphics then still holds the address from the old shape and must not be used.
            if (!t.rect || !t.graphics) {
                return {};
            }
            // This shared_ptr points at the graphics but shares ownership of the shape, so a
            // script that keeps the handle past cleanup keeps the shape alive with it.
            return std::make_shared<Handle<platform::display::Graphics>>(
                std::shared_ptr<platform::display::Graphics>(t.rect, t.graphics));
        },
        nullptr);
}

// The map is a copy of the numbers: changing its x leaves the transition as it was until the
// script writes the map back to the field.
runtime::Dynamic toDynamic(const platform::geom::Rectangle& r) {
    auto map = runtime::Dynamic::newMap();
    map.set("x", r.x);
    map.set("y", r.y);
    map.set("width", r.width);
    map.set("height", r.height);
    return map;
}
runtime::Dynamic toDynamic(const platform::geom::Matrix& m) {
    auto map = runtime::Dynamic::newMap();
    map.set("a", m.a);
    map.set("b", m.b);
    map.set("c", m.c);
    map.set("d", m.d);
    map.set("tx", m.tx);
    map.set("ty", m.ty);
    return map;
}
runtime::Dynamic toDynamic(const platform::geom::Point& p) {
    auto map = runtime::Dynamic::newMap();
    map.set("x", p.x);
    map.set("y", p.y);
    return map;
}

// A missing key keeps what the value had.
void read(const runtime::Dynamic& from, const char* key, double& into) {
    // A value that is not a number is passed over too. Writing only x = 5 over a rectangle of 0,
    // 0, 16, 16 gives 5, 0, 16, 16.
    const runtime::Dynamic value = from.get(key);
    if (value.isNumber()) {
        into = value.asFloat();
    }
}
// The keys match those of toDynamic, so a map read from a field can be written back unchanged. A
// further member would have to be added in both.
void fromDynamic(const runtime::Dynamic& v, platform::geom::Rectangle& r) {
    read(v, "x", r.x);
    read(v, "y", r.y);
    read(v, "width", r.width);
    read(v, "height", r.height);
}
void fromDynamic(const runtime::Dynamic& v, platform::geom::Matrix& m) {
    read(v, "a", m.a);
    read(v, "b", m.b);
    read(v, "c", m.c);
    read(v, "d", m.d);
    read(v, "tx", m.tx);
    read(v, "ty", m.ty);
}
void fromDynamic(const runtime::Dynamic& v, platform::geom::Point& p) {
    read(v, "x", p.x);
    read(v, "y", p.y);
}

// Geometry values cross as maps of their numbers ({x, y, width, height}, {a, b, c, d, tx, ty}, {x, y}).
template <class T, class G>
void geometryField(runtime::ClassBuilder<T>& builder, const std::string& name, G T::*member) {
    builder.property(
        name, [member](T& t) { return toDynamic(t.*member); },
        [member](T& t, runtime::Dynamic value) {
            // Unlike a handle field, which a wrong value empties, a geometry field ignores
            // anything that is no map.
            if (value.isMap()) {
                fromDynamic(value, t.*member);
            }
        });
}

// A constant readable by name; writing it is refused, so no script can change what the kinds compare with.
template <class T>
void constant(runtime::ClassBuilder<T>& builder, const std::string& name, const std::string& value) {
    // The lambda keeps a reference, so value must outlive the registration; the static strings
    // passed here do, a temporary would not.
    builder.info().addStaticField(
        name, [&value] { return runtime::Dynamic(value); }, nullptr);
}

void registerBase(runtime::Registry& registry, const std::string& name) {
    // Built without a duration it gets 0, and the constructor then makes it active and complete at
    // once.
    auto builder = registry.define<Transition>(
        name, [](runtime::Args args) { return std::make_shared<Transition>(number(args, 0, 0)); });
    constant(builder, "IN", Transition::IN);
    constant(builder, "OUT", Transition::OUT);
    constant(builder, "THROUGH", Transition::THROUGH);
    // start, cleanup, update and draw are virtual, so these entries reach the override of
    // whichever kind the object is; the kinds below add only fields and constants. Writing
    // duration later does not touch active or complete, which the constructor worked out from the
    // first value.
    builder.field("duration", &Transition::duration)
        .field("direction", &Transition::direction)
        .field("active", &Transition::active)
        .field("complete", &Transition::complete)
        .method("start", [](Transition& t) { t.start(); })
        .method("cleanup", [](Transition& t) { t.cleanup(); })
        .method("update", [](Transition& t, double elapsed) { t.update(elapsed); })
        .method("draw", [](Transition& t) { t.draw(); })
        .method("reset", [](Transition& t) { t.reset(); })
        .method("stop", [](Transition& t) { t.stop(); })
        .method("deactivate", [](Transition& t) { t.deactivate(); })
        .method("isActive", [](Transition& t) { return t.isActive(); })
        .method("isComplete", [](Transition& t) { return t.isComplete(); })
        .method("getDuration", [](Transition& t) { return t.getDuration(); });
}

// The fades share their fields with their common base, which scripts do not name.
template <class Fade>
void registerFade(runtime::Registry& registry, const std::string& name, const std::string& base) {
    auto fade = registry.define<Fade>(
        name,
        [](runtime::Args args) {
            return std::make_shared<Fade>(number(args, 0, 0), integer(args, 1, opaqueBlack));
        },
        base);
    // FadeTransition::start paints the shape once and its update changes only the alpha, so a
    // colour written during a fade waits for the next start.
    fade.property(
        "color", [](Fade& f) { return f.color; }, [](Fade& f, int value) { f.color = value; });
    displayField(fade, "rect", &FadeTransition::rect);
    handleField(fade, "rectAlpha", &FadeTransition::rectAlpha);
}

} // namespace

void registerTransitionClasses(runtime::Registry& registry) {
    const std::string path = "com.vantrel.graphics.transitions.";
    const std::string base = path + "Transition";
    registerBase(registry, base);
    registerFade<FadeOutTransition>(registry, path + "FadeOutTransition", base);
    registerFade<FadeInTransition>(registry, path + "FadeInTransition", base);

    auto rectangle = registry.define<RectangleTransition>(
        path + "RectangleTransition",
        [](runtime::Args args) {
            // A colour left out becomes 0, not opaqueBlack; both paint black, as fillRect sets the
            // alpha itself and uses only the low 24 bits.
            return std::make_shared<RectangleTransition>(text(args, 0), number(args, 1, 0),
                                                         integer(args, 2, 0));
        },
        base);
    handleField(rectangle, "rectangleImg", &RectangleTransition::rectangleImg);
    graphicsField(rectangle);
    // draw fills anew each frame, so a new colour shows in the next one.
    rectangle.field("color", &RectangleTransition::color);
    handleField(rectangle, "size", &RectangleTransition::size);
    // start hands these to the tween; written later, they wait for the next start.
    rectangle.field("beginWidth", &RectangleTransition::beginWidth)
        .field("endWidth", &RectangleTransition::endWidth)
        .field("beginHeight", &RectangleTransition::beginHeight)
        .field("endHeight", &RectangleTransition::endHeight);
    displayField(rectangle, "rect", &RectangleTransition::rect);

    auto pixelize = registry.define<PixelizeTransition>(
        path + "PixelizeTransition",
        [](runtime::Args args) {
            // Block sizes left out become 0, which draw treats like 1: the scene shows without
            // blocks.
            return std::make_shared<PixelizeTransition>(number(args, 0, 0), integer(args, 1, 0),
                                                        integer(args, 2, 0));
        },
        base);
    handleField(pixelize, "pixelSizeTween", &PixelizeTransition::pixelSizeTween);
    pixelize.field("beginPixelSize", &PixelizeTransition::beginPixelSize)
        .field("endPixelSize", &PixelizeTransition::endPixelSize);
    handleField(pixelize, "srcImg", &PixelizeTransition::srcImg);
    handleField(pixelize, "displayImg", &PixelizeTransition::displayImg);
    displayField(pixelize, "displayBitmap", &PixelizeTransition::displayBitmap);
    // Results of pixelate, overwritten on its next run. Blocks of 64 on 640 by 480 give c = 10, r
    // = 8 (7.5 rounded up), xOverflow = 0, yOverflow = 32 and halfSize = 32.
    pixelize.field("c", &PixelizeTransition::c)
        .field("r", &PixelizeTransition::r)
        .field("xOverflow", &PixelizeTransition::xOverflow)
        .field("yOverflow", &PixelizeTransition::yOverflow);
    // After a pixelated frame it lies one row below the grid: in that example y has gone from -16
    // to 496.
    geometryField(pixelize, "pixelRect", &PixelizeTransition::pixelRect);
    pixelize.field("halfSize", &PixelizeTransition::halfSize);

    auto blinds = registry.define<BlindsTransition>(
        path + "BlindsTransition",
        [](runtime::Args args) {
            return std::make_shared<BlindsTransition>(text(args, 0), number(args, 1, 0), integer(args, 2, 10),
                                                      integer(args, 3, 0));
        },
        base);
    blinds.field("color", &BlindsTransition::color).field("numBlinds", &BlindsTransition::numBlinds);
    handleField(blinds, "blindWidth", &BlindsTransition::blindWidth);
    blinds.field("beginBlindWidth", &BlindsTransition::beginBlindWidth)
        .field("endBlindWidth", &BlindsTransition::endBlindWidth);
    geometryField(blinds, "blindRect", &BlindsTransition::blindRect);
    displayField(blinds, "rect", &BlindsTransition::rect);
    graphicsField(blinds);

    auto slide = registry.define<SlideTransition>(
        path + "SlideTransition",
        [](runtime::Args args) {
            // The two layers come first, so duration and direction sit at 2 and 3. A layer that
            // arrives in no display handle becomes null.
            return std::make_shared<SlideTransition>(displayObject(args, 0), displayObject(args, 1),
                                                     number(args, 2, 0), text(args, 3));
        },
        base);
    displayField(slide, "sceneSpr", &SlideTransition::sceneSpr);
    displayField(slide, "sceneCol", &SlideTransition::sceneCol);
    handleField(slide, "oldBitmap", &SlideTransition::oldBitmap);
    handleField(slide, "newBitmap", &SlideTransition::newBitmap);
    handleField(slide, "drawBitmap", &SlideTransition::drawBitmap);
    graphicsField(slide);
    // While the slide plays, update overwrites both offsets at every step, so a write to tx or ty
    // counts only if made before start, which takes it as the tween's starting point.
    geometryField(slide, "oldSceneMatrix", &SlideTransition::oldSceneMatrix);
    geometryField(slide, "newSceneMatrix", &SlideTransition::newSceneMatrix);
    handleField(slide, "osm_xy", &SlideTransition::osm_xy);
    handleField(slide, "nsm_xy", &SlideTransition::nsm_xy);
    slide.field("tx", &SlideTransition::tx).field("ty", &SlideTransition::ty);
    displayField(slide, "rect", &SlideTransition::rect);
    constant(slide, "SLIDE_UP", SlideTransition::SLIDE_UP);
    constant(slide, "SLIDE_DOWN", SlideTransition::SLIDE_DOWN);
    constant(slide, "SLIDE_LEFT", SlideTransition::SLIDE_LEFT);
    constant(slide, "SLIDE_RIGHT", SlideTransition::SLIDE_RIGHT);

    auto circle = registry.define<CircleTransition>(
        path + "CircleTransition",
        [](runtime::Args args) {
            // An absent colour is opaqueBlack here, not the 0 used for the rectangle.
            return std::make_shared<CircleTransition>(text(args, 0), number(args, 1, 0),
                                                      integer(args, 2, opaqueBlack));
        },
        base);
    circle.field("color", &CircleTransition::color);
    handleField(circle, "radius", &CircleTransition::radius);
    circle.field("beginRadius", &CircleTransition::beginRadius)
        .field("endRadius", &CircleTransition::endRadius);
    handleField(circle, "circleImg", &CircleTransition::circleImg);
    displayField(circle, "s", &CircleTransition::s);

    auto crossfade = registry.define<CrossfadeTransition>(
        path + "CrossfadeTransition",
        [](runtime::Args args) {
            return std::make_shared<CrossfadeTransition>(displayObject(args, 0), number(args, 1, 0));
        },
        base);
    displayField(crossfade, "oldImg", &CrossfadeTransition::oldImg);
    handleField(crossfade, "bitmap", &CrossfadeTransition::bitmap);
    displayField(crossfade, "rect", &CrossfadeTransition::rect);
    handleField(crossfade, "rectAlpha", &CrossfadeTransition::rectAlpha);

    auto bubbles = registry.define<BubblesTransition>(
        path + "BubblesTransition",
        [](runtime::Args args) {
            return std::make_shared<BubblesTransition>(text(args, 0), number(args, 1, 0),
                                                       integer(args, 2, 50), integer(args, 3, opaqueBlack));
        },
        base);
    bubbles.field("color", &BubblesTransition::color).field("numBubbles", &BubblesTransition::numBubbles);
    handleField(bubbles, "radius", &BubblesTransition::radius);
    bubbles.field("beginRadius", &BubblesTransition::beginRadius)
        .field("endRadius", &BubblesTransition::endRadius);
    displayField(bubbles, "rect", &BubblesTransition::rect);
    graphicsField(bubbles);
    handleField(bubbles, "drawBitmap", &BubblesTransition::drawBitmap);
    // Crosses as an array of x and y maps, made afresh on each read: a script that changes the
    // array must write it back for bubblePositions to change.
    bubbles.property(
        "bubblePositions",
        [](BubblesTransition& t) {
            auto list = runtime::Dynamic::newArray();
            for (const auto& point : t.bubblePositions) {
                list.push(toDynamic(point));
            }
            return list;
        },
        [](BubblesTransition& t, runtime::Dynamic value) {
            std::vector<platform::geom::Point> points;
            // isArray is tested before length, so a value of another type runs no pass and leaves
            // points empty, which clears the list.
            for (int i = 0; value.isArray() && i < value.length(); ++i) {
                platform::geom::Point point;
                fromDynamic(value.at(i), point);
                points.push_back(point);
            }
            // The new list is built aside and moved in whole; if reading an entry throws, the old
            // one stays.
            t.bubblePositions = std::move(points);
        });
    bubbles.field("screenWidth", &BubblesTransition::screenWidth)
        .field("screenHeight", &BubblesTransition::screenHeight);
}

} // namespace com::vantrel::graphics::transitions
