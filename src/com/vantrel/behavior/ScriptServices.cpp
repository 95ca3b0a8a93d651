#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/behavior/TimedTask.h"
#include "com/vantrel/graphics/Handle.h"
#include "com/vantrel/graphics/transitions/Transition.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Atlas.h"
#include "com/vantrel/models/Font.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/Region.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/Sound.h"
#include "com/vantrel/models/actor/Group.h"
#include "com/vantrel/models/scene/layers/RegularLayer.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "platform/display/BlendMode.h"
#include "platform/display/DisplayObject.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassInfo.h"

namespace com::vantrel::behavior {

void Script::loadAtlas(int atlasID) {
    if (engine) {
        engine->atlasesToLoad[atlasID] = atlasID;
    }
}

void Script::unloadAtlas(int atlasID) {
    if (engine) {
        engine->atlasesToUnload[atlasID] = atlasID;
    }
}

bool Script::atlasIsLoaded(int atlasID) {
    const auto model = models::GameModel::get();
    if (!model) {
        return false;
    }
    const auto found = model->atlases.find(atlasID);
    return found != model->atlases.end() && found->second && found->second->active;
}

// --- Access by name ---

namespace {

using runtime::Args;
using runtime::Dynamic;
using DisplayHandle = graphics::Handle<platform::display::DisplayObject>;
using FilterHandle = graphics::Handle<platform::filters::BitmapFilter>;
using SceneHandle = graphics::Handle<models::Scene>;

Dynamic arg(Args args, std::size_t i) {
    return i < args.size() ? args[i] : Dynamic();
}

std::string text(Args args, std::size_t i) {
    return arg(args, i).toString();
}

double number(Args args, std::size_t i) {
    return arg(args, i).asFloat();
}

int integer(Args args, std::size_t i) {
    return arg(args, i).asInt();
}

// Display objects (layers, actors, regions) cross as handles; anything else, or another kind, is none.
template <class T>
std::shared_ptr<T> displayArg(Args args, std::size_t i) {
    const auto handle = arg(args, i).objectAs<DisplayHandle>();
    return handle ? std::dynamic_pointer_cast<T>(handle->object) : nullptr;
}

Dynamic displayResult(std::shared_ptr<platform::display::DisplayObject> object) {
    return object ? Dynamic(std::make_shared<DisplayHandle>(std::move(object))) : Dynamic();
}

Dynamic filterResult(std::shared_ptr<platform::filters::BitmapFilter> filter) {
    return Dynamic(std::make_shared<FilterHandle>(std::move(filter)));
}

Script::Color colorArg(Args args, std::size_t i) {
    const Dynamic value = arg(args, i);
    return value.isNull() ? Script::Color() : Script::Color(value.asInt());
}

std::optional<std::string> optionalText(Args args, std::size_t i) {
    const Dynamic value = arg(args, i);
    return value.isNull() ? std::nullopt : std::optional<std::string>(value.toString());
}

Script::TransitionPtr transitionArg(Args args, std::size_t i) {
    return arg(args, i).objectAs<graphics::transitions::Transition>();
}

// A blend mode by its number; an unknown number is the normal mode.
platform::display::BlendMode blendArg(Args args, std::size_t i) {
    const int mode = integer(args, i);
    const bool known = mode >= static_cast<int>(platform::display::BlendMode::ADD) &&
                       mode <= static_cast<int>(platform::display::BlendMode::SUBTRACT);
    return known ? static_cast<platform::display::BlendMode>(mode) : platform::display::BlendMode::NORMAL;
}

Script::SaveCallback callbackArg(Args args, std::size_t i) {
    const Dynamic callback = arg(args, i);
    if (!callback.isFunction()) {
        return {};
    }
    return [callback](bool success) {
        const Dynamic value(success);
        callback.ifFunction()->call(Args(&value, 1));
    };
}

template <class Run>
auto none(Run run) {
    return [run](Args args) {
        run(args);
        return Dynamic();
    };
}

void registerSoundsAndValues(runtime::ClassBuilder<Script>& script) {
    script.staticMethod("resetStatics", &Script::resetStatics)
        .staticMethod("mute", &Script::mute)
        .staticMethod("unmute", &Script::unmute)
        .staticMethod("getSound", &Script::getSound)
        .staticMethod("getSoundByName", &Script::getSoundByName)
        .staticMethod("playSound", &Script::playSound)
        .staticMethod("loopSound", &Script::loopSound)
        .staticMethod("playSoundOnChannel", &Script::playSoundOnChannel)
        .staticMethod("loopSoundOnChannel", &Script::loopSoundOnChannel)
        .staticMethod("stopSoundOnChannel", &Script::stopSoundOnChannel)
        .staticMethod("pauseSoundOnChannel", &Script::pauseSoundOnChannel)
        .staticMethod("resumeSoundOnChannel", &Script::resumeSoundOnChannel)
        .staticMethod("setPositionForChannel", &Script::setPositionForChannel)
        .staticMethod("getPositionForChannel", &Script::getPositionForChannel)
        .staticMethod("getSoundLengthForChannel", &Script::getSoundLengthForChannel)
        .staticMethod("getSoundLength", &Script::getSoundLength)
        .staticMethod("setVolumeForChannel", &Script::setVolumeForChannel)
        .staticMethod("setPanningForChannel", &Script::setPanningForChannel)
        .staticMethod("stopAllSounds", &Script::stopAllSounds)
        .staticMethod("setVolumeForAllSounds", &Script::setVolumeForAllSounds)
        .staticMethod("fadeInSoundOnChannel", &Script::fadeInSoundOnChannel)
        .staticMethod("fadeOutSoundOnChannel", &Script::fadeOutSoundOnChannel)
        .staticMethod("fadeSoundOnChannel", &Script::fadeSoundOnChannel)
        .staticMethod("fadeInForAllSounds", &Script::fadeInForAllSounds)
        .staticMethod("fadeOutForAllSounds", &Script::fadeOutForAllSounds)
        .staticMethod("fadeForAllSounds", &Script::fadeForAllSounds)
        .staticMethod("runLater",
                      [](Args a) {
                          return Dynamic(Script::runLater(number(a, 0), arg(a, 1), displayArg<models::Actor>(a, 2)));
                      })
        .staticMethod("runPeriodically",
                      [](Args a) {
                          return Dynamic(
                              Script::runPeriodically(number(a, 0), arg(a, 1), displayArg<models::Actor>(a, 2)));
                      })
        .staticMethod("getStepSize", &Script::getStepSize)
        .staticMethod("sameAs", &Script::sameAs)
        .staticMethod("sameAsAny", &Script::sameAsAny)
        .staticMethod("asBoolean", &Script::asBoolean)
        .staticMethod("strCompare",
                      [](Args a) { return Dynamic(Script::strCompare(text(a, 0), text(a, 1), integer(a, 2))); })
        .staticMethod("strCompareBefore",
                      [](Args a) { return Dynamic(Script::strCompareBefore(text(a, 0), text(a, 1))); })
        .staticMethod("strCompareAfter",
                      [](Args a) { return Dynamic(Script::strCompareAfter(text(a, 0), text(a, 1))); })
        .staticMethod("asNumber", &Script::asNumber)
        .staticMethod("isPrimitive", &Script::isPrimitive)
        .staticMethod("hasValue", &Script::hasValue)
        .staticMethod("getDefaultValue", &Script::getDefaultValue)
        .staticMethod("getGroupByName", [](Args a) { return Dynamic(Script::getGroupByName(text(a, 0))); })
        .staticMethod("getRegion", [](Args a) { return displayResult(Script::getRegion(integer(a, 0))); })
        .staticMethod("getAllRegions",
                      [](Args) {
                          Dynamic list = Dynamic::newArray();
                          for (const auto& region : Script::getAllRegions()) {
                              list.push(displayResult(region));
                          }
                          return list;
                      })
        .staticMethod("isInRegion",
                      [](Args a) {
                          return Dynamic(
                              Script::isInRegion(displayArg<models::Actor>(a, 0), displayArg<models::Region>(a, 1)));
                      })
        .staticMethod("saveGame", none([](Args a) { Script::saveGame(text(a, 0), callbackArg(a, 1)); }))
        .staticMethod("loadGame", none([](Args a) { Script::loadGame(text(a, 0), callbackArg(a, 1)); }))
        .staticMethod("saveData",
                      none([](Args a) { Script::saveData(text(a, 0), text(a, 1), arg(a, 2), callbackArg(a, 3)); }))
        .staticMethod("loadData",
                      [](Args a) { return Script::loadData(text(a, 0), text(a, 1), callbackArg(a, 2)); })
        .staticMethod("checkData", [](Args a) { return Dynamic(Script::checkData(text(a, 0), text(a, 1))); });
}

void registerScenes(runtime::ClassBuilder<Script>& script) {
    script
        .staticMethod("getScene",
                      [](Args) {
                          auto scene = Script::getScene();
                          return scene ? Dynamic(std::make_shared<SceneHandle>(std::move(scene))) : Dynamic();
                      })
        .staticMethod("getCurrentScene", &Script::getCurrentScene)
        .staticMethod("getCurrentSceneName", &Script::getCurrentSceneName)
        .staticMethod("getIDForScene", &Script::getIDForScene)
        .staticMethod("getSceneWidth", &Script::getSceneWidth)
        .staticMethod("getSceneHeight", &Script::getSceneHeight)
        .staticMethod("getTileWidth", &Script::getTileWidth)
        .staticMethod("getTileHeight", &Script::getTileHeight)
        .staticMethod("switchScene", none([](Args a) {
                          Script::switchScene(integer(a, 0), transitionArg(a, 1), transitionArg(a, 2));
                      }))
        .staticMethod("reloadCurrentScene",
                      none([](Args a) { Script::reloadCurrentScene(transitionArg(a, 0), transitionArg(a, 1)); }));
    using Colored = Script::TransitionPtr (*)(double, Script::Color);
    const std::pair<const char*, Colored> colored[] = {
        {"createBubblesOut", &Script::createBubblesOut},     {"createBubblesIn", &Script::createBubblesIn},
        {"createBlindsOut", &Script::createBlindsOut},       {"createBlindsIn", &Script::createBlindsIn},
        {"createRectangleOut", &Script::createRectangleOut}, {"createRectangleIn", &Script::createRectangleIn},
        {"createCircleOut", &Script::createCircleOut},       {"createCircleIn", &Script::createCircleIn},
        {"createFadeOut", &Script::createFadeOut},           {"createFadeIn", &Script::createFadeIn},
    };
    for (const auto& entry : colored) {
        const Colored make = entry.second;
        script.staticMethod(entry.first, [make](Args a) { return Dynamic(make(number(a, 0), colorArg(a, 1))); });
    }
    script.staticMethod("createPixelizeOut", &Script::createPixelizeOut)
        .staticMethod("createPixelizeIn", &Script::createPixelizeIn)
        .staticMethod("createSlideTransition", &Script::createSlideTransition)
        .staticMethod("createSlideUpTransition", &Script::createSlideUpTransition)
        .staticMethod("createSlideDownTransition", &Script::createSlideDownTransition)
        .staticMethod("createSlideLeftTransition", &Script::createSlideLeftTransition)
        .staticMethod("createSlideRightTransition", &Script::createSlideRightTransition)
        .staticMethod("createCrossfadeTransition", &Script::createCrossfadeTransition);
}

void registerScreen(runtime::ClassBuilder<Script>& script) {
    using Layer = models::scene::layers::RegularLayer;
    script
        .staticMethod("setBlendModeForLayer",
                      none([](Args a) { Script::setBlendModeForLayer(displayArg<Layer>(a, 0), blendArg(a, 1)); }))
        .staticMethod("showTileLayer", none([](Args a) { Script::showTileLayer(displayArg<Layer>(a, 0)); }))
        .staticMethod("hideTileLayer", none([](Args a) { Script::hideTileLayer(displayArg<Layer>(a, 0)); }))
        .staticMethod("fadeTileLayerTo", none([](Args a) {
                          Script::fadeTileLayerTo(displayArg<Layer>(a, 0), number(a, 1), number(a, 2),
                                                  utils::motion::Easing::get(text(a, 3)));
                      }))
        .staticMethod("getTileLayerOpacity",
                      [](Args a) { return Dynamic(Script::getTileLayerOpacity(displayArg<Layer>(a, 0))); })
        .staticMethod("setDrawingLayer", none([](Args a) { Script::setDrawingLayer(displayArg<Layer>(a, 0)); }))
        .staticMethod("setDrawingLayerToActorLayer",
                      none([](Args a) { Script::setDrawingLayerToActorLayer(displayArg<models::Actor>(a, 0)); }))
        .staticMethod("setDrawingLayerToSceneLayer", &Script::setDrawingLayerToSceneLayer)
        .staticMethod("getScreenX", &Script::getScreenX)
        .staticMethod("getScreenY", &Script::getScreenY)
        .staticMethod("getScreenXCenter", &Script::getScreenXCenter)
        .staticMethod("getScreenYCenter", &Script::getScreenYCenter)
        .staticMethod("getCamera", [](Args) { return displayResult(Script::getCamera()); })
        .staticMethod("isCtrlDown", &Script::isCtrlDown)
        .staticMethod("isShiftDown", &Script::isShiftDown)
        .staticMethod("simulateKeyPress", &Script::simulateKeyPress)
        .staticMethod("simulateKeyRelease", &Script::simulateKeyRelease)
        .staticMethod("isKeyDown", &Script::isKeyDown)
        .staticMethod("isKeyPressed", &Script::isKeyPressed)
        .staticMethod("isKeyReleased", &Script::isKeyReleased)
        .staticMethod("isMouseDown", &Script::isMouseDown)
        .staticMethod("isMousePressed", &Script::isMousePressed)
        .staticMethod("isMouseReleased", &Script::isMouseReleased)
        .staticMethod("getMouseX", &Script::getMouseX)
        .staticMethod("getMouseY", &Script::getMouseY)
        .staticMethod("getMouseWorldX", &Script::getMouseWorldX)
        .staticMethod("getMouseWorldY", &Script::getMouseWorldY)
        .staticMethod("getMousePressedX", &Script::getMousePressedX)
        .staticMethod("getMousePressedY", &Script::getMousePressedY)
        .staticMethod("getMouseReleasedX", &Script::getMouseReleasedX)
        .staticMethod("getMouseReleasedY", &Script::getMouseReleasedY)
        .staticMethod("showCursor", &Script::showCursor)
        .staticMethod("hideCursor", &Script::hideCursor)
        .staticMethod("charFromCharCode", &Script::charFromCharCode)
        .staticMethod("startShakingScreen",
                      none([](Args a) {
                          // Missing arguments take the defaults, not 0.
                          Script::startShakingScreen(a.size() > 0 ? number(a, 0) : 0.05,
                                                     a.size() > 1 ? number(a, 1) : 0.5);
                      }))
        .staticMethod("stopShakingScreen", &Script::stopShakingScreen)
        .staticMethod("getTopLayer", &Script::getTopLayer)
        .staticMethod("getMiddleLayer", &Script::getMiddleLayer)
        .staticMethod("getBottomLayer", &Script::getBottomLayer)
        .staticMethod("showAlert", &Script::showAlert)
        .staticMethod("vibrate", &Script::vibrate)
        .staticMethod("showKeyboard", &Script::showKeyboard)
        .staticMethod("hideKeyboard", &Script::hideKeyboard)
        .staticMethod("setKeyboardText", &Script::setKeyboardText)
        .staticMethod("setIconBadgeNumber", &Script::setIconBadgeNumber)
        .staticMethod("enableDebugDrawing", &Script::enableDebugDrawing)
        .staticMethod("disableDebugDrawing", &Script::disableDebugDrawing)
        .staticMethod("gameURL", &Script::gameURL)
        .staticMethod("exitGame", &Script::exitGame)
        .staticMethod("createGrayscaleFilter", [](Args) { return filterResult(Script::createGrayscaleFilter()); })
        .staticMethod("createSepiaFilter", [](Args) { return filterResult(Script::createSepiaFilter()); })
        .staticMethod("createNegativeFilter", [](Args) { return filterResult(Script::createNegativeFilter()); })
        .staticMethod("createTintFilter",
                      [](Args a) {
                          return filterResult(Script::createTintFilter(integer(a, 0), a.size() > 1 ? number(a, 1) : 1));
                      })
        .staticMethod("createHueFilter", [](Args a) { return filterResult(Script::createHueFilter(number(a, 0))); })
        .staticMethod("createSaturationFilter",
                      [](Args a) { return filterResult(Script::createSaturationFilter(number(a, 0))); })
        .staticMethod("createBrightnessFilter",
                      [](Args a) { return filterResult(Script::createBrightnessFilter(number(a, 0))); });
}

void registerGameAndWeb(runtime::ClassBuilder<Script>& script) {
    script.staticMethod("getFont", &Script::getFont)
        .staticMethod("pause", &Script::pause)
        .staticMethod("unpause", &Script::unpause)
        .staticMethod("toggleFullScreen", &Script::toggleFullScreen)
        .staticMethod("pauseAll", &Script::pauseAll)
        .staticMethod("unpauseAll", &Script::unpauseAll)
        .staticMethod("getScreenWidth", &Script::getScreenWidth)
        .staticMethod("getScreenHeight", &Script::getScreenHeight)
        .staticMethod("getStageWidth", &Script::getStageWidth)
        .staticMethod("getStageHeight", &Script::getStageHeight)
        .staticMethod("setOffscreenTolerance", &Script::setOffscreenTolerance)
        .staticMethod("isTransitioning", &Script::isTransitioning)
        .staticMethod("setTimeScale", &Script::setTimeScale)
        .staticMethod("randomFloat", &Script::randomFloat)
        .staticMethod("randomFloatBetween", &Script::randomFloatBetween)
        .staticMethod("randomInt", &Script::randomInt)
        .staticMethod("openURLInBrowser", &Script::openURLInBrowser)
        .staticMethod("visitURL", &Script::visitURL)
        .staticMethod("postToURL",
                      none([](Args a) { Script::postToURL(text(a, 0), optionalText(a, 1), arg(a, 2)); }))
        .staticMethod("defaultURLHandler", &Script::defaultURLHandler)
        .staticMethod("convertToPseudoUnicode", &Script::convertToPseudoUnicode)
        .staticMethod("simpleTweet", &Script::simpleTweet);
}

void registerServices(runtime::ClassBuilder<Script>& script) {
    script.staticMethod("newgroundsSetMedalPosition", &Script::newgroundsSetMedalPosition)
        .staticMethod("newgroundsUnlockMedal", &Script::newgroundsUnlockMedal)
        .staticMethod("newgroundsSubmitScore", &Script::newgroundsSubmitScore)
        .staticMethod("newgroundsShowScore", &Script::newgroundsShowScore)
        .staticMethod("newgroundsHelper", &Script::newgroundsHelper)
        .staticMethod("kongregateInitAPI", &Script::kongregateInitAPI)
        .staticMethod("kongregateSubmitStat", &Script::kongregateSubmitStat)
        .staticMethod("kongregateIsGuest", &Script::kongregateIsGuest)
        .staticMethod("kongregateGetUsername", &Script::kongregateGetUsername)
        .staticMethod("kongregateGetUserID", &Script::kongregateGetUserID)
        .staticMethod("initGooglePlayGames", &Script::initGooglePlayGames)
        .staticMethod("stopGooglePlayGames", &Script::stopGooglePlayGames)
        .staticMethod("getGPGConnectionInfo", &Script::getGPGConnectionInfo)
        .staticMethod("showGPGAchievements", &Script::showGPGAchievements)
        .staticMethod("showGPGLeaderboards", &Script::showGPGLeaderboards)
        .staticMethod("showGPGLeaderboard", &Script::showGPGLeaderboard)
        .staticMethod("showGPGQuests", &Script::showGPGQuests)
        .staticMethod("unlockGPGAchievement", &Script::unlockGPGAchievement)
        .staticMethod("incrementGPGAchievement", &Script::incrementGPGAchievement)
        .staticMethod("submitGPGScore", &Script::submitGPGScore)
        .staticMethod("updateGPGEvent", &Script::updateGPGEvent)
        .staticMethod("getCompletedGPGQuests", &Script::getCompletedGPGQuests)
        .staticMethod("gameCenterInitialize", &Script::gameCenterInitialize)
        .staticMethod("gameCenterIsAuthenticated", &Script::gameCenterIsAuthenticated)
        .staticMethod("gameCenterGetPlayerName", &Script::gameCenterGetPlayerName)
        .staticMethod("gameCenterGetPlayerID", &Script::gameCenterGetPlayerID)
        .staticMethod("gameCenterShowLeaderboard", &Script::gameCenterShowLeaderboard)
        .staticMethod("gameCenterShowAchievements", &Script::gameCenterShowAchievements)
        .staticMethod("gameCenterSubmitScore", &Script::gameCenterSubmitScore)
        .staticMethod("gameCenterSubmitAchievement", &Script::gameCenterSubmitAchievement)
        .staticMethod("gameCenterResetAchievements", &Script::gameCenterResetAchievements)
        .staticMethod("gameCenterShowBanner", &Script::gameCenterShowBanner)
        .staticMethod("loadAtlas", &Script::loadAtlas)
        .staticMethod("unloadAtlas", &Script::unloadAtlas)
        .staticMethod("atlasIsLoaded", &Script::atlasIsLoaded);
}

} // namespace

void Script::registerStatics(runtime::ClassInfo& info) {
    runtime::ClassBuilder<Script> script(info);
    script.staticField("mpx", &mpx).staticField("mpy", &mpy).staticField("mrx", &mrx).staticField("mry", &mry);
    registerSoundsAndValues(script);
    registerScenes(script);
    registerScreen(script);
    registerGameAndWeb(script);
    registerServices(script);
}

} // namespace com::vantrel::behavior
