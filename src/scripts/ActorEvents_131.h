#pragma once

#include "com/vantrel/behavior/ActorScript.h"
#include "runtime/Dynamic.h"

#include <string>

namespace runtime {
class Registry;
}

namespace scripts {

// An item card of the pre-run selection: marks its slot as available, shows the item chosen for it, and
// on a press empties it and opens or closes the slot's item choice.
class ActorEvents_131 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void forwardMessage(std::string_view message) override;
    void init() override;
    void _customEvent_items();
    void _customEvent_spark2();
    void checkSlot();
    void press();
    double slot() const;

    static void define(runtime::Registry& registry);

    bool _boo = false;
    double _id = -1;
};

} // namespace scripts
