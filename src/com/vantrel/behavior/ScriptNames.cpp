// The scripting interface by name: every static operation and value of Script on its class.
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/behavior/TimedTask.h"
#include "com/vantrel/graphics/BitmapWrapper.h"
#include "com/vantrel/graphics/Handle.h"
#include "com/vantrel/graphics/transitions/Transition.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Font.h"
#include "com/vantrel/models/Region.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/Sound.h"
#include "com/vantrel/models/Terrain.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "com/vantrel/models/actor/Collision.h"
#include "com/vantrel/models/actor/CollisionPoint.h"
#include "com/vantrel/models/actor/Group.h"
#include "com/vantrel/models/scene/Tile.h"
#include "com/vantrel/models/scene/TileLayer.h"
#include "com/vantrel/models/scene/layers/RegularLayer.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "platform/display/BitmapData.h"
#include "platform/display/BlendMode.h"
#include "platform/display/DisplayObject.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "runtime/ClassInfo.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace com::vantrel::behavior {

namespace {

using runtime::Args;
using runtime::Dynamic;
// Each instantiation is a type of its own, so a handle on a display object and a handle on an
// actor do not match each other. That is why objectArg below asks for more than one handle type.
template <class T>
using Handle = graphics::Handle<T>;
using DisplayHandle = Handle<platform::display::DisplayObject>;
using platform::display::BitmapData;
using platform::display::DisplayObject;
using platform::filters::BitmapFilter;

// Lets a script pass fewer arguments than the operation has parameters: an index past the end
// reads as an empty value, and the conversion for that parameter decides what it becomes. Surplus
// arguments are never looked at, since callTyped asks only for the indices of the parameters.
Dynamic arg(Args args, std::size_t i) {
    return i < args.size() ? args[i] : Dynamic();
}

// --- Objects as values ---
// Runtime objects cross as themselves. Every other object crosses in a handle: display objects (actors,
// regions, layers) in a display handle, filters in a filter handle, anything else in a handle of its own
// type. A behaviour's own actor values are taken as well. A value of another kind arrives as none.
template <class T>
std::shared_ptr<T> objectArg(const Dynamic& value) {
    // The branch is chosen at compile time from T, so each parameter type carries only the lookups
    // that make sense for it.
    if constexpr (std::is_base_of_v<runtime::Object, T>) {
        return value.objectAs<T>();
    } else {
        // The handle of exactly this type is tried first and its content is passed on as it is,
        // even when the handle holds nothing.
        if (const auto handle = value.objectAs<Handle<T>>()) {
            return handle->object;
        }
        // objectResult wraps every display object in the common display handle, whatever its own
        // class. An actor that a script got from one operation therefore comes back as a
        // DisplayHandle, and the cast recovers the class this parameter needs.
        if constexpr (std::is_base_of_v<DisplayObject, T>) {
            // A display handle settles the matter: if its object is not a T the cast gives null,
            // and the actor lookup below is not tried.
            if (const auto handle = value.objectAs<DisplayHandle>()) {
                return std::dynamic_pointer_cast<T>(handle->object);
            }
            // Tested with Actor as the base, so this applies only where the parameter is an actor
            // or a class derived from it. A parameter that takes a plain DisplayObject accepts
            // handles only.
            if constexpr (std::is_base_of_v<models::Actor, T>) {
                return std::dynamic_pointer_cast<T>(models::Actor::fromValue(value));
            }
        }
        // Same pattern as for display objects: filters of every class travel in the handle of
        // their base and are cast back here, giving null for a filter of another class.
        if constexpr (std::is_base_of_v<BitmapFilter, T>) {
            if (const auto handle = value.objectAs<Handle<BitmapFilter>>()) {
                return std::dynamic_pointer_cast<T>(handle->object);
            }
        }
        return nullptr;
    }
}

// The reverse of objectArg; the two must agree on the handle type, or a value returned by one
// operation could not be passed to the next. The choice follows the static type T, not the
// object's actual class. For example, a shared_ptr<Actor> leaves as a DisplayHandle, and
// objectArg<Actor> unwraps it through its display branch.
template <class T>
Dynamic objectResult(std::shared_ptr<T> object) {
    // A null pointer becomes an empty value instead of a handle around nothing, so a script can
    // test the result itself for none.
    if (!object) {
        return {};
    }
    if constexpr (std::is_base_of_v<runtime::Object, T>) {
        return Dynamic(std::move(object));
    } else if constexpr (std::is_base_of_v<DisplayObject, T>) {
        // The move into the handle also converts the pointer to its base class. The control block
        // stays the same, so ownership is shared with whoever else holds the object.
        return Dynamic(std::make_shared<DisplayHandle>(std::move(object)));
    } else if constexpr (std::is_base_of_v<BitmapFilter, T>) {
        return Dynamic(std::make_shared<Handle<BitmapFilter>>(std::move(object)));
    } else {
        return Dynamic(std::make_shared<Handle<T>>(std::move(object)));
    }
}

// A handle on an object that lives elsewhere (a static, the world's joints, the engine).
template <class T>
std::shared_ptr<T> unowned(T* object) {
    // The aliasing constructor with an empty owner gives a pointer that is not null yet counts no
    // references and deletes nothing. Copies do not prolong the object's life, so it has to
    // outlive every handle made from it.
    return std::shared_ptr<T>(std::shared_ptr<void>(), object);
}

// --- Arguments: each converted to its parameter's type, none becoming 0, false or none ---

template <class T>
struct IsSharedPtr : std::false_type {};
// callTyped strips const and references before it asks for a conversion, so a parameter declared
// as const std::shared_ptr<T>& matches this specialization too.
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Holds what a raw pointer parameter points at for the length of the call.
template <class T>
struct Pointer {
    // The converted argument is a temporary of the call expression, so this reference keeps the
    // object alive until the operation has returned. The conversion yields only a pointer to
    // const, which means an operation taking a pointer to a mutable object does not compile
    // through this path.
    std::shared_ptr<T> held;
    operator const T*() const { return held.get(); }
};

// A blend mode by its number; an unknown number is the normal mode.
platform::display::BlendMode blendMode(const Dynamic& value) {
    using platform::display::BlendMode;
    const int mode = value.asInt();
    // The check relies on ADD and SUBTRACT being the lowest and highest enumerators with no gaps
    // between them. A mode added outside that range would be read as NORMAL until these bounds are
    // moved.
    const bool known =
        mode >= static_cast<int>(BlendMode::ADD) && mode <= static_cast<int>(BlendMode::SUBTRACT);
    return known ? static_cast<BlendMode>(mode) : BlendMode::NORMAL;
}

// Picks the conversion at compile time from the bare parameter type P. The returned type is not
// always P: text comes back as a string, a byte span as a vector and a raw pointer as a Pointer,
// each of which converts implicitly when the operation is called. Order matters, because the
// easing curve is itself a pointer and must be caught before the general pointer branch.
template <class P>
auto convert(const Dynamic& value) {
    if constexpr (std::is_same_v<P, Dynamic>) {
        return value;
    } else if constexpr (std::is_arithmetic_v<P>) {
        return value.as<P>();
    } else if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>) {
        // A string_view parameter is served by a string too. That string lives until the call
        // expression ends, so the operation may read the view but has to copy the text if it wants
        // to keep it.
        return value.toString();
    } else if constexpr (std::is_same_v<P, platform::display::BlendMode>) {
        return blendMode(value);
    } else if constexpr (IsOptional<P>::value) {
        // Keeps a missing argument apart from a zero. With an optional colour, leaving it out
        // gives an empty optional and the operation picks its own default, while passing 0 gives
        // an optional that holds 0.
        return value.isNull() ? P() : P(convert<typename P::value_type>(value));
    } else if constexpr (std::is_same_v<P, const utils::motion::EasingFunction*>) {
        // Curves by name; none and unknown names are the linear one.
        return utils::motion::Easing::get(value.toString());
    } else if constexpr (std::is_same_v<P, Script::SaveCallback>) {
        // The lambda captures the value by copy, so the script function stays reachable even if
        // the callback runs after the operation has returned. Args only views the local result,
        // which lives until the script function returns. A value that is not a function gives an
        // empty callback, which loadGame and loadData test for before calling.
        return value.isFunction() ? Script::SaveCallback([value](bool success) {
            const Dynamic result(success);
            value.ifFunction()->call(Args(&result, 1));
        })
                                  : Script::SaveCallback();
    } else if constexpr (std::is_same_v<P, std::span<const std::uint8_t>>) {
        // A span owns nothing, so the bytes are gathered in a vector that lives as long as the
        // call expression. Each element keeps only its low eight bits: 255 stays 255, 256 becomes
        // 0, 300 becomes 44 and -1 becomes 255.
        std::vector<std::uint8_t> bytes;
        for (int i = 0; i < value.length(); ++i) {
            bytes.push_back(static_cast<std::uint8_t>(value.at(i).asInt()));
        }
        return bytes;
    } else if constexpr (IsSharedPtr<P>::value) {
        return objectArg<typename P::element_type>(value);
    } else if constexpr (std::is_pointer_v<P>) {
        // The const of the pointed-at type is removed first, because objectArg and the handles are
        // written for the plain type; Pointer puts it back when it converts.
        return Pointer<std::remove_const_t<std::remove_pointer_t<P>>>{
            objectArg<std::remove_const_t<std::remove_pointer_t<P>>>(value)};
    } else {
        // The condition depends on P, so it is evaluated only when a type reaches this branch, and
        // sizeof is never 0. Listing an operation with an unsupported parameter type therefore
        // stops the build instead of failing when a script calls it.
        static_assert(!sizeof(P), "no conversion by name for this parameter type");
    }
}

