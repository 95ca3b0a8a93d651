#include "com/vantrel/models/Resource.h"

#include "com/vantrel/Data.h"
#include "com/vantrel/models/Atlas.h"
#include "com/vantrel/models/GameModel.h"
#include "platform/utils/Assets.h"

namespace com::vantrel::models {

Resource::Resource(int ID, std::string name, int atlasID)
    : ID(ID), atlasID(atlasID), name(std::move(name)), sID(std::to_string(ID) + "," + this->name) {}

void Resource::reloadGraphics(int /*part*/) {
    unloadGraphics();
    loadGraphics();
}

bool Resource::isAtlasActive() const {
    // A game started without a game file has no model, and so no atlas; asking for one would stop it.
    if (!GameModel::instance && !platform::utils::Assets::exists(Data::gameFile))
        return false;
    const auto& atlases = GameModel::get()->atlases;
    auto found = atlases.find(atlasID);
    return found != atlases.end() && found->second->active;
}

std::string Resource::toString() const {
    return sID;
}

} // namespace com::vantrel::models
