#pragma once

#include "com/vantrel/behavior/ActorScript.h"

namespace runtime {
class Registry;
}

namespace scripts {

// A menu button; its "button2" behaviour does the work: the sheet does nothing, but the type needs it to be
// created.
class ActorEvents_63 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void forwardMessage(std::string_view message) override;
    void init() override;

    static void define(runtime::Registry& registry);
};

} // namespace scripts
