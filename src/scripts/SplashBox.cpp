/*
 * Enters SplashBox in the registry under its script name and its parent's.
 */
#include "scripts/SplashBox.h"

#include "runtime/Registry.h"

namespace scripts {

void SplashBox::registerClass(runtime::Registry& registry) {
    registry.define<SplashBox>("scripts.SplashBox", "com.vantrel.behavior.SceneScript");
}

} // namespace scripts