// --- Results ---

template <class R>
Dynamic toDynamic(R&& result) {
    using V = std::remove_cvref_t<R>;
    // V is the result without const or reference, so an operation that returns a reference to a
    // shared pointer is handled like one that returns it by value: the pointer is copied and the
    // original is left alone.
    if constexpr (IsSharedPtr<V>::value) {
        return objectResult(std::forward<R>(result));
    } else if constexpr (std::is_same_v<V, std::vector<std::uint8_t>>) {
        // Has to come before the general container branch, which would also match this vector and
        // hand its bytes to objectResult. Each byte is pushed as an int from 0 to 255.
        Dynamic list = Dynamic::newArray();
        for (const std::uint8_t byte : result) {
            list.push(int(byte));
        }
        // Any other type with a value_type is taken as a list of shared pointers. A string has a
        // value_type too and is excluded here so that it goes out as text.
        return list;
    } else if constexpr (requires { typename V::value_type; } && !std::is_same_v<V, std::string>) {
        Dynamic list = Dynamic::newArray();
        // A null item becomes an empty element and is not skipped, so the script's list has the
        // same length and positions as the container.
        for (const auto& item : result) {
            list.push(objectResult(item));
        }
        return list;
    } else if constexpr (std::is_same_v<V, physics::common::math::PhVec2>) {
        // A copy: the world's own vector may go with the world.
        return Dynamic(std::make_shared<Handle<V>>(std::make_shared<V>(result)));
    } else {
        // Whatever is left must be something a Dynamic can be constructed from directly, such as a
        // number, a bool, a string or a Dynamic. A result type that is none of these fails to
        // compile here.
        return Dynamic(std::forward<R>(result));
    }
}

