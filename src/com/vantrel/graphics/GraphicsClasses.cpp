/*
 * Exposes the effects, their render pass, the labels and the bitmap wrappers to scripts, by giving
 * a runtime registry a factory, properties and methods for each class. Script arguments pass
 * through small converters that supply defaults, and results go back as dynamic values. Effects
 * are held by scripts directly, while passes, labels and wrappers travel inside a Handle whose
 * object is taken out on each access. The pass class is registered before the basic effect,
 * because the effect's model getter needs its class info to label the handles it makes. Later
 * effects name the basic effect as their base and add only what is their own.
 */
#include "com/vantrel/graphics/GraphicsClasses.h"

#include "com/vantrel/graphics/BitmapWrapper.h"
#include "com/vantrel/graphics/Handle.h"
#include "com/vantrel/graphics/fonts/Label.h"
#include "com/vantrel/graphics/shaders/ColorShaders.h"
#include "com/vantrel/graphics/shaders/FilterShaders.h"
#include "com/vantrel/graphics/shaders/GrainShader.h"
#include "com/vantrel/graphics/shaders/Shader.h"
#include "com/vantrel/graphics/transitions/TransitionClasses.h"
#include "com/vantrel/models/Font.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/gl/Context3D.h"
#include "platform/gl/RectangleTexture.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Registry.h"

