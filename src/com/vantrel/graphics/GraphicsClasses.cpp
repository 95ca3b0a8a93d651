#include "com/vantrel/graphics/GraphicsClasses.h"

#include "com/vantrel/graphics/BitmapWrapper.h"
#include "com/vantrel/graphics/Handle.h"
#include "com/vantrel/graphics/fonts/Label.h"
#include "com/vantrel/graphics/shaders/ColorShaders.h"
#include "com/vantrel/graphics/shaders/FilterShaders.h"
#include "com/vantrel/graphics/shaders/GrainShader.h"
#include "com/vantrel/graphics/transitions/TransitionClasses.h"
#include "com/vantrel/models/Font.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Registry.h"

namespace com::vantrel::graphics {

namespace {

using namespace shaders;

// Argument i as a number, or the default when it is missing or null.
double number(runtime::Args args, std::size_t i, double fallback) {
    return i < args.size() && !args[i].isNull() ? args[i].asFloat() : fallback;
}

bool flag(runtime::Args args, std::size_t i, bool fallback) {
    return i < args.size() && !args[i].isNull() ? args[i].asBool() : fallback;
}

PostProcess::Value uniformValue(const runtime::Dynamic& value) {
    if (value.isArray()) {
        std::vector<double> list;
        for (int i = 0; i < value.length(); ++i) {
            list.push_back(value.at(i).isNumber() ? value.at(i).asFloat() : 0);
        }
        return list;
    }
    return value.isNumber() ? value.asFloat() : 0.0;
}

using LabelHandle = Handle<fonts::Label>;
using WrapperHandle = Handle<BitmapWrapper>;

// The displayed objects, made and used through their handles.
void registerDisplayClasses(runtime::Registry& registry) {
    // A font resource as the argument, else the default font.
    registry
        .define<LabelHandle>("com.vantrel.graphics.fonts.Label",
                             [](runtime::Args args) {
                                 auto label = std::make_shared<fonts::Label>();
                                 if (!args.empty()) {
                                     label->set_vantrelFont(args[0].objectAs<models::Font>());
                                 }
                                 return std::make_shared<LabelHandle>(std::move(label));
                             })
        .property(
            "text", [](LabelHandle& h) { return h.object->get_text(); },
            [](LabelHandle& h, std::string value) { h.object->set_text(value); })
        .property(
            "color", [](LabelHandle& h) { return h.object->get_color(); },
            [](LabelHandle& h, int value) { h.object->set_color(value); })
        .property(
            "alignment", [](LabelHandle& h) { return h.object->get_alignment(); },
            [](LabelHandle& h, int value) { h.object->set_alignment(value); })
        .property(
            "multiLine", [](LabelHandle& h) { return h.object->get_multiLine(); },
            [](LabelHandle& h, bool value) { h.object->set_multiLine(value); })
        .property(
            "outline", [](LabelHandle& h) { return h.object->get_outline(); },
            [](LabelHandle& h, bool value) { h.object->set_outline(value); })
        .property(
            "shadow", [](LabelHandle& h) { return h.object->get_shadow(); },
            [](LabelHandle& h, bool value) { h.object->set_shadow(value); })
        .property(
            "labelX", [](LabelHandle& h) { return h.object->get_labelX(); },
            [](LabelHandle& h, double value) { h.object->set_labelX(value); })
        .property(
            "labelY", [](LabelHandle& h) { return h.object->get_labelY(); },
            [](LabelHandle& h, double value) { h.object->set_labelY(value); })
        .method("setWidth", [](LabelHandle& h, int value) { return h.object->setWidth(value); })
        .method("setAlpha", [](LabelHandle& h, double value) { h.object->setAlpha(value); })
        .method("updatePosition", [](LabelHandle& h) { h.object->updatePosition(); });
    // An image handle as the argument, else an empty bitmap.
    registry
        .define<WrapperHandle>("com.vantrel.graphics.BitmapWrapper",
                               [](runtime::Args args) {
                                   auto image = args.empty()
                                                    ? nullptr
                                                    : args[0].objectAs<Handle<platform::display::BitmapData>>();
                                   auto bitmap = std::make_shared<platform::display::Bitmap>(
                                       image ? image->object : nullptr);
                                   return std::make_shared<WrapperHandle>(
                                       std::make_shared<BitmapWrapper>(std::move(bitmap)));
                               })
        .property(
            "imgX", [](WrapperHandle& h) { return h.object->get_imgX(); },
            [](WrapperHandle& h, double value) { h.object->set_imgX(value); })
        .property(
            "imgY", [](WrapperHandle& h) { return h.object->get_imgY(); },
            [](WrapperHandle& h, double value) { h.object->set_imgY(value); })
        .property(
            "smoothing", [](WrapperHandle& h) { return h.object->get_smoothing(); },
            [](WrapperHandle& h, bool value) { h.object->set_smoothing(value); })
        .method("setOrigin", [](WrapperHandle& h, runtime::Args args) {
            h.object->setOrigin(number(args, 0, 0), number(args, 1, 0));
            return runtime::Dynamic();
        })
        .method("updatePosition", [](WrapperHandle& h) { h.object->updatePosition(); });
}

} // namespace

void registerGraphicsClasses(runtime::Registry& registry) {
    registerDisplayClasses(registry);
    transitions::registerTransitionClasses(registry);
    const std::string path = "com.vantrel.graphics.shaders.";
    registry.define<BasicShader>(path + "BasicShader", [](runtime::Args) { return std::make_shared<BasicShader>(); })
        .method("setProperty",
                [](BasicShader& s, runtime::Args args) {
                    if (!args.empty()) {
                        s.setProperty(args[0].toString(), args.size() > 1 ? uniformValue(args[1]) : 0.0);
                    }
                    return runtime::Dynamic();
                })
        .method("getProperty", [](BasicShader& s, std::string name) { return s.getProperty(name); })
        .method("tweenProperty",
                [](BasicShader& s, runtime::Args args) {
                    if (!args.empty()) {
                        s.tweenProperty(args[0].toString(), number(args, 1, 0), number(args, 2, 1));
                    }
                    return runtime::Dynamic();
                })
        .method("enable", [](BasicShader& s) { s.enable(); })
        .method("disable", [](BasicShader& s) { s.disable(); })
        .method("setTimeScale", [](BasicShader& s, double value) { s.setTimeScale(value); })
        .method("combine", [](BasicShader& s, std::shared_ptr<BasicShader> other) { return s.combine(other); });
    const std::string base = path + "BasicShader";
    registry.define<ExternalShader>(path + "ExternalShader",
                                    [](runtime::Args args) {
                                        return std::make_shared<ExternalShader>(args.empty() ? "" : args[0].toString());
                                    },
                                    base);
    registry.define<InlineShader>(path + "InlineShader",
                                  [](runtime::Args args) {
                                      return std::make_shared<InlineShader>(args.empty() ? "" : args[0].toString());
                                  },
                                  base);
    registry.define<SepiaShader>(path + "SepiaShader", [](runtime::Args) { return std::make_shared<SepiaShader>(); },
                                 base);
    registry.define<GrayscaleShader>(path + "GrayscaleShader",
                                     [](runtime::Args) { return std::make_shared<GrayscaleShader>(); }, base);
    registry.define<InvertShader>(path + "InvertShader", [](runtime::Args) { return std::make_shared<InvertShader>(); },
                                  base);
    registry
        .define<TintShader>(path + "TintShader",
                            [](runtime::Args args) {
                                return std::make_shared<TintShader>(static_cast<int>(number(args, 0, 0)),
                                                                    number(args, 1, 1.0));
                            },
                            base)
        .method("setColor", [](TintShader& s, int color) { s.setColor(color); })
        .method("setAmount", [](TintShader& s, double amount) { s.setAmount(amount); });
    registry
        .define<CSBShader>(path + "CSBShader",
                           [](runtime::Args args) {
                               return std::make_shared<CSBShader>(number(args, 0, 1.0), number(args, 1, 1.0),
                                                                  number(args, 2, 1.0));
                           },
                           base)
        .method("setContrast", [](CSBShader& s, double v) { s.setContrast(v); })
        .method("setBrightness", [](CSBShader& s, double v) { s.setBrightness(v); })
        .method("setSaturation", [](CSBShader& s, double v) { s.setSaturation(v); })
        .staticMethod("create", [](runtime::Args args) {
            std::optional<std::string> property;
            if (!args.empty() && !args[0].isNull()) {
                property = args[0].toString();
            }
            return CSBShader::create(property, number(args, 1, 1.0));
        });
    registry
        .define<HueShader>(path + "HueShader",
                           [](runtime::Args args) {
                               return std::make_shared<HueShader>(number(args, 0, 0.0), flag(args, 1, true));
                           },
                           base)
        .method("setHue", [](HueShader& s, runtime::Args args) {
            s.setHue(number(args, 0, 0), flag(args, 1, true));
            return runtime::Dynamic();
        });
    registry
        .define<BlurShader>(path + "BlurShader",
                            [](runtime::Args args) {
                                return std::make_shared<BlurShader>(number(args, 0, 2.0), number(args, 1, 1.0),
                                                                    number(args, 2, 1.0));
                            },
                            base)
        .method("setRadius", [](BlurShader& s, double v) { s.setRadius(v); })
        .method("setDirectionX", [](BlurShader& s, double v) { s.setDirectionX(v); })
        .method("setDirectionY", [](BlurShader& s, double v) { s.setDirectionY(v); });
    registry
        .define<SharpenShader>(path + "SharpenShader",
                               [](runtime::Args args) { return std::make_shared<SharpenShader>(number(args, 0, 2.0)); },
                               base)
        .method("setAmount", [](SharpenShader& s, double v) { s.setAmount(v); });
    registry.define<BloomShader>(path + "BloomShader",
                                 [](runtime::Args args) {
                                     return std::make_shared<BloomShader>(
                                         number(args, 0, 0.25), number(args, 1, 0.004), number(args, 2, 4.0),
                                         number(args, 3, 3.0), number(args, 4, 0.4), number(args, 5, 0.6),
                                         number(args, 6, 0.012), number(args, 7, 0.009), number(args, 8, 0.0075));
                                 },
                                 base);
    registry
        .define<ScanlineShader>(path + "ScanlineShader",
                                [](runtime::Args args) {
                                    return std::make_shared<ScanlineShader>(number(args, 0, 1.0));
                                },
                                base)
        .method("setScale", [](ScanlineShader& s, double v) { s.setScale(v); });
    registry
        .define<GrainShader>(path + "GrainShader",
                             [](runtime::Args args) {
                                 return std::make_shared<GrainShader>(number(args, 0, 0.05), flag(args, 1, false),
                                                                      number(args, 2, 0.6), number(args, 3, 1.6),
                                                                      number(args, 4, 1.0));
                             },
                             base)
        .method("enableColor", [](GrainShader& s) { s.enableColor(); })
        .method("disableColor", [](GrainShader& s) { s.disableColor(); })
        .method("setGrainAmount", [](GrainShader& s, double v) { s.setGrainAmount(v); })
        .method("setColorAmount", [](GrainShader& s, double v) { s.setColorAmount(v); })
        .method("setGrainSize", [](GrainShader& s, double v) { s.setGrainSize(v); })
        .method("setLuminance", [](GrainShader& s, double v) { s.setLuminance(v); });
}

} // namespace com::vantrel::graphics
