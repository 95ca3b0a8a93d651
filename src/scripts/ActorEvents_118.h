#pragma once

#include "com/vantrel/behavior/ActorScript.h"

namespace runtime {
class Registry;
}

namespace scripts {

// The big bubble of the title and the character sheet: the sheet does nothing, but the type needs it to be
// created.
class ActorEvents_118 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void forwardMessage(std::string_view message) override;
    void init() override;

    static void define(runtime::Registry& registry);
};

} // namespace scripts
