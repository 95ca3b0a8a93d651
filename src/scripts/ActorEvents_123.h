#pragma once

#include "com/vantrel/behavior/ActorScript.h"
#include "runtime/Dynamic.h"

#include <string>

namespace runtime {
class Registry;
}

namespace scripts {

// A game-over button: a press says the game-over event named by its animation.
class ActorEvents_123 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void forwardMessage(std::string_view message) override;
    void init() override;
    void press();

    static void define(runtime::Registry& registry);

    bool _delay = true;
};

} // namespace scripts
