/*
 * Holds two process-wide settings: a touch switch that starts off, and an input mode that starts
 * as "gesture" and is handed back as set.
 */
#include "platform/ui/Multitouch.h"

namespace platform::ui {
namespace {

bool touchOn = false;

std::string& mode() {
    static std::string value = "gesture";
    return value;
}

} // namespace

bool Multitouch::supportsTouchEvents() {
    return touchOn;
}

void Multitouch::setSupportsTouchEvents(bool on) {
    touchOn = on;
}

const std::string& Multitouch::inputMode() {
    return mode();
}

void Multitouch::setInputMode(const std::string& value) {
    mode() = value;
}

} // namespace platform::ui
