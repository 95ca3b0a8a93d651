#pragma once

#include "com/vantrel/models/Atlas.h"
#include "com/vantrel/models/GameModel.h"
#include "runtime/Object.h"

#include <string>

namespace com::vantrel::models {

// Base of the loadable resources (actor types, sprites, tile sets, fonts, sounds, backgrounds). The
// readers and the image handling come with the resource classes themselves.
class Resource : public runtime::Object {
public:
    Resource(int id, std::string resourceName, int atlas = -1)
        : ID(id), atlasID(atlas), name(std::move(resourceName)) {}

    virtual void loadGraphics() {}
    virtual void unloadGraphics() {}
    // -1: every part of the resource.
    virtual void reloadGraphics(int part) { (void)part; }
    // Whether the game model has this resource's atlas and it is active.
    virtual bool isAtlasActive() const {
        const auto& atlases = GameModel::get().atlases;
        const auto found = atlases.find(atlasID);
        return found != atlases.end() && found->second && found->second->active;
    }

    int ID;
    int atlasID;
    std::string name;
};

} // namespace com::vantrel::models
