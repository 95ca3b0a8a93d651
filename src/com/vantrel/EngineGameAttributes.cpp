#include "com/vantrel/Engine.h"
#include "com/vantrel/models/GameModel.h"

namespace com::vantrel {

void Engine::setGameAttribute(const std::string& name, runtime::Dynamic value) {
    gameAttributes->set(name, std::move(value));
}

runtime::Dynamic Engine::getGameAttribute(const std::string& name) const {
    return gameAttributes->get(name);
}

void Engine::restoreGameAttributes() {
    // The values themselves, not copies: a list changed in place stays changed.
    for (const auto& entry : models::GameModel::get()->gameAttributes) {
        gameAttributes->set(entry.key, entry.value);
    }
}

} // namespace com::vantrel
