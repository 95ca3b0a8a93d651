#pragma once

#include "com/vantrel/behavior/ActorScript.h"

#include <string_view>

namespace scripts {

// The whirlpool blast's sheet: its catching sensor circle.
class ActorEvents_73 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void init() override;
    void forwardMessage(std::string_view) override {}
};

} // namespace scripts
