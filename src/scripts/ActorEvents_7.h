#pragma once

#include "com/vantrel/behavior/ActorScript.h"

#include <string_view>

namespace scripts {

// The basic shot's sheet: a random look, and the marker of the triple shot.
class ActorEvents_7 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void init() override;
    // A reused shot keeps its sheet, unmarked again.
    bool renew() override {
        _trip = false;
        return true;
    }
    void forwardMessage(std::string_view) override {}

    bool _trip = false;
};

} // namespace scripts
