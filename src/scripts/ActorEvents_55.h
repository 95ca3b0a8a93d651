#pragma once

#include "scripts/Design_5_5_Enemy.h"

namespace scripts {

// The Puffer: drifts about the middle; a hit makes it warn, a second one bursts it into eight spikes, and
// one left alone to the wave's end is saved.
class ActorEvents_55 : public com::vantrel::behavior::ActorScript {
public:
    explicit ActorEvents_55(runtime::Args args = {}) : ActorScript(args) {}
    static void registerClass(runtime::Registry& registry);

    void init() override;
    void go();
    void hit();
    void puff();

    bool _seek = false;
    double _flawlessconsec = 0;

private:
    void burst();
};

} // namespace scripts
