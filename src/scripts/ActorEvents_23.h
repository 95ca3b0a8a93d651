#pragma once

#include "com/vantrel/behavior/ActorScript.h"

#include <string_view>

namespace scripts {

// The energy bar; "Movement" sets its frame.
class ActorEvents_23 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void forwardMessage(std::string_view) override {}

    double _id = 0;
};

} // namespace scripts
