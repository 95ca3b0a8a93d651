#pragma once

#include "com/vantrel/behavior/ActorScript.h"
#include "runtime/Dynamic.h"

#include <string>

namespace runtime {
class Registry;
}

namespace scripts {

// A reward card: shows one item; a press shows its reward text, or puts it into the slot being filled.
class ActorEvents_127 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void forwardMessage(std::string_view message) override;
    void init() override;
    void _customEvent_spark();
    void _customEvent_spark2();
    void press();
    void rewardText(double heightFactor, const std::string& behavior, const std::string& flag);
    void place();

    static void define(runtime::Registry& registry);

    double _id = -1;
};

} // namespace scripts
