/*
 * Records atlas load and unload requests on the engine and tells whether an atlas is active;
 * requests are keyed by ID, so asking twice for the same atlas leaves a single entry.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Atlas.h"
#include "com/vantrel/models/GameModel.h"

namespace com::vantrel::behavior {

void Script::loadAtlas(int atlasID) {
    if (engine) {
        engine->atlasesToLoad[atlasID] = atlasID;
    }
}

void Script::unloadAtlas(int atlasID) {
    if (engine) {
        engine->atlasesToUnload[atlasID] = atlasID;
    }
}

bool Script::atlasIsLoaded(int atlasID) {
    const auto model = models::GameModel::get();
    if (!model) {
        return false;
    }
    const auto found = model->atlases.find(atlasID);
    // An atlas that is known but not active counts as not loaded.
    return found != model->atlases.end() && found->second && found->second->active;
}

} // namespace com::vantrel::behavior
