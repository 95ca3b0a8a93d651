#pragma once

#include "com/vantrel/models/Atlas.h"
#include "com/vantrel/models/GameModel.h"
#include "runtime/Object.h"

#include <string>

namespace com::vantrel::models {

// The base of every loadable resource. The data registry loads and frees a resource's graphics with its
// atlas through the three virtual operations, and reloads them when the asset scale changes.
class Resource : public runtime::Object {
public:
    Resource(int ID, std::string name, int atlasID);

    virtual void loadGraphics() {}
    virtual void unloadGraphics() {}
    // Unloads, then loads; the part (an animation ID for a sprite, -1 for all) is not used here.
    virtual void reloadGraphics(int part);

    // Whether the game model has an atlas of `atlasID` and it is active.
    bool isAtlasActive() const;

    // "7,Shot".
    std::string toString() const override;

    int ID;
    int atlasID;
    std::string name;
    std::string sID;
};

} // namespace com::vantrel::models
