#pragma once

#include "com/vantrel/behavior/ActorScript.h"

#include <string_view>

namespace scripts {

// The player's actor sheet: a turning animation when the dolphin's horizontal direction reverses.
class ActorEvents_0 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void init() override;
    void forwardMessage(std::string_view) override {}

    bool _turn = false;
};

} // namespace scripts
