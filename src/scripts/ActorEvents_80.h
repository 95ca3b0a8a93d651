#pragma once

#include "com/vantrel/behavior/ActorScript.h"

#include <string_view>

namespace scripts {

// The explosive shot's sheet: eight pieces of shrapnel when it dies on screen.
class ActorEvents_80 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void init() override;
    void forwardMessage(std::string_view) override {}

    bool _reflect = false;
};

} // namespace scripts
