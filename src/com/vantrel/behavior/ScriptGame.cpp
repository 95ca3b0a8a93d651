/*
 * Gives scripts access to pausing, screen and stage sizes, and random numbers. Much of the state
 * is static on Engine, so those calls work before an engine exists, while the others do nothing or
 * return false without one. The random methods first ask scriptedRandom, if set, and fall back to
 * a generator draw when it returns no value.
 */
#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/transitions/Transition.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Font.h"
#include "platform/display/Stage.h"
#include "platform/system/System.h"
#include "runtime/Trace.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace com::vantrel::behavior {

namespace {

// Without an engine (tools, tests of plain values) a source of the same kind, seeded the same way.
std::mt19937& randomSource() {
    if (Script::engine) {
        return Script::engine->randomSource();
    }
    // Static, so it is seeded once and later calls continue the same sequence.
    static std::mt19937 spare(platform::system::System::entropySeed());
    return spare;
}

} // namespace

std::shared_ptr<models::Font> Script::getFont(int fontID) {
    const auto data = Data::get();
    return data ? std::dynamic_pointer_cast<models::Font>(data->resources.get(fontID)) : nullptr;
}

void Script::pause() {
    if (engine) {
        engine->pause();
    }
}

void Script::unpause() {
    if (engine) {
        engine->unpause();
    }
}

void Script::toggleFullScreen() {
    if (engine) {
        engine->toggleFullScreen();
    }
}

// Sets only the shared flag and makes no call on the engine, unlike pause; createRecycledActor
// reads this flag to pause new actors.
void Script::pauseAll() {
    Engine::paused = true;
}

void Script::unpauseAll() {
    Engine::paused = false;
}

int Script::getScreenWidth() {
    return Engine::screenWidth;
}

int Script::getScreenHeight() {
    return Engine::screenHeight;
}

int Script::getStageWidth() {
    return Engine::stage ? Engine::stage->stageWidth() : 0;
}

int Script::getStageHeight() {
    return Engine::stage ? Engine::stage->stageHeight() : 0;
}

// The parameters run top, left, bottom, right, and all four are ints, so swapped arguments compile
// without complaint.
void Script::setOffscreenTolerance(int top, int left, int bottom, int right) {
    Engine::paddingTop = top;
    Engine::paddingLeft = left;
    Engine::paddingBottom = bottom;
    Engine::paddingRight = right;
}

bool Script::isTransitioning() {
    return engine && engine->isTransitioning();
}

void Script::setTimeScale(double scale) {
    Engine::timeScale = scale;
}

std::function<std::optional<double>()> Script::scriptedRandom;

double Script::randomFloat() {
    if (scriptedRandom) {
        if (const std::optional<double> value = scriptedRandom()) {
            return *value;
        }
    }
    // One 32-bit draw: never 1.
    return static_cast<double>(randomSource()()) / 4294967296.0;
}

double Script::randomFloatBetween(double low, double high) {
    const double lo = std::min(low, high);
    const double hi = std::max(low, high);
    // A scripted value counts as the finished result here, not as a draw from 0 to 1, so it is
    // returned without scaling or a range check.
    if (scriptedRandom) {
        if (const std::optional<double> value = scriptedRandom()) {
            return *value;
        }
    }
    return lo + (hi - lo) * randomFloat();
}

int Script::randomInt(int low, int high) {
    if (scriptedRandom) {
        if (const std::optional<double> value = scriptedRandom()) {
            // The fraction is cut off before clamping: with bounds 1 and 6, a scripted 7.9 becomes
            // 7 and then 6.
            return std::clamp(static_cast<int>(*value), std::min(low, high), std::max(low, high));
        }
    }
    const auto lo = static_cast<double>(std::min(low, high));
    const auto hi = static_cast<double>(std::max(low, high));
    // In doubles, so the widest range still counts right.
    return static_cast<int>(lo + std::floor(randomFloat() * (hi - lo + 1)));
}

} // namespace com::vantrel::behavior
