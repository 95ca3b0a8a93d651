#pragma once

#include "com/vantrel/behavior/ActorScript.h"
#include "runtime/Dynamic.h"

#include <string>

namespace runtime {
class Registry;
}

namespace scripts {

// The mute button: switches the music off and on and shows which.
class ActorEvents_113 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void forwardMessage(std::string_view message) override;
    void init() override;
    void press();

    static void define(runtime::Registry& registry);

    bool _boo = false;
};

} // namespace scripts
