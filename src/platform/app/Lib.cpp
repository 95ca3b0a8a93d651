#include "platform/app/Lib.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/LoaderInfo.h"
#include "platform/display/Sprite.h"
#include "platform/net/URLNavigator.h"
#include "platform/system/System.h"

namespace platform::app {

namespace {

std::shared_ptr<display::Sprite>& currentSlot() {
    static std::shared_ptr<display::Sprite> current;
    return current;
}

} // namespace

std::shared_ptr<display::Sprite> Lib::current() {
    auto& slot = currentSlot();
    if (!slot) {
        slot = std::make_shared<display::Sprite>();
        slot->setLoaderInfo(std::make_shared<display::LoaderInfo>());
    }
    return slot;
}

int Lib::getTimer() {
    return system::System::getTimer();
}

void Lib::navigateToURL(const net::URLRequest& request, const std::string&) {
    net::URLNavigator::navigate(request);
}

void Lib::resetCurrent() {
    auto& slot = currentSlot();
    if (slot && slot->parent()) {
        slot->parent()->removeChild(slot);
    }
    slot.reset();
}

} // namespace platform::app
