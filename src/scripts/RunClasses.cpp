/*
 * Collects the run's script classes in one call: each class adds its own definition to the
 * registry passed in, and the on-screen button's class-wide state is reset at the end.
 */
#include "runtime/Registry.h"
#include "scripts/Design_17_17_OnScreenButton.h"
#include "scripts/Design_28_28_entrance.h"
#include "scripts/Design_39_39_touchzone.h"
#include "scripts/Design_59_59_sparkout.h"
#include "scripts/Design_68_68_soundblocks.h"
#include "scripts/Design_71_71_animationoffset.h"
#include "scripts/Design_8_8_CannotExitScreen.h"
#include "scripts/Design_9_9_grid.h"
#include "scripts/MyScripts.h"
#include "scripts/SceneEvents_0.h"
#include "scripts/ScriptsClasses.h"
#include "scripts/SplashBox.h"

namespace scripts {

// Takes the registry by reference and hands the same one to all eleven classes. A class left out
// of this list gets no definition from here, so a new script needs its line above the closing
// reset.
void registerRunClasses(runtime::Registry& registry) {
    SceneEvents_0::registerClass(registry);
    Design_68_68_soundblocks::registerClass(registry);
    Design_9_9_grid::registerClass(registry);
    Design_39_39_touchzone::registerClass(registry);
    Design_8_8_CannotExitScreen::registerClass(registry);
    Design_28_28_entrance::registerClass(registry);
    Design_71_71_animationoffset::registerClass(registry);
    Design_59_59_sparkout::registerClass(registry);
    Design_17_17_OnScreenButton::registerClass(registry);
    SplashBox::registerClass(registry);
    MyScripts::registerClass(registry);
    // Each registration starts a fresh scene's worth of class-wide state.
    Design_17_17_OnScreenButton::resetStatics();
}

} // namespace scripts
