#pragma once

#include "com/vantrel/behavior/ActorScript.h"

#include <string_view>

namespace scripts {

// The ability icon: shows "full" at creation when the selected power is affordable.
class ActorEvents_106 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void init() override;
    void forwardMessage(std::string_view) override {}

    double _id = 0;
};

} // namespace scripts
