/*
 * Passes loading progress on to the root container's loader info and finally leaves the display
 * list. By the time onComplete is dispatched, the loader info is complete and ready is set.
 */
#include "VantrelPreloader.h"

#include "platform/app/Lib.h"
#include "platform/display/LoaderInfo.h"
#include "platform/display/Stage.h"

namespace scripts {

std::shared_ptr<VantrelPreloader> VantrelPreloader::create() {
    auto preloader = std::make_shared<VantrelPreloader>();
    platform::app::Lib::current()->addChild(preloader);
    return preloader;
}

void VantrelPreloader::onUpdate(int loaded, int total) {
    platform::app::Lib::current()->loaderInfo()->update(loaded, total);
}

void VantrelPreloader::onLoaded() {
    platform::app::Lib::current()->loaderInfo()->complete();
    ready = true;
    unload();
}

void VantrelPreloader::unload() {
    // Kept alive while it takes itself off the list.
    const auto self = shared_from_this();
    const auto current = platform::app::Lib::current();
    // The preloader may already have been taken off or moved elsewhere; onComplete is dispatched
    // in that case too.
    if (parent() == current.get()) {
        current->removeChild(self);
    }
    if (platform::display::Stage* stage = current->stage()) {
        stage->setFocus(nullptr);
    }
    onComplete.dispatch();
}

} // namespace scripts