namespace com::vantrel::graphics {

namespace {

using namespace shaders;

// Argument i as a number, or the default when it is missing or null.
double number(runtime::Args args, std::size_t i, double fallback) {
    // The size is tested first, so a short argument list is never read past its end. An explicit
    // null counts as missing, which lets a script skip one argument and still give a later one.
    return i < args.size() && !args[i].isNull() ? args[i].asFloat() : fallback;
}

// The same rule for booleans: only a missing or null argument falls back. An explicit false is
// kept even where the default is true, as with the second argument of HueShader.
bool flag(runtime::Args args, std::size_t i, bool fallback) {
    return i < args.size() && !args[i].isNull() ? args[i].asBool() : fallback;
}

// Turns a script value into what a uniform can hold, a list of numbers or one number. Anything
// that is neither an array nor a number becomes 0.0, so a wrong type gives a zero instead of an
// error.
PostProcess::Value uniformValue(const runtime::Dynamic& value) {
    if (value.isArray()) {
        std::vector<double> list;
        for (int i = 0; i < value.length(); ++i) {
            // An element that is not a number is stored as 0 and not skipped, so the others keep
            // their positions: [1, "a", 3] becomes {1, 0, 3}.
            list.push_back(value.at(i).isNumber() ? value.at(i).asFloat() : 0);
        }
        return list;
    }
    return value.isNumber() ? value.asFloat() : 0.0;
}

// An easing by its name, as scripts give it; linear when missing or unknown.
const utils::motion::EasingFunction* easing(runtime::Args args, std::size_t i) {
    // A missing argument, or one that is not a string, gives a null pointer without a lookup; the
    // tween calls get that pointer in place of a function.
    return i < args.size() && args[i].isString() ? utils::motion::Easing::get(args[i].toString()) : nullptr;
}

// The way back from uniformValue: a list becomes a new script array, a number stays a number. The
// array is a copy, so a script that changes it does not change the uniform.
runtime::Dynamic uniformDynamic(const PostProcess::Value& value) {
    if (const auto* list = std::get_if<std::vector<double>>(&value)) {
        auto array = runtime::Dynamic::newArray();
        for (const double v : *list) {
            array.push(v);
        }
        return array;
    }
    // Whatever is not a list is taken to be a double, and std::get throws for another alternative.
    // A new kind of uniform value therefore needs its own branch above.
    return std::get<double>(value);
}

// A snapshot of one uniform as a map with "id" and "value", shared by the uniforms and
// changedUniforms fields so that both show the same shape.
runtime::Dynamic uniformRecord(const PostProcess::Uniform& entry) {
    auto record = runtime::Dynamic::newMap();
    record.set("id", entry.id);
    record.set("value", uniformDynamic(entry.value));
    return record;
}

// A pass is a display object, so scripts hold it in the same handle as every other display object; the
// handle carries the pass's class, so that its members can be reached by name.
using DisplayHandle = Handle<platform::display::DisplayObject>;
using TextureHandle = Handle<platform::gl::RectangleTexture>;
using ContextHandle = Handle<platform::gl::Context3D>;

// The handle type says only that it holds a display object, so each access checks at run time that
// the object really is a pass. A null object fails the cast too and ends in the same error. The
// reference lives as long as something owns the pass, which the handle does.
PostProcess& pass(DisplayHandle& handle) {
    auto* pass = dynamic_cast<PostProcess*>(handle.object.get());
    if (!pass) {
        throw runtime::TextError("Invalid Cast: not a com.vantrel.graphics.shaders.PostProcess");
    }
    return *pass;
}

// Wraps an effect's pass for scripts; an effect without one gives null. Each call makes a new
// handle, but all of them share the one pass, so a change through one is seen through the others.
runtime::Dynamic passResult(const std::shared_ptr<PostProcess>& model, const runtime::ClassInfo* info) {
    if (!model) {
        return {};
    }
    auto handle = std::make_shared<DisplayHandle>(model);
    // The C++ type of the handle is the same for every display object, so the class has to be
    // attached here for scripts to find the pass's members by name.
    handle->setClassInfo(info);
    return runtime::Dynamic(std::move(handle));
}

// Takes the pass out of a script value. Unlike pass(), it gives null instead of throwing when the
// value is no display handle or holds some other display object, so assigning such a value to an
// effect's model clears it.
std::shared_ptr<PostProcess> passArg(const runtime::Dynamic& value) {
    const auto handle = value.objectAs<DisplayHandle>();
    return handle ? std::dynamic_pointer_cast<PostProcess>(handle->object) : nullptr;
}

// A new list at every read, as the pass gives it.
runtime::Dynamic vertices() {
    auto list = runtime::Dynamic::newArray();
    for (const double v : PostProcess::get_vertices()) {
        list.push(v);
    }
    return list;
}

// Adds a read and write property for an integer member of the pass, given as a pointer to member.
// The pointer is captured by value, and the pass is looked up at each access, so a handle that
// holds no pass throws when it is used and not at registration.
template <class Member>
void intField(runtime::ClassBuilder<DisplayHandle>& builder, const std::string& name, Member member) {
    builder.property(
        name, [member](DisplayHandle& h) { return pass(h).*member; },
        [member](DisplayHandle& h, int value) { pass(h).*member = value; });
}

// Defines the pass class under the given name and returns its class info, which the caller needs
// for the handles made by passResult.
const runtime::ClassInfo& registerPostProcess(runtime::Registry& registry, const std::string& name) {
    auto builder = registry.define<DisplayHandle>(name, [](runtime::Args args) {
        // The arguments are the owning effect, the shader text and a flag. The effect is passed on
        // as a plain pointer, null when the argument is missing or not an effect, so making a pass
        // does not make it an owner of the effect.
        const auto owner = args.empty() ? nullptr : args[0].objectAs<BasicShader>();
        const std::string shader = args.size() > 1 ? args[1].toString() : std::string();
        return std::make_shared<DisplayHandle>(
            std::make_shared<PostProcess>(owner.get(), shader, flag(args, 2, false)));
    });
    builder
        .property("gl",
                  [](DisplayHandle& h) -> runtime::Dynamic {
                      // Asked for at every read and not stored, so a script sees the context the
                      // pass has at that moment, or null.
                      platform::gl::Context3D* gl = pass(h).liveContext();
                      // The shared pointer is built on an empty owner: it points at the context
                      // but counts no references, so dropping the handle never deletes a context
                      // that belongs to someone else.
                      return gl ? runtime::Dynamic(std::make_shared<ContextHandle>(
                                      std::shared_ptr<platform::gl::Context3D>(std::shared_ptr<void>(), gl)))
                                : runtime::Dynamic();
                  })
        .property(
            "texture",
            [](DisplayHandle& h) -> runtime::Dynamic {
                const auto& texture = pass(h).texture;
                // The handle shares ownership of the texture, so a texture read by a script stays
                // alive after the pass has been given another one.
                return texture ? runtime::Dynamic(std::make_shared<TextureHandle>(texture))
                               : runtime::Dynamic();
            },
            [](DisplayHandle& h, runtime::Dynamic value) {
                // A value that is not a texture handle, null included, clears the pass's texture.
                const auto texture = value.objectAs<TextureHandle>();
                pass(h).texture = texture ? texture->object : nullptr;
            })
        .property(
            "basicShader",
            [](DisplayHandle& h) -> runtime::Dynamic {
                BasicShader* owner = pass(h).basicShader;
                // The pass holds a plain pointer, so shared ownership is regained through the
                // effect's own weak pointer. Building a new shared_ptr from the plain pointer
                // would start a second count and delete the effect twice. The cast leads back from
                // the base class that keeps the weak pointer.
                return owner ? runtime::Dynamic(
                                   std::static_pointer_cast<BasicShader>(owner->weak_from_this().lock()))
                             : runtime::Dynamic();
            },
            // The effect owns its pass, so the pass only points back.
            [](DisplayHandle& h, runtime::Dynamic value) {
                pass(h).basicShader = value.objectAs<BasicShader>().get();
            })
        .property(
            "time", [](DisplayHandle& h) { return pass(h).time; },
            [](DisplayHandle& h, double value) { pass(h).time = value; })
        .property(
            "timeScale", [](DisplayHandle& h) { return pass(h).timeScale; },
            [](DisplayHandle& h, double value) { pass(h).timeScale = value; });
    // The buffer is unsigned in the pass but an int for scripts, so both directions cast. With 32
    // bits, writing -1 stores 4294967295, and reading that back gives -1 again.
    builder.property(
        "buffer", [](DisplayHandle& h) { return static_cast<int>(pass(h).buffer); },
        [](DisplayHandle& h, int value) { pass(h).buffer = static_cast<unsigned>(value); });
    // These integers are handed over as they are, with no range check on writing.
    intField(builder, "vertexSlot", &PostProcess::vertexSlot);
    intField(builder, "texCoordSlot", &PostProcess::texCoordSlot);
    intField(builder, "imageUniform", &PostProcess::imageUniform);
    intField(builder, "resolutionUniform", &PostProcess::resolutionUniform);
    intField(builder, "resolutionUsUniform", &PostProcess::resolutionUsUniform);
    intField(builder, "timeUniform", &PostProcess::timeUniform);
    // The program and the uniform tables are the pass's own bookkeeping: scripts read them, and change the
    // uniforms through setUniform and tweenUniform.
    auto& info = builder.info();
    info.addField(
        "fullScreenShader",
        [](runtime::Object& o) -> runtime::Dynamic {
            auto& h = static_cast<DisplayHandle&>(o);
            auto& shader = pass(h).fullScreenShader;
            // The shared pointer owns the pass but points at the shader, so a script that keeps
            // only the shader's handle still keeps the pass alive.
            return shader ? runtime::Dynamic(std::make_shared<Handle<Shader>>(
                                std::shared_ptr<Shader>(h.object, shader.get())))
                          : runtime::Dynamic();
        },
        nullptr);
    info.addField(
        "uniforms",
        [](runtime::Object& o) {
            // The map is built anew at every read, so adding or removing keys in it leaves the
            // pass's table as it was.
            auto map = runtime::Dynamic::newMap();
            for (const auto& [key, entry] : pass(static_cast<DisplayHandle&>(o)).uniforms) {
                map.set(key, uniformRecord(*entry));
            }
            return map;
        },
        nullptr);
    info.addField(
        "changedUniforms",
        [](runtime::Object& o) {
            auto list = runtime::Dynamic::newArray();
            for (const auto& entry : pass(static_cast<DisplayHandle&>(o)).changedUniforms) {
                // The order of the pass's own list is kept.
                list.push(uniformRecord(*entry));
            }
            return list;
        },
        nullptr);
    info.addField(
        "uniformTweens",
        [](runtime::Object& o) {
            auto map = runtime::Dynamic::newMap();
            for (const auto& [key, tween] : pass(static_cast<DisplayHandle&>(o)).uniformTweens) {
                // Only the number each tween holds at the time of the read is shown, not the tween
                // itself, so a script has to read the field again to follow its progress.
                map.set(key, tween->value());
            }
            return map;
        },
        nullptr);
    builder.method("rebuild", [](DisplayHandle& h) { pass(h).rebuild(); })
        .method("createTexture",
                [](DisplayHandle& h, runtime::Args args) {
                    // Taken as a raw argument list so that a missing size becomes 0. The cast
                    // drops a fraction: 12.9 gives 12.
                    pass(h).createTexture(static_cast<int>(number(args, 0, 0)),
                                          static_cast<int>(number(args, 1, 0)));
                    return runtime::Dynamic();
                })
        .method("capture", [](DisplayHandle& h) { pass(h).capture(); })
        .method("setUniform",
                [](DisplayHandle& h, runtime::Args args) {
                    // A call without a name is ignored, and a name without a value sets 0.0.
                    if (!args.empty()) {
                        pass(h).setUniform(args[0].toString(), args.size() > 1 ? uniformValue(args[1]) : 0.0);
                    }
                    return runtime::Dynamic();
                })
        .method("getUniform", [](DisplayHandle& h, std::string name) { return pass(h).getUniform(name); })
        .method("tweenUniform",
                [](DisplayHandle& h, runtime::Args args) {
                    // Without a name nothing happens. The second argument falls back to 0 and the
                    // third to 1, so tweenUniform("x") runs towards 0 with the default easing.
                    if (!args.empty()) {
                        pass(h).tweenUniform(args[0].toString(), number(args, 1, 0), number(args, 2, 1),
                                             easing(args, 3));
                    }
                    return runtime::Dynamic();
                })
        .staticMethod("get_isSupported", [](runtime::Args) { return PostProcess::get_isSupported(); })
        .staticMethod("get_vertices", [](runtime::Args) { return vertices(); });
    // The static fields go through functions that run at each read, and the null last argument
    // leaves them without a setter. Support and vertices can be reached both as fields and through
    // their get_ methods.
    info.addStaticField(
        "UNIFORM_NOT_FOUND", [] { return runtime::Dynamic(PostProcess::UNIFORM_NOT_FOUND); }, nullptr);
    info.addStaticField(
        "vertexShader", [] { return runtime::Dynamic(PostProcess::vertexShader); }, nullptr);
    info.addStaticField(
        "isSupported", [] { return runtime::Dynamic(PostProcess::get_isSupported()); }, nullptr);
    info.addStaticField(
        "vertices", [] { return vertices(); }, nullptr);
    return info;
}

using LabelHandle = Handle<fonts::Label>;
using WrapperHandle = Handle<BitmapWrapper>;

// The displayed objects, made and used through their handles.
void registerDisplayClasses(runtime::Registry& registry) {
    // A font resource as the argument, else the default font.
    registry
        .define<LabelHandle>("com.vantrel.graphics.fonts.Label",
                             [](runtime::Args args) {
                                 // The label is made first and the font set only when an argument
                                 // is given. An argument that is not a font resource reaches the
                                 // setter as a null pointer.
                                 auto label = std::make_shared<fonts::Label>();
                                 if (!args.empty()) {
                                     label->set_vantrelFont(args[0].objectAs<models::Font>());
                                 }
                                 // The label becomes the handle's object and cannot be exchanged
                                 // later, since that member is const; the properties below change
                                 // the label itself.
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
        .define<WrapperHandle>(
            "com.vantrel.graphics.BitmapWrapper",
            [](runtime::Args args) {
                // A missing argument and one that is not an image handle both end as a null image.
                auto image =
                    args.empty() ? nullptr : args[0].objectAs<Handle<platform::display::BitmapData>>();
                auto bitmap = std::make_shared<platform::display::Bitmap>(image ? image->object : nullptr);
                // Three layers: the handle owns the wrapper, and the wrapper is given the only
                // reference to the bitmap made here.
                return std::make_shared<WrapperHandle>(std::make_shared<BitmapWrapper>(std::move(bitmap)));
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
        .method("setOrigin",
                [](WrapperHandle& h, runtime::Args args) {
                    // Each coordinate falls back to 0 on its own, so setOrigin(5) sets (5, 0) and
                    // does not keep the former second value.
                    h.object->setOrigin(number(args, 0, 0), number(args, 1, 0));
                    return runtime::Dynamic();
                })
        .method("updatePosition", [](WrapperHandle& h) { h.object->updatePosition(); });
}

} // namespace

// Runs the registrations in order: displayed objects, transitions, the pass, the basic effect and
// then the effects based on it. The pass must come before the basic effect, whose model getter
// captures the pass's class info.
void registerGraphicsClasses(runtime::Registry& registry) {
    registerDisplayClasses(registry);
    transitions::registerTransitionClasses(registry);
    const std::string path = "com.vantrel.graphics.shaders.";
    // Kept as a pointer and copied into the getter of "model", which runs long after this function
    // has returned. The class info must therefore stay at the same address for as long as scripts
    // can read that property.
    const runtime::ClassInfo* passClass = &registerPostProcess(registry, path + "PostProcess");
    // The parent is held by a shared pointer, but the target only weakly: its getter locks the
    // weak pointer and gives null once the target is gone, so this link does not keep the target
    // alive.
    registry
        .define<BasicShader>(path + "BasicShader",
                             [](runtime::Args) { return std::make_shared<BasicShader>(); })
        .property(
            "multipassParent", [](BasicShader& s) { return s.multipassParent; },
            [](BasicShader& s, std::shared_ptr<BasicShader> value) { s.multipassParent = std::move(value); })
        .property(
            "multipassTarget", [](BasicShader& s) { return s.multipassTarget.lock(); },
            [](BasicShader& s, std::shared_ptr<BasicShader> value) { s.multipassTarget = value; })
        .property(
            "model", [passClass](BasicShader& s) { return passResult(s.model, passClass); },
            [](BasicShader& s, runtime::Dynamic value) { s.model = passArg(value); })
        .method("setProperty",
                [](BasicShader& s, runtime::Args args) {
                    // Follows the same rules as the pass's setUniform: no name does nothing, no
                    // value means 0.0.
                    if (!args.empty()) {
                        s.setProperty(args[0].toString(), args.size() > 1 ? uniformValue(args[1]) : 0.0);
                    }
                    return runtime::Dynamic();
                })
        .method("getProperty", [](BasicShader& s, std::string name) { return s.getProperty(name); })
        .method("tweenProperty",
                [](BasicShader& s, runtime::Args args) {
                    // The defaults match tweenUniform on the pass, so the two calls behave alike
                    // when arguments are left out.
                    if (!args.empty()) {
                        s.tweenProperty(args[0].toString(), number(args, 1, 0), number(args, 2, 1),
                                        easing(args, 3));
                    }
                    return runtime::Dynamic();
                })
        .method("enable", [](BasicShader& s) { s.enable(); })
        .method("disable", [](BasicShader& s) { s.disable(); })
        .method("setTimeScale", [](BasicShader& s, double value) { s.setTimeScale(value); })
        .method("combine",
                [](BasicShader& s, std::shared_ptr<BasicShader> other) { return s.combine(other); });
    // Named as the base class by each effect defined below, so those definitions list only their
    // own methods. The text must equal the name the basic effect was registered under.
    const std::string base = path + "BasicShader";
    registry.define<ExternalShader>(
        path + "ExternalShader",
        [](runtime::Args args) {
            return std::make_shared<ExternalShader>(args.empty() ? "" : args[0].toString());
        },
        base);
    registry.define<InlineShader>(
        path + "InlineShader",
        [](runtime::Args args) {
            return std::make_shared<InlineShader>(args.empty() ? "" : args[0].toString());
        },
        base);
    registry.define<SepiaShader>(
        path + "SepiaShader", [](runtime::Args) { return std::make_shared<SepiaShader>(); }, base);
    registry.define<GrayscaleShader>(
        path + "GrayscaleShader", [](runtime::Args) { return std::make_shared<GrayscaleShader>(); }, base);
    registry.define<InvertShader>(
        path + "InvertShader", [](runtime::Args) { return std::make_shared<InvertShader>(); }, base);
    registry
        .define<TintShader>(
            path + "TintShader",
            [](runtime::Args args) {
                // The colour arrives as a double and is cast to int. Every 32-bit integer fits a
                // double exactly, so 0xFF8000 arrives as 16744448 without rounding.
                return std::make_shared<TintShader>(static_cast<int>(number(args, 0, 0)),
                                                    number(args, 1, 1.0));
            },
            base)
        .method("setColor", [](TintShader& s, int color) { s.setColor(color); })
        .method("setAmount", [](TintShader& s, double amount) { s.setAmount(amount); });
    registry
        .define<CSBShader>(
            path + "CSBShader",
            [](runtime::Args args) {
                // Each of the three numbers is 1.0 unless given, so an argument list of just 1.2
                // constructs the effect with (1.2, 1.0, 1.0).
                return std::make_shared<CSBShader>(number(args, 0, 1.0), number(args, 1, 1.0),
                                                   number(args, 2, 1.0));
            },
            base)
        .method("setContrast", [](CSBShader& s, double v) { s.setContrast(v); })
        .method("setBrightness", [](CSBShader& s, double v) { s.setBrightness(v); })
        .method("setSaturation", [](CSBShader& s, double v) { s.setSaturation(v); })
        .staticMethod("create", [](runtime::Args args) {
            // The property stays unset for a missing or null argument, which keeps "no property"
            // apart from any text a script might pass.
            std::optional<std::string> property;
            if (!args.empty() && !args[0].isNull()) {
                property = args[0].toString();
            }
            return CSBShader::create(property, number(args, 1, 1.0));
        });
    registry
        .define<HueShader>(
            path + "HueShader",
            [](runtime::Args args) {
                // The flag is true unless a script passes false; setHue below repeats that
                // default, so leaving it out means the same in both places.
                return std::make_shared<HueShader>(number(args, 0, 0.0), flag(args, 1, true));
            },
            base)
        .method("setHue", [](HueShader& s, runtime::Args args) {
            // The flag is taken anew on each call: a false given to the constructor is not
            // remembered, and setHue(0.5) passes true again.
            s.setHue(number(args, 0, 0), flag(args, 1, true));
            return runtime::Dynamic();
        });
    registry
        .define<BlurShader>(
            path + "BlurShader",
            [](runtime::Args args) {
                // Passing only 4 gives (4.0, 1.0, 1.0); the three setters below change the values
                // one at a time afterwards.
                return std::make_shared<BlurShader>(number(args, 0, 2.0), number(args, 1, 1.0),
                                                    number(args, 2, 1.0));
            },
            base)
        .method("setRadius", [](BlurShader& s, double v) { s.setRadius(v); })
        .method("setDirectionX", [](BlurShader& s, double v) { s.setDirectionX(v); })
        .method("setDirectionY", [](BlurShader& s, double v) { s.setDirectionY(v); });
    registry
        .define<SharpenShader>(
            path + "SharpenShader",
            [](runtime::Args args) { return std::make_shared<SharpenShader>(number(args, 0, 2.0)); }, base)
        .method("setAmount", [](SharpenShader& s, double v) { s.setAmount(v); });
    registry.define<BloomShader>(
        path + "BloomShader",
        [](runtime::Args args) {
            // Nine numbers told apart only by position. To change a late one, a script passes null
            // for those before it, as number() falls back on null: (null, null, 2) gives 0.25,
            // 0.004, 2.0 and the defaults for the rest.
            return std::make_shared<BloomShader>(
                number(args, 0, 0.25), number(args, 1, 0.004), number(args, 2, 4.0), number(args, 3, 3.0),
                number(args, 4, 0.4), number(args, 5, 0.6), number(args, 6, 0.012), number(args, 7, 0.009),
                number(args, 8, 0.0075));
        },
        base);
    registry
        .define<ScanlineShader>(
            path + "ScanlineShader",
            [](runtime::Args args) { return std::make_shared<ScanlineShader>(number(args, 0, 1.0)); }, base)
        .method("setScale", [](ScanlineShader& s, double v) { s.setScale(v); });
    registry
        .define<GrainShader>(
            path + "GrainShader",
            [](runtime::Args args) {
                // The second argument is a boolean among numbers, so it goes through flag(). For
                // example (0.1, null, 0.5) gives 0.1, false, 0.5, 1.6 and 1.0.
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
