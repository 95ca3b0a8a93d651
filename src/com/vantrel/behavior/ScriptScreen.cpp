/*
 * Gives scripts their calls for layer blending and fading, redirected drawing, camera and mouse
 * positions, key state, screen shake and colour filters. The calls mainly forward to the engine,
 * to Input or to a layer, and those that go through the engine pointer do nothing, or return 0 or
 * null, while it is unset. Drawing calls swap the target of the engine's shared g, and that choice
 * holds until something sets another. Camera and mouse values are divided by Engine::SCALE, so
 * they can be added to each other. Each colour filter comes from a matrix built for that one call.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/G.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/scene/Layer.h"
#include "com/vantrel/models/scene/TileLayer.h"
#include "com/vantrel/utils/ColorMatrix.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "platform/system/System.h"
#include "platform/ui/Mouse.h"

#include <cmath>

namespace com::vantrel::behavior {

using models::scene::Layer;
using utils::ColorMatrix;

namespace {

// Stores the address of the surface's graphics, so the sprite must stay alive for as long as g
// draws to it. A null surface leaves the previous target in place, which is why callers can pass
// an unset overlay.
void drawOn(platform::display::Sprite* surface) {
    if (Script::engine && Script::engine->g && surface) {
        Script::engine->g->graphics = &surface->graphics();
    }
}

// Both debug switches call this, so shapes drawn before the switch do not linger on the layer.
void clearDebugLayer() {
    if (!Engine::NO_PHYSICS && Script::engine && Script::engine->debugLayer) {
        Script::engine->debugLayer->graphics().clear();
    }
}

// UTF-8 of one code point; "" past the last one.
std::string utf8Of(int code) {
    std::string out;
    // A negative code wraps to a huge unsigned value, misses every range below and so gives an
    // empty string.
    const auto c = static_cast<unsigned>(code);
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // The lead byte carries the high bits and each later byte six more: 0xE9 becomes 0xC3
        // 0xA9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

Script::FilterPtr filterOf(ColorMatrix& matrix) {
    return matrix.getFilter();
}

// The entries are four rows of five, for red, green, blue and alpha: four input weights, then an
// offset on the 0 to 255 scale.
Script::FilterPtr fixedFilter(const ColorMatrix::Entries& entries) {
    ColorMatrix matrix;
    matrix.set(entries);
    return filterOf(matrix);
}

} // namespace

// --- Layers ---

void Script::setBlendModeForLayer(const LayerPtr& layer, platform::display::BlendMode mode) {
    if (!layer) {
        return;
    }
    layer->setBlendMode(mode);
    // The tiles are set separately from the layer itself; a layer of another type fails the cast
    // and only gets the first call.
    if (auto* actorLayer = dynamic_cast<Layer*>(layer.get()); actorLayer && actorLayer->tiles) {
        actorLayer->tiles->setBlendMode(mode);
    }
}

void Script::showTileLayer(const LayerPtr& layer) {
    if (layer) {
        layer->setAlpha(1);
    }
}

void Script::hideTileLayer(const LayerPtr& layer) {
    if (layer) {
        layer->setAlpha(0);
    }
}

// The tween is made on the first fade and reused afterwards, so the update callback is attached
// just once. The value is in alpha units, 0 to 1, and the duration in seconds.
void Script::fadeTileLayerTo(const LayerPtr& layer, double value, double duration,
                             const utils::motion::EasingFunction* easing) {
    if (!layer) {
        return;
    }
    if (!layer->alphaTween) {
        layer->alphaTween = std::make_shared<utils::motion::TweenFloat>();
        // The layer owns the tween and the tween owns the callback, so a shared pointer here would
        // form a cycle that keeps the layer alive. The raw tween pointer is enough because the
        // callback is stored in that same tween.
        std::weak_ptr<models::scene::layers::RegularLayer> weak = layer;
        utils::motion::TweenFloat* tween = layer->alphaTween.get();
        layer->alphaTween->doOnUpdate([weak, tween] {
            if (auto target = weak.lock()) {
                target->setAlpha(tween->value());
            }
        });
    }
    // Starting from the current alpha lets a new fade take over from a half-finished one without a
    // jump. Seconds become whole milliseconds, the fraction cut off: 1.5 gives 1500.
    layer->alphaTween->tween(layer->alpha(), value, easing, static_cast<int>(duration * 1000));
}

double Script::getTileLayerOpacity(const LayerPtr& layer) {
    // Returns a percentage, so an alpha of 0.25 reads as 25; a null layer reads the same as a
    // hidden one.
    return layer ? layer->alpha() * 100 : 0;
}

void Script::setDrawingLayer(const LayerPtr& layer) {
    // A null layer or one of another type fails the cast, and drawing stays where it was.
    if (auto* actorLayer = dynamic_cast<Layer*>(layer.get())) {
        drawOn(actorLayer->overlay.get());
    }
}

void Script::setDrawingLayerToActorLayer(const std::shared_ptr<models::Actor>& actor) {
    if (actor && actor->getLayer()) {
        drawOn(actor->getLayer()->overlay.get());
    }
}

void Script::setDrawingLayerToSceneLayer() {
    if (engine) {
        drawOn(engine->transitionLayer.get());
    }
}

// --- Screen and camera ---

double Script::getScreenX() {
    return Engine::cameraX / Engine::SCALE;
}

double Script::getScreenY() {
    return Engine::cameraY / Engine::SCALE;
}

double Script::getScreenXCenter() {
    // Dividing by 2.0 keeps the half pixel of an odd width: 321 adds 160.5.
    return getScreenX() + Engine::screenWidth / 2.0;
}

double Script::getScreenYCenter() {
    return getScreenY() + Engine::screenHeight / 2.0;
}

std::shared_ptr<models::Actor> Script::getCamera() {
    return engine ? engine->camera : nullptr;
}

// --- Input ---

bool Script::isCtrlDown() {
    // Either key counts, so shortcuts also work with the Command key.
    return Input::check(Engine::INTERNAL_CTRL) || Input::check(Engine::INTERNAL_COMMAND);
}

bool Script::isShiftDown() {
    return Input::check(Engine::INTERNAL_SHIFT);
}

void Script::simulateKeyPress(const std::string& controlName) {
    Input::simulateKeyPress(controlName);
}

void Script::simulateKeyRelease(const std::string& controlName) {
    Input::simulateKeyRelease(controlName);
}

bool Script::isKeyDown(const std::string& controlName) {
    return Input::check(controlName);
}

bool Script::isKeyPressed(const std::string& controlName) {
    return Input::pressed(controlName);
}

bool Script::isKeyReleased(const std::string& controlName) {
    return Input::released(controlName);
}

bool Script::isMouseDown() {
    return Input::mouseDown;
}

bool Script::isMousePressed() {
    return Input::mousePressed;
}

bool Script::isMouseReleased() {
    return Input::mouseReleased;
}

double Script::getMouseX() {
    return Input::mouseX / Engine::SCALE;
}

double Script::getMouseY() {
    return Input::mouseY / Engine::SCALE;
}

double Script::getMouseWorldX() {
    // Both terms are already divided by SCALE. With mouseX 100, cameraX 300 and a SCALE of 2 this
    // is 50 + 150 = 200.
    return getMouseX() + getScreenX();
}

double Script::getMouseWorldY() {
    return getMouseY() + getScreenY();
}

double Script::getMousePressedX() {
    // Returned as stored: unlike in getMouseX, no division by SCALE takes place here.
    return mpx;
}

double Script::getMousePressedY() {
    return mpy;
}

double Script::getMouseReleasedX() {
    return mrx;
}

double Script::getMouseReleasedY() {
    return mry;
}

void Script::showCursor() {
    platform::ui::Mouse::show();
}

void Script::hideCursor() {
    platform::ui::Mouse::hide();
}

std::string Script::charFromCharCode(int code) {
    // Control characters give an empty string: everything below the space, negatives included, and
    // the block from 127 to 159. So 9 gives nothing and 65 gives "A".
    if (code < 32 || (code >= 127 && code <= 159)) {
        return {};
    }
    return utf8Of(code);
}

// --- Screen shake and layer order ---

void Script::startShakingScreen(double intensity, double duration) {
    if (engine) {
        engine->shakeScreen(intensity, duration);
    }
}

void Script::stopShakingScreen() {
    if (engine) {
        engine->stopShakingScreen();
    }
}

int Script::getTopLayer() {
    return engine ? engine->getTopLayer() : 0;
}

int Script::getMiddleLayer() {
    return engine ? engine->getMiddleLayer() : 0;
}

int Script::getBottomLayer() {
    return engine ? engine->getBottomLayer() : 0;
}

// --- Debug drawing and quitting ---

void Script::enableDebugDrawing() {
    Engine::DEBUG_DRAW = true;
    clearDebugLayer();
}

void Script::disableDebugDrawing() {
    Engine::DEBUG_DRAW = false;
    clearDebugLayer();
}

void Script::exitGame() {
    platform::system::System::exit(0);
}

// --- Colour filters ---

Script::FilterPtr Script::createGrayscaleFilter() {
    // Each colour row is half the sum of red, green and blue, so (100, 60, 40) turns into 100 in
    // all three; the last row keeps alpha as it is.
    return fixedFilter({0.5, 0.5, 0.5, 0, 0, 0.5, 0.5, 0.5, 0, 0, 0.5, 0.5, 0.5, 0, 0, 0, 0, 0, 1, 0});
}

Script::FilterPtr Script::createSepiaFilter() {
    // The weights of each row add up to 1 and the offsets then warm the result: a grey of 100
    // becomes (130, 120, 100).
    return fixedFilter(
        {0.34, 0.33, 0.33, 0, 30, 0.33, 0.34, 0.33, 0, 20, 0.33, 0.33, 0.34, 0, 0, 0, 0, 0, 1, 0});
}

Script::FilterPtr Script::createNegativeFilter() {
    // Each colour becomes 255 minus itself, so 200 turns into 55, while alpha is untouched.
    return fixedFilter({-1, 0, 0, 0, 255, 0, -1, 0, 0, 255, 0, 0, -1, 0, 255, 0, 0, 0, 1, 0});
}

Script::FilterPtr Script::createTintFilter(int color, double amount) {
    ColorMatrix matrix;
    matrix.colorize(color, amount);
    return filterOf(matrix);
}

Script::FilterPtr Script::createHueFilter(double degrees) {
    ColorMatrix matrix;
    matrix.adjustHue(degrees);
    matrix.adjustSaturation(1);
    return filterOf(matrix);
}

Script::FilterPtr Script::createSaturationFilter(double percent) {
    ColorMatrix matrix;
    // Scripts pass a percentage and the matrix gets a fraction: 150 becomes 1.5.
    matrix.adjustSaturation(percent / 100);
    return filterOf(matrix);
}

Script::FilterPtr Script::createBrightnessFilter(double percent) {
    ColorMatrix matrix;
    matrix.adjustBrightness(percent / 100);
    return filterOf(matrix);
}

} // namespace com::vantrel::behavior
