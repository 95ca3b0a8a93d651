#include "com/vantrel/Engine.h"

#include <algorithm>

namespace com::vantrel {

Engine::AtlasPlan Engine::settleAtlases(const AtlasSet& loaded, bool retains,
                                        const std::function<bool(int)>& inAllScenes,
                                        const std::vector<int>& sceneAtlases, const AtlasSet& requested,
                                        const AtlasSet& refused) {
    AtlasSet keep;
    for (const auto& [id, unused] : loaded) {
        if (retains || inAllScenes(id)) {
            keep.emplace(id, id);
        }
    }
    if (!retains) {
        for (int id : sceneAtlases) {
            keep.emplace(id, id);
        }
    }
    for (const auto& [id, unused] : requested) {
        keep.emplace(id, id);
    }
    for (const auto& [id, unused] : refused) {
        keep.erase(id);
    }
    AtlasPlan plan;
    for (const auto& [id, unused] : loaded) {
        if (!keep.contains(id)) {
            plan.unload.push_back(id);
        }
    }
    for (const auto& [id, unused] : keep) {
        if (!loaded.contains(id)) {
            plan.load.push_back(id);
        }
    }
    return plan;
}

} // namespace com::vantrel
