#pragma once

#include "com/vantrel/behavior/ActorScript.h"

#include <string_view>

namespace scripts {

// A piece of shrapnel; "projectile" does its hits.
class ActorEvents_86 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void forwardMessage(std::string_view) override {}
    // A reused piece keeps its sheet, its flag cleared.
    bool renew() override {
        _collision = false;
        return true;
    }

    bool _collision = false;
};

} // namespace scripts
