#pragma once

#include "com/vantrel/models/Resource.h"
#include "runtime/Dynamic.h"

namespace com::vantrel::models::actor {

// The type of an actor: its group, sprite, behaviours and physics settings. Read from the resource file.
class ActorType : public Resource {
public:
    using Resource::Resource;

    int groupID = 3;
    int spriteID = -1;
    runtime::Dynamic behaviorValues;
    int physicsMode = 0;
    bool autoScale = true;
    bool pausable = true;
    bool ignoreGravity = false;
};

} // namespace com::vantrel::models::actor
