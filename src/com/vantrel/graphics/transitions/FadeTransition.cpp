#include "com/vantrel/graphics/transitions/FadeTransition.h"

#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/Linear.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "platform/display/Shape.h"

namespace com::vantrel::graphics::transitions {

// How far the shape reaches past the screen's right and bottom edges.
constexpr double marginUnits = 4;

FadeTransition::FadeTransition(double duration, int color, double beginAlpha, double endAlpha)
    : Transition(duration), color(color), m_beginAlpha(beginAlpha), m_endAlpha(endAlpha) {}

void FadeTransition::start() {
    active = true;
    rect = std::make_shared<platform::display::Shape>();
    // Set before the shape shows, so a fade-out never flashes its colour.
    rect->setAlpha(m_beginAlpha);
    fillRect(rect->graphics(), color, screenWidth() + marginUnits, screenHeight() + marginUnits);
    addToLayer(rect);
    rectAlpha = std::make_shared<utils::motion::TweenFloat>();
    driveBy(rectAlpha);
    rectAlpha->tween(m_beginAlpha, m_endAlpha, utils::motion::Easing::linear, tweenDuration());
}

void FadeTransition::update(double) {
    if (rect && rectAlpha) {
        rect->setAlpha(rectAlpha->value());
    }
}

void FadeTransition::cleanup() {
    removeFromLayer(rect);
}

} // namespace com::vantrel::graphics::transitions
