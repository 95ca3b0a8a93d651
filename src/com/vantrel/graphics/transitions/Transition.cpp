/*
 * Holds what the kinds share: the active and complete flags, access to the engine's layers, and
 * the link from a tween to the end of a transition. A kind's start hands its tween to driveBy and
 * then runs it; when the tween completes, stop sets complete, and active stays set until
 * deactivate.
 */
#include "com/vantrel/graphics/transitions/Transition.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/utils/detail/Truncate.h"
#include "com/vantrel/utils/motion/TweenManager.h"
#include "com/vantrel/utils/motion/TweenObject.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "runtime/Trace.h"

namespace com::vantrel::graphics::transitions {

using utils::detail::truncToInt;

const std::string Transition::IN = "in";
const std::string Transition::OUT = "out";
const std::string Transition::THROUGH = "through";

// Only exactly 0 counts: 0.0004 seconds sets neither flag, though tweenDuration makes 0 ms of it.
Transition::Transition(double duration)
    : duration(duration), active(duration == 0), complete(duration == 0) {}

Transition::~Transition() {
    // The callback holds a bare this, so a tween left running would call stop on a destroyed
    // object.
    if (m_driver) {
        utils::motion::TweenManager::cancel(*m_driver);
    }
}

double Transition::screenWidth() {
    return Engine::screenWidth * Engine::SCALE;
}

double Transition::screenHeight() {
    return Engine::screenHeight * Engine::SCALE;
}

std::shared_ptr<platform::display::BitmapData> Transition::newScreenBitmap() {
    return std::make_shared<platform::display::BitmapData>(truncToInt(screenWidth()),
                                                           truncToInt(screenHeight()));
}

void Transition::drawScene(platform::display::BitmapData& image) {
    // Without an engine the image keeps what it held.
    if (Engine* engine = Engine::engine) {
        image.draw(engine->colorLayer);
        image.draw(engine->master);
    }
}

void Transition::fillRect(platform::display::Graphics& g, int color, double width, double height) {
    g.beginFill(static_cast<std::uint32_t>(color), 1);
    g.drawRect(0, 0, width, height);
    g.endFill();
}

void Transition::addToLayer(const std::shared_ptr<platform::display::DisplayObject>& object) {
    if (Engine::engine && Engine::engine->transitionLayer) {
        Engine::engine->transitionLayer->addChild(object);
    }
}

void Transition::removeChild(const std::shared_ptr<platform::display::DisplayObject>& object) {
    if (Engine::engine && Engine::engine->transitionLayer) {
        Engine::engine->transitionLayer->removeChild(object);
    }
}

bool Transition::takeDirection(const std::string& value) {
    // Kept even when refused; "through" is refused too.
    direction = value;
    if (value == IN || value == OUT) {
        return true;
    }
    runtime::trace("Invalid transition direction: " + value);
    complete = true;
    return false;
}

void Transition::driveBy(std::shared_ptr<utils::motion::TweenObject> tween) {
    // On a second start the earlier tween is cancelled, or its completion would end the new run
    // early.
    if (m_driver && m_driver != tween) {
        utils::motion::TweenManager::cancel(*m_driver);
    }
    m_driver = std::move(tween);
    m_driver->doOnComplete([this] { stop(); });
}

int Transition::tweenDuration() const {
    // 1.2345 seconds gives 1234.
    return truncToInt(duration * 1000);
}

} // namespace com::vantrel::graphics::transitions
