#pragma once

#include "com/vantrel/behavior/ActorScript.h"

#include <string_view>

namespace scripts {

// The pierce wave's sheet: its sensor box; `_ach` counts the enemies it hit.
class ActorEvents_25 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void init() override;
    // A reused wave keeps its sheet, its count started again.
    bool renew() override {
        _ach = 0;
        return true;
    }
    void forwardMessage(std::string_view) override {}

    double _ach = 0;
};

} // namespace scripts
