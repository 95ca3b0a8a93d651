#pragma once

#include "platform/display/Sprite.h"
#include "platform/events/Signal.h"

#include <memory>

namespace scripts {

// Stands between the platform's preloader and the game: an empty sprite on top of the root container
// that forwards the progress and, once loading is done, takes itself away and fires onComplete.
class VantrelPreloader : public platform::display::Sprite {
public:
    // Makes the preloader and adds it to the root container.
    static std::shared_ptr<VantrelPreloader> create();

    // Bytes loaded and in total.
    void onUpdate(int loaded, int total);
    void onLoaded();
    void unload();

    platform::events::Signal<> onComplete;
    bool ready = false;
};

} // namespace scripts
