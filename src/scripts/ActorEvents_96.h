#pragma once

#include "com/vantrel/behavior/ActorScript.h"
#include "runtime/Dynamic.h"

#include <string>

namespace runtime {
class Registry;
}

namespace scripts {

// A glitter that gives itself back 200 ms after it is made.
class ActorEvents_96 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void forwardMessage(std::string_view message) override;
    void init() override;

    static void define(runtime::Registry& registry);
};

} // namespace scripts
