#pragma once

#include "com/vantrel/behavior/ActorScript.h"
#include "runtime/Dynamic.h"

#include <string>

namespace runtime {
class Registry;
}

namespace scripts {

// The music chooser of the options menu: its arrows step through the tracks.
class ActorEvents_149 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void forwardMessage(std::string_view message) override;
    void init() override;
    void press();
    void drawTitle();
    // The selected track, brought into the list; -1 for an empty list.
    int track() const;
    std::string title() const;

    static void define(runtime::Registry& registry);

    bool _boo = false;
};

} // namespace scripts
