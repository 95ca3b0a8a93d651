#pragma once

#include "com/vantrel/behavior/ActorScript.h"

namespace scripts {

// Changes each frame's duration of its actor's current animation by a random amount up to `_plusminus` ms.
class Design_71_71_animationoffset : public com::vantrel::behavior::ActorScript {
public:
    explicit Design_71_71_animationoffset(runtime::Args args = {}) : ActorScript(args) {}

    static void registerClass(runtime::Registry& registry);

    void init() override;
    void forwardMessage(std::string_view) override {}
    // Nothing but its spread, which the attributes set again: a reused actor keeps the script.
    bool renew() override {
        _plusminus = 0;
        return true;
    }

    double _plusminus = 0;
};

} // namespace scripts
