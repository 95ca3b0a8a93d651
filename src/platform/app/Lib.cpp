/*
 * Forwards each static call to the class that does the work, namely the root container, the system
 * timer or the URL navigator, and keeps no state.
 */
#include "platform/app/Lib.h"

#include "platform/display/Root.h"
#include "platform/net/URLNavigator.h"
#include "platform/system/System.h"

namespace platform::app {

std::shared_ptr<display::Sprite> Lib::current() {
    return display::Root::current();
}

int Lib::getTimer() {
    return system::System::getTimer();
}

void Lib::navigateToURL(const net::URLRequest& request, const std::string&) {
    net::URLNavigator::navigate(request);
}

void Lib::resetCurrent() {
    display::Root::reset();
}

} // namespace platform::app
