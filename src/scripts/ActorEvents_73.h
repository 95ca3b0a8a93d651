#pragma once

#include "com/vantrel/behavior/ActorScript.h"

#include <string_view>

namespace scripts {

// The whirlpool blast's sheet: its catching sensor circle.
class ActorEvents_73 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void init() override;
    // No state; the sensor it adds goes with the default shapes on recycling: a reused blast keeps the
    // script.
    bool renew() override { return true; }
    void forwardMessage(std::string_view) override {}
};

} // namespace scripts
