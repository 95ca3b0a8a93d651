#pragma once

#include "com/vantrel/behavior/ActorScript.h"

#include <string_view>

namespace scripts {

// A heart of the heads-up row; `_id` is the heart it stands for.
class ActorEvents_11 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void forwardMessage(std::string_view) override {}

    double _id = 0;
};

} // namespace scripts
