#pragma once

#include "com/vantrel/behavior/SceneScript.h"

namespace scripts {

// "touchzone": pointer presses become the "fire" and "ammo1" controls, and on the bestiary page a tap on
// a creature becomes the title's action for it.
class Design_39_39_touchzone : public com::vantrel::behavior::SceneScript {
public:
    explicit Design_39_39_touchzone(runtime::Args args = {}) : SceneScript(args) {}

    static void registerClass(runtime::Registry& registry);

    void init() override;
    void forwardMessage(std::string_view) override {}

    // The three pointer listeners' bodies.
    void pressedForControls();
    void pressedForCreatures();
    void released();

    bool _Game = false;
    bool _On = false;
    double _FireID = 0;
    bool _Pause = false;
    double _StatSkip = 0;
    bool _Stats = false;
    double _BigScreen = 0;
    double _SlideID = -5;
    double _SlideX = -5;

private:
    bool enabled() const;
};

} // namespace scripts
