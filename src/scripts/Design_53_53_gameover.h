#pragma once

#include "com/vantrel/behavior/SceneScript.h"
#include "runtime/Dynamic.h"

#include <memory>
#include <string>

namespace runtime {
class Registry;
}
namespace com::vantrel::models {
class Actor;
}

namespace scripts {

// Everything between the end of a run and the next run or the title: the effects, the best and
// lifetime statistics, the results, the reward chest and the two ways out.
class Design_53_53_gameover : public com::vantrel::behavior::SceneScript {
public:
    explicit Design_53_53_gameover(runtime::Args args = {});

    void init() override {}
    void forwardMessage(std::string_view) override {}

    static void registerClass(runtime::Registry& registry);

    void _customEvent_gameover();
    void _customEvent_cont();
    void _customEvent_chest();
    void _customEvent_playagain();
    void _customEvent_totitle1();

    bool _gameover = false;
    runtime::Dynamic _drop;
    double _rand = 0;
    std::string _txt;
    bool _ch = false;

private:
    void statistics();
    void results();
    void titleButton();
    void againButton();
    void continueButton(double y);
    // A bubble popped into a sparkle.
    static void pop(const std::shared_ptr<com::vantrel::models::Actor>& bubble);
    static void popBubblesOnScreen(bool delayed);
    void removeResultsLater();
    // Over the chest route: only a score above the lowest tier's threshold leads to a chest.
    static bool chestRoute();

    // Again or Title was pressed: later presses of either are ignored until the next game over.
    bool leaving = false;
};

} // namespace scripts
