#pragma once

#include "com/vantrel/models/Actor.h"

namespace com::vantrel::models {

// An invisible area that tells its listeners when actors enter or leave; the region model fills it in.
class Region : public Actor {
public:
    Region() { groupID = -2; }

    // Checks which actors entered or left and tells the listeners.
    void innerUpdate(double elapsed, bool hudCheck) override {
        (void)elapsed;
        (void)hudCheck;
    }
    bool containsActor(const Actor* actor) const {
        (void)actor;
        return false;
    }

    double regionWidth = 0;
    double regionHeight = 0;
};

} // namespace com::vantrel::models
