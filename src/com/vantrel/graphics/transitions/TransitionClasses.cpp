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
#include "platform/display/DisplayObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Registry.h"

namespace com::vantrel::graphics::transitions {

namespace {

// Argument i, or the default when it is missing or null.
double number(runtime::Args args, std::size_t i, double fallback) {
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

// A constant readable by name; writing it is refused, so no script can change what the kinds compare with.
template <class T>
void constant(runtime::ClassBuilder<T>& builder, const std::string& name, const std::string& value) {
    builder.info().addStaticField(
        name, [&value] { return runtime::Dynamic(value); }, nullptr);
}

void registerBase(runtime::Registry& registry, const std::string& name) {
    auto builder = registry.define<Transition>(
        name, [](runtime::Args args) { return std::make_shared<Transition>(number(args, 0, 0)); });
    constant(builder, "IN", Transition::IN);
    constant(builder, "OUT", Transition::OUT);
    constant(builder, "THROUGH", Transition::THROUGH);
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
    registry
        .define<Fade>(
            name,
            [](runtime::Args args) {
                return std::make_shared<Fade>(number(args, 0, 0), integer(args, 1, opaqueBlack));
            },
            base)
        .property(
            "color", [](Fade& fade) { return fade.color; },
            [](Fade& fade, int value) { fade.color = value; });
}

} // namespace

void registerTransitionClasses(runtime::Registry& registry) {
    const std::string path = "com.vantrel.graphics.transitions.";
    const std::string base = path + "Transition";
    registerBase(registry, base);
    registerFade<FadeOutTransition>(registry, path + "FadeOutTransition", base);
    registerFade<FadeInTransition>(registry, path + "FadeInTransition", base);
    registry
        .define<RectangleTransition>(
            path + "RectangleTransition",
            [](runtime::Args args) {
                return std::make_shared<RectangleTransition>(text(args, 0), number(args, 1, 0),
                                                             integer(args, 2, 0));
            },
            base)
        .field("color", &RectangleTransition::color)
        .field("beginWidth", &RectangleTransition::beginWidth)
        .field("endWidth", &RectangleTransition::endWidth)
        .field("beginHeight", &RectangleTransition::beginHeight)
        .field("endHeight", &RectangleTransition::endHeight);
    registry
        .define<PixelizeTransition>(
            path + "PixelizeTransition",
            [](runtime::Args args) {
                return std::make_shared<PixelizeTransition>(number(args, 0, 0), integer(args, 1, 0),
                                                            integer(args, 2, 0));
            },
            base)
        .field("beginPixelSize", &PixelizeTransition::beginPixelSize)
        .field("endPixelSize", &PixelizeTransition::endPixelSize)
        .field("c", &PixelizeTransition::c)
        .field("r", &PixelizeTransition::r)
        .field("xOverflow", &PixelizeTransition::xOverflow)
        .field("yOverflow", &PixelizeTransition::yOverflow)
        .field("halfSize", &PixelizeTransition::halfSize);
    registry
        .define<BlindsTransition>(
            path + "BlindsTransition",
            [](runtime::Args args) {
                return std::make_shared<BlindsTransition>(text(args, 0), number(args, 1, 0),
                                                          integer(args, 2, 10), integer(args, 3, 0));
            },
            base)
        .field("color", &BlindsTransition::color)
        .field("numBlinds", &BlindsTransition::numBlinds)
        .field("beginBlindWidth", &BlindsTransition::beginBlindWidth)
        .field("endBlindWidth", &BlindsTransition::endBlindWidth);
    auto slide = registry.define<SlideTransition>(
        path + "SlideTransition",
        [](runtime::Args args) {
            return std::make_shared<SlideTransition>(displayObject(args, 0), displayObject(args, 1),
                                                     number(args, 2, 0), text(args, 3));
        },
        base);
    slide.field("tx", &SlideTransition::tx).field("ty", &SlideTransition::ty);
    constant(slide, "SLIDE_UP", SlideTransition::SLIDE_UP);
    constant(slide, "SLIDE_DOWN", SlideTransition::SLIDE_DOWN);
    constant(slide, "SLIDE_LEFT", SlideTransition::SLIDE_LEFT);
    constant(slide, "SLIDE_RIGHT", SlideTransition::SLIDE_RIGHT);
    registry
        .define<CircleTransition>(
            path + "CircleTransition",
            [](runtime::Args args) {
                return std::make_shared<CircleTransition>(text(args, 0), number(args, 1, 0),
                                                          integer(args, 2, opaqueBlack));
            },
            base)
        .field("color", &CircleTransition::color)
        .field("beginRadius", &CircleTransition::beginRadius)
        .field("endRadius", &CircleTransition::endRadius);
    registry.define<CrossfadeTransition>(
        path + "CrossfadeTransition",
        [](runtime::Args args) {
            return std::make_shared<CrossfadeTransition>(displayObject(args, 0), number(args, 1, 0));
        },
        base);
    registry
        .define<BubblesTransition>(
            path + "BubblesTransition",
            [](runtime::Args args) {
                return std::make_shared<BubblesTransition>(
                    text(args, 0), number(args, 1, 0), integer(args, 2, 50), integer(args, 3, opaqueBlack));
            },
            base)
        .field("color", &BubblesTransition::color)
        .field("numBubbles", &BubblesTransition::numBubbles)
        .field("beginRadius", &BubblesTransition::beginRadius)
        .field("endRadius", &BubblesTransition::endRadius)
        .field("screenWidth", &BubblesTransition::screenWidth)
        .field("screenHeight", &BubblesTransition::screenHeight);
}

} // namespace com::vantrel::graphics::transitions
