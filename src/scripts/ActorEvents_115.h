#pragma once

#include "com/vantrel/behavior/ActorScript.h"

#include <cstddef>
#include <string_view>

namespace scripts {

// The bubble shield: follows the player sideways, whirls enemies away, blinks out and goes back.
class ActorEvents_115 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void init() override;
    void forwardMessage(std::string_view) override {}

    double _ach = 0;

private:
    // Blink step `index` of the end, then the next after its wait; the shield goes back after the last.
    void blink(std::size_t index);
};

} // namespace scripts
