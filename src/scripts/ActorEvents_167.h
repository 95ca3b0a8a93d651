#pragma once

#include "com/vantrel/behavior/ActorScript.h"
#include "runtime/Dynamic.h"

#include <string>

namespace runtime {
class Registry;
}

namespace scripts {

// An achievement card: its title lines, its press on the achievement pages and the chest, and the run's
// notice of a new achievement.
class ActorEvents_167 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void forwardMessage(std::string_view message) override;
    void init() override;
    // A reused card keeps its sheet: its tasks and listeners sit on its own actor, and the listeners made
    // in its first life serve again.
    bool renew() override {
        _id.clear();
        _dum = runtime::Dynamic();
        _dum2 = runtime::Dynamic();
        _rew = false;
        return true;
    }
    void split();
    void drawLines();
    void fadeAndRemove();
    void press();
    void killed();
    int lineCount() const;
    std::string line(int i) const;

    static void define(runtime::Registry& registry);

    std::string _id = "";
    runtime::Dynamic _dum;
    runtime::Dynamic _dum2;
    bool _rew = false;

private:
    runtime::Dynamic m_press;
    runtime::Dynamic m_killed;
};

} // namespace scripts