template <class R, class... P, std::size_t... I>
Dynamic callTyped(R (*fn)(P...), Args args, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        // An operation without a result still has to answer the script, which gets an empty value.
        fn(convert<std::remove_cvref_t<P>>(arg(args, I))...);
        return {};
    } else {
        return toDynamic(fn(convert<std::remove_cvref_t<P>>(arg(args, I))...));
    }
}

// Turns functions of differing signatures into the one callable type the class table stores. The
// signature is deduced from the pointer, so an overloaded name cannot be passed without choosing
// an overload. Default arguments are not part of a function pointer either: an omitted argument
// arrives as an empty value, so an operation with defaults needs a handwritten entry like the one
// for startShakingScreen.
template <class R, class... P>
runtime::ClassInfo::StaticMethod byName(R (*fn)(P...)) {
    return [fn](Args args) { return callTyped(fn, args, std::index_sequence_for<P...>{}); };
}

// The name is the operation's own, so the two cannot drift apart.
#define SCRIPT_STATIC(name)                                                                                  \
    { #name, byName(&Script::name) }

// Every static operation of the interface; the test checks the list against Script.h.
const std::vector<std::pair<const char*, runtime::ClassInfo::StaticMethod>>& operations() {
    // Built on the first call and kept for the rest of the process. The names are string literals,
    // so the stored pointers stay valid without copies.
    static const std::vector<std::pair<const char*, runtime::ClassInfo::StaticMethod>> table = {
        // Scene behaviours, game attributes, groups, statics.
        SCRIPT_STATIC(sceneHasBehavior),
        SCRIPT_STATIC(enableBehaviorForScene),
        SCRIPT_STATIC(disableBehaviorForScene),
        SCRIPT_STATIC(isBehaviorEnabledForScene),
        SCRIPT_STATIC(getValueForScene),
        SCRIPT_STATIC(setValueForScene),
        SCRIPT_STATIC(shoutToScene),
        SCRIPT_STATIC(sayToScene),
        SCRIPT_STATIC(setGameAttribute),
        SCRIPT_STATIC(getGameAttribute),
        SCRIPT_STATIC(setSavable),
        SCRIPT_STATIC(internalGetGroup),
        SCRIPT_STATIC(resetStatics),
        // Sounds.
        SCRIPT_STATIC(mute),
        SCRIPT_STATIC(unmute),
        SCRIPT_STATIC(getSound),
        SCRIPT_STATIC(getSoundByName),
        SCRIPT_STATIC(playSound),
        SCRIPT_STATIC(loopSound),
        SCRIPT_STATIC(playSoundOnChannel),
        SCRIPT_STATIC(loopSoundOnChannel),
        SCRIPT_STATIC(stopSoundOnChannel),
        SCRIPT_STATIC(pauseSoundOnChannel),
        SCRIPT_STATIC(resumeSoundOnChannel),
        SCRIPT_STATIC(setPositionForChannel),
        SCRIPT_STATIC(getPositionForChannel),
        SCRIPT_STATIC(getSoundLengthForChannel),
        SCRIPT_STATIC(getSoundLength),
        SCRIPT_STATIC(setVolumeForChannel),
        SCRIPT_STATIC(setPanningForChannel),
        SCRIPT_STATIC(stopAllSounds),
        SCRIPT_STATIC(setVolumeForAllSounds),
        SCRIPT_STATIC(fadeInSoundOnChannel),
        SCRIPT_STATIC(fadeOutSoundOnChannel),
        SCRIPT_STATIC(fadeSoundOnChannel),
        SCRIPT_STATIC(fadeInForAllSounds),
        SCRIPT_STATIC(fadeOutForAllSounds),
        SCRIPT_STATIC(fadeForAllSounds),
        // Timed tasks, value helpers, groups and regions, saving.
        SCRIPT_STATIC(runLater),
        SCRIPT_STATIC(runPeriodically),
        SCRIPT_STATIC(getStepSize),
        SCRIPT_STATIC(sameAs),
        SCRIPT_STATIC(sameAsAny),
        SCRIPT_STATIC(asBoolean),
        SCRIPT_STATIC(strCompare),
        SCRIPT_STATIC(strCompareBefore),
        SCRIPT_STATIC(strCompareAfter),
        SCRIPT_STATIC(asNumber),
        SCRIPT_STATIC(isPrimitive),
        SCRIPT_STATIC(hasValue),
        SCRIPT_STATIC(getDefaultValue),
        SCRIPT_STATIC(getGroupByName),
        SCRIPT_STATIC(getRegion),
        SCRIPT_STATIC(getAllRegions),
        SCRIPT_STATIC(isInRegion),
        SCRIPT_STATIC(getLastCreatedRegion),
        SCRIPT_STATIC(removeRegion),
        SCRIPT_STATIC(createBoxRegion),
        SCRIPT_STATIC(createCircularRegion),
        SCRIPT_STATIC(getActorsInRegion),
        SCRIPT_STATIC(saveGame),
        SCRIPT_STATIC(loadGame),
        SCRIPT_STATIC(saveData),
        SCRIPT_STATIC(loadData),
        SCRIPT_STATIC(checkData),
        // Backgrounds and images.
        SCRIPT_STATIC(setColorBackground),
        SCRIPT_STATIC(setScrollSpeedForBackground),
        SCRIPT_STATIC(setScrollFactorForLayer),
        SCRIPT_STATIC(changeBackground),
        SCRIPT_STATIC(changeBackgroundImage),
        SCRIPT_STATIC(addBackground),
        SCRIPT_STATIC(addBackgroundFromImage),
        SCRIPT_STATIC(addTileLayer),
        SCRIPT_STATIC(newImage),
        SCRIPT_STATIC(captureScreenshot),
        SCRIPT_STATIC(getImageForActor),
        SCRIPT_STATIC(getExternalImage),
        SCRIPT_STATIC(loadImageFromURL),
        SCRIPT_STATIC(getSubImage),
        SCRIPT_STATIC(resizeImage),
        SCRIPT_STATIC(imageGetPixel),
        SCRIPT_STATIC(drawImageOnImage),
        SCRIPT_STATIC(drawTextOnImage),
        SCRIPT_STATIC(clearImage),
        SCRIPT_STATIC(clearImagePartially),
        SCRIPT_STATIC(fillImage),
        SCRIPT_STATIC(filterImage),
        SCRIPT_STATIC(imageSetPixel),
        SCRIPT_STATIC(imageSwapColor),
        SCRIPT_STATIC(flipImageHorizontal),
        SCRIPT_STATIC(flipImageVertical),
        SCRIPT_STATIC(clearImageUsingMask),
        SCRIPT_STATIC(retainImageUsingMask),
        SCRIPT_STATIC(attachImageToActor),
        SCRIPT_STATIC(attachImageToHUD),
        SCRIPT_STATIC(attachImageToLayer),
        SCRIPT_STATIC(removeImage),
        SCRIPT_STATIC(setXForImage),
        SCRIPT_STATIC(setYForImage),
        SCRIPT_STATIC(setOriginForImage),
        SCRIPT_STATIC(setOrderForImage),
        SCRIPT_STATIC(getOrderForImage),
        SCRIPT_STATIC(bringImageBack),
        SCRIPT_STATIC(bringImageForward),
        SCRIPT_STATIC(bringImageToBack),
        SCRIPT_STATIC(bringImagetoFront),
        SCRIPT_STATIC(setFilterForImage),
        SCRIPT_STATIC(clearFiltersForImage),
        SCRIPT_STATIC(fadeImageTo),
        SCRIPT_STATIC(growImageTo),
        SCRIPT_STATIC(spinImageTo),
        SCRIPT_STATIC(spinImageBy),
        SCRIPT_STATIC(moveImageTo),
        SCRIPT_STATIC(moveImageBy),
        SCRIPT_STATIC(imageToText),
        SCRIPT_STATIC(imageFromText),
        SCRIPT_STATIC(toBase64),
        SCRIPT_STATIC(fromBase64),
        // Tiles.
        SCRIPT_STATIC(getTileLayerAt),
        SCRIPT_STATIC(getTilesetIDByName),
        SCRIPT_STATIC(getTileAt),
        SCRIPT_STATIC(tileExistsAt),
        SCRIPT_STATIC(getTileIDAt),
        SCRIPT_STATIC(getTileColIDAt),
        SCRIPT_STATIC(getTileDataAt),
        SCRIPT_STATIC(getTilesetIDAt),
        SCRIPT_STATIC(tileCollisionAt),
        SCRIPT_STATIC(getTilePosition),
        SCRIPT_STATIC(setTileAt),
        SCRIPT_STATIC(removeTileAt),
        SCRIPT_STATIC(getTileForCollision),
        SCRIPT_STATIC(getTileDataForCollision),
        SCRIPT_STATIC(getTilePositionForCollision),
        SCRIPT_STATIC(createDynamicTile),
        // Scenes and transitions.
        SCRIPT_STATIC(getScene),
        SCRIPT_STATIC(getCurrentScene),
        SCRIPT_STATIC(getCurrentSceneName),
        SCRIPT_STATIC(getIDForScene),
        SCRIPT_STATIC(getSceneWidth),
        SCRIPT_STATIC(getSceneHeight),
        SCRIPT_STATIC(getTileWidth),
        SCRIPT_STATIC(getTileHeight),
        SCRIPT_STATIC(switchScene),
        SCRIPT_STATIC(reloadCurrentScene),
        SCRIPT_STATIC(createPixelizeOut),
        SCRIPT_STATIC(createPixelizeIn),
        SCRIPT_STATIC(createBubblesOut),
        SCRIPT_STATIC(createBubblesIn),
        SCRIPT_STATIC(createBlindsOut),
        SCRIPT_STATIC(createBlindsIn),
        SCRIPT_STATIC(createRectangleOut),
        SCRIPT_STATIC(createRectangleIn),
        SCRIPT_STATIC(createCircleOut),
        SCRIPT_STATIC(createCircleIn),
        SCRIPT_STATIC(createFadeOut),
        SCRIPT_STATIC(createFadeIn),
        SCRIPT_STATIC(createSlideTransition),
        SCRIPT_STATIC(createSlideUpTransition),
        SCRIPT_STATIC(createSlideDownTransition),
        SCRIPT_STATIC(createSlideLeftTransition),
        SCRIPT_STATIC(createSlideRightTransition),
        SCRIPT_STATIC(createCrossfadeTransition),
        // Layers, screen, camera and input.
        SCRIPT_STATIC(setBlendModeForLayer),
        SCRIPT_STATIC(showTileLayer),
        SCRIPT_STATIC(hideTileLayer),
        SCRIPT_STATIC(fadeTileLayerTo),
        SCRIPT_STATIC(getTileLayerOpacity),
        SCRIPT_STATIC(setDrawingLayer),
        SCRIPT_STATIC(setDrawingLayerToActorLayer),
        SCRIPT_STATIC(setDrawingLayerToSceneLayer),
        SCRIPT_STATIC(getScreenX),
        SCRIPT_STATIC(getScreenY),
        SCRIPT_STATIC(getScreenXCenter),
        SCRIPT_STATIC(getScreenYCenter),
        SCRIPT_STATIC(getCamera),
        SCRIPT_STATIC(isCtrlDown),
        SCRIPT_STATIC(isShiftDown),
        SCRIPT_STATIC(simulateKeyPress),
        SCRIPT_STATIC(simulateKeyRelease),
        SCRIPT_STATIC(isKeyDown),
        SCRIPT_STATIC(isKeyPressed),
        SCRIPT_STATIC(isKeyReleased),
        SCRIPT_STATIC(isMouseDown),
        SCRIPT_STATIC(isMousePressed),
        SCRIPT_STATIC(isMouseReleased),
        SCRIPT_STATIC(getMouseX),
        SCRIPT_STATIC(getMouseY),
        SCRIPT_STATIC(getMouseWorldX),
        SCRIPT_STATIC(getMouseWorldY),
        SCRIPT_STATIC(getMousePressedX),
        SCRIPT_STATIC(getMousePressedY),
        SCRIPT_STATIC(getMouseReleasedX),
        SCRIPT_STATIC(getMouseReleasedY),
        SCRIPT_STATIC(showCursor),
        SCRIPT_STATIC(hideCursor),
        SCRIPT_STATIC(charFromCharCode),
        // Shake, layer order, devices, debug drawing, filters.
        {"startShakingScreen",
         [](Args a) {
             // Missing arguments take the defaults, not 0.
             Script::startShakingScreen(a.size() > 0 ? a[0].asFloat() : 0.05,
                                        a.size() > 1 ? a[1].asFloat() : 0.5);
             // Written out because this entry does not go through callTyped, which returns the
             // same empty value for operations without a result.
             return Dynamic();
         }},
        SCRIPT_STATIC(stopShakingScreen),
        SCRIPT_STATIC(getTopLayer),
        SCRIPT_STATIC(getMiddleLayer),
        SCRIPT_STATIC(getBottomLayer),
        SCRIPT_STATIC(showAlert),
        SCRIPT_STATIC(vibrate),
        SCRIPT_STATIC(showKeyboard),
        SCRIPT_STATIC(hideKeyboard),
        SCRIPT_STATIC(setKeyboardText),
        SCRIPT_STATIC(setIconBadgeNumber),
        SCRIPT_STATIC(enableDebugDrawing),
        SCRIPT_STATIC(disableDebugDrawing),
        SCRIPT_STATIC(gameURL),
        SCRIPT_STATIC(exitGame),
        SCRIPT_STATIC(createGrayscaleFilter),
        SCRIPT_STATIC(createSepiaFilter),
        SCRIPT_STATIC(createNegativeFilter),
        {"createTintFilter",
         [](Args a) {
             // The amount is 1 when the script passes only the colour. The test is on the number
             // of arguments, so an empty value passed explicitly counts as given and is converted
             // like any other.
             return objectResult(
                 Script::createTintFilter(arg(a, 0).asInt(), a.size() > 1 ? a[1].asFloat() : 1));
         }},
        SCRIPT_STATIC(createHueFilter),
        SCRIPT_STATIC(createSaturationFilter),
        SCRIPT_STATIC(createBrightnessFilter),
        // Game state, screen size, random numbers, web.
        SCRIPT_STATIC(getFont),
        SCRIPT_STATIC(pause),
        SCRIPT_STATIC(unpause),
        SCRIPT_STATIC(toggleFullScreen),
        SCRIPT_STATIC(pauseAll),
        SCRIPT_STATIC(unpauseAll),
        SCRIPT_STATIC(getScreenWidth),
        SCRIPT_STATIC(getScreenHeight),
        SCRIPT_STATIC(getStageWidth),
        SCRIPT_STATIC(getStageHeight),
        SCRIPT_STATIC(setOffscreenTolerance),
        SCRIPT_STATIC(isTransitioning),
        SCRIPT_STATIC(setTimeScale),
        SCRIPT_STATIC(randomFloat),
        SCRIPT_STATIC(randomFloatBetween),
        SCRIPT_STATIC(randomInt),
        SCRIPT_STATIC(openURLInBrowser),
        SCRIPT_STATIC(visitURL),
        SCRIPT_STATIC(postToURL),
        SCRIPT_STATIC(defaultURLHandler),
        SCRIPT_STATIC(convertToPseudoUnicode),
        SCRIPT_STATIC(simpleTweet),
        // Online services and atlases.
        SCRIPT_STATIC(newgroundsSetMedalPosition),
        SCRIPT_STATIC(newgroundsUnlockMedal),
        SCRIPT_STATIC(newgroundsSubmitScore),
        SCRIPT_STATIC(newgroundsShowScore),
        SCRIPT_STATIC(newgroundsHelper),
        SCRIPT_STATIC(kongregateInitAPI),
        SCRIPT_STATIC(kongregateSubmitStat),
        SCRIPT_STATIC(kongregateIsGuest),
        SCRIPT_STATIC(kongregateGetUsername),
        SCRIPT_STATIC(kongregateGetUserID),
        SCRIPT_STATIC(initGooglePlayGames),
        SCRIPT_STATIC(stopGooglePlayGames),
        SCRIPT_STATIC(getGPGConnectionInfo),
        SCRIPT_STATIC(showGPGAchievements),
        SCRIPT_STATIC(showGPGLeaderboards),
        SCRIPT_STATIC(showGPGLeaderboard),
        SCRIPT_STATIC(showGPGQuests),
        SCRIPT_STATIC(unlockGPGAchievement),
        SCRIPT_STATIC(incrementGPGAchievement),
        SCRIPT_STATIC(submitGPGScore),
        SCRIPT_STATIC(updateGPGEvent),
        SCRIPT_STATIC(getCompletedGPGQuests),
        SCRIPT_STATIC(gameCenterInitialize),
        SCRIPT_STATIC(gameCenterIsAuthenticated),
        SCRIPT_STATIC(gameCenterGetPlayerName),
        SCRIPT_STATIC(gameCenterGetPlayerID),
        SCRIPT_STATIC(gameCenterShowLeaderboard),
        SCRIPT_STATIC(gameCenterShowAchievements),
        SCRIPT_STATIC(gameCenterSubmitScore),
        SCRIPT_STATIC(gameCenterSubmitAchievement),
        SCRIPT_STATIC(gameCenterResetAchievements),
        SCRIPT_STATIC(gameCenterShowBanner),
        SCRIPT_STATIC(loadAtlas),
        SCRIPT_STATIC(unloadAtlas),
        SCRIPT_STATIC(atlasIsLoaded),
        // Actors and physics.
        SCRIPT_STATIC(createRecycledActor),
        SCRIPT_STATIC(createRecycledActorOnLayer),
        SCRIPT_STATIC(createActor),
        SCRIPT_STATIC(recycleActor),
        SCRIPT_STATIC(createActorInNextScene),
        SCRIPT_STATIC(getLastCreatedActor),
        SCRIPT_STATIC(getActorType),
        SCRIPT_STATIC(getActorTypeByName),
        SCRIPT_STATIC(getAllActorTypes),
        SCRIPT_STATIC(getActorsOfType),
        SCRIPT_STATIC(getActor),
        SCRIPT_STATIC(getActorGroup),
        SCRIPT_STATIC(setGravity),
        SCRIPT_STATIC(getGravity),
        SCRIPT_STATIC(enableContinuousCollisions),
        SCRIPT_STATIC(toPhysicalUnits),
        SCRIPT_STATIC(toPixelUnits),
        SCRIPT_STATIC(makeActorNotPassThroughTerrain),
        SCRIPT_STATIC(makeActorPassThroughTerrain),
    };
    // Safe to hand out by reference, since the table has static storage and is not changed after
    // it is built.
    return table;
}

#undef SCRIPT_STATIC

// --- Static values ---

template <class T>
void numberStatic(runtime::ClassInfo& info, std::string name, T* variable) {
    // Both closures hold the variable's address, not its value, so a script reads the current
    // number and its writes are seen by the C++ code at once. The variable has to exist for as
    // long as the class can be used.
    info.addStaticField(
        std::move(name), [variable] { return Dynamic(*variable); },
        [variable](const Dynamic& value) { *variable = value.as<T>(); });
}

// The getter captures the reference itself, so the argument has to be an object with static
// storage. A temporary would bind to the parameter just as well but be gone before the first read.
// With no setter supplied, the value is offered for reading only.
template <class T>
void constantStatic(runtime::ClassInfo& info, std::string name, const T& value) {
    info.addStaticField(
        std::move(name), [&value] { return Dynamic(value); }, nullptr);
}

// Written with a value of another kind, the static holds none.
template <class T>
void objectStatic(runtime::ClassInfo& info, std::string name, std::shared_ptr<T>* variable) {
    // The static shares ownership with the script's handle: a write replaces the static's pointer
    // and releases its share of the old object, while a read gives out another share.
    info.addStaticField(
        std::move(name), [variable] { return objectResult(*variable); },
        [variable](const Dynamic& value) { *variable = objectArg<T>(value); });
}

// Not owned: a plain pointer, or a holder that converts to and from one.
template <class T, class Held>
void pointerStatic(runtime::ClassInfo& info, std::string name, Held* variable) {
    // T has to be named by the caller, because it cannot be deduced when Held is a holder class. A
    // write stores just the address and drops the temporary shared pointer, so something else must
    // keep the object alive.
    info.addStaticField(
        std::move(name),
        [variable] {
            // Assigning to a plain T* triggers the holder's conversion when Held is not already a
            // pointer, which lets the null test and the wrapping below serve both cases.
            T* object = *variable;
            return object ? objectResult(unowned(object)) : Dynamic();
        },
        [variable](const Dynamic& value) { *variable = objectArg<T>(value).get(); });
}

// The scratch objects are values, never none: read, the static itself; written with a value of
// another kind, it is emptied.
template <class T>
void scratchStatic(runtime::ClassInfo& info, std::string name, T* variable) {
    // What a script reads refers to the static itself, so changes made through it alter the
    // scratch object the C++ code uses, and no copy is made.
    info.addStaticField(
        std::move(name), [variable] { return objectResult(unowned(variable)); },
        [variable](const Dynamic& value) {
            // A write copies the contents into the existing object and leaves its address
            // unchanged, so values read earlier go on referring to the same static and see the new
            // contents.
            const std::shared_ptr<T> given = objectArg<T>(value);
            *variable = given ? *given : T();
        });
}

} // namespace

