/*
 * Defines `MyScripts` in the registry under its script name, with the scene script class named
 * beside it.
 */
#include "scripts/MyScripts.h"

#include "runtime/Registry.h"

namespace scripts {

void MyScripts::registerClass(runtime::Registry& registry) {
    registry.define<MyScripts>("scripts.MyScripts", "com.vantrel.behavior.SceneScript");
}

} // namespace scripts