// Binds the names to Script's static members by address, so nothing read here is frozen at
// registration. The helper chosen for each value decides what a read returns and what a write of
// the wrong kind leaves behind.
void Script::registerStatics(runtime::ClassInfo& info) {
    numberStatic(info, "mpx", &mpx);
    numberStatic(info, "mpy", &mpy);
    numberStatic(info, "mrx", &mrx);
    numberStatic(info, "mry", &mry);
    numberStatic(info, "imageApiAutoscale", &imageApiAutoscale);
    // The type is spelled out here and for the joint because pointerStatic cannot work it out from
    // the address of the member.
    pointerStatic<Engine>(info, "engine", &engine);
    objectStatic(info, "lastCreatedActor", &lastCreatedActor);
    pointerStatic<physics::dynamics::joints::PhJoint>(info, "lastCreatedJoint", &lastCreatedJoint);
    objectStatic(info, "lastCreatedRegion", &lastCreatedRegion);
    objectStatic(info, "lastCreatedTerrainRegion", &lastCreatedTerrainRegion);
    scratchStatic(info, "dummyVec", &dummyVec);
    scratchStatic(info, "dummyRect", &dummyRect);
    scratchStatic(info, "dummyPoint", &dummyPoint);
    // These members are bound by reference, so an entry added here must name a lasting constant
    // and not an expression that produces a temporary.
    constantStatic(info, "CHANNELS", CHANNELS);
    constantStatic(info, "BASE_64_ENCODINGS", BASE_64_ENCODINGS);
    constantStatic(info, "BASE_64_PADDING", BASE_64_PADDING);
    // One loop covers the whole table, so a new operation needs only its entry in operations() and
    // no change here.
    for (const auto& [name, operation] : operations()) {
        info.addStaticMethod(name, operation);
    }
}

} // namespace com::vantrel::behavior
