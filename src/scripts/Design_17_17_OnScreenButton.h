#pragma once

#include "com/vantrel/behavior/ActorScript.h"
#include "runtime/Dynamic.h"

#include <string>

namespace scripts {

// Makes its actor an on-screen button for a named control, by mouse and by touch; buttons of one name
// share the list of the touches that hold them.
class Design_17_17_OnScreenButton : public com::vantrel::behavior::ActorScript {
public:
    explicit Design_17_17_OnScreenButton(runtime::Args args = {}) : ActorScript(args) {}

    static void registerClass(runtime::Registry& registry);

    void init() override;
    void forwardMessage(std::string_view) override {}

    // The pointer's state over the actor: 1 entered, 3 pressed, 5 released, -1 exited.
    void mouseState(int state);
    // Stage pixels.
    void touchStart(double stageX, double stageY, int id);
    void touchMove(double stageX, double stageY, int id);
    void touchEnd(double stageX, double stageY, int id);

    // Button name to the touch IDs holding a button of that name; made with the first button.
    static runtime::Dynamic touchMap;
    static void resetStatics() { touchMap = {}; }

    std::string _NormalAnimation;
    std::string _PressedAnimation;
    std::string _Control;
    bool _ShowOnlyinMobileGames = false;
    bool _Down = false;
    bool _AllowSlide = false;
    std::string _HoverAnimation;
    runtime::Dynamic _TouchingIDs;
    bool _OnSelf = false;
    bool _WasTouching = false;
    bool _EnableMultiTouch = true;
    std::string _ButtonName;

private:
    bool live() const;
    bool inside(double sceneX, double sceneY) const;
    // Fetches the shared list and tells whether the touch lies inside the button.
    bool touchInside(double stageX, double stageY);
    void press();
    void release();
    void show(const std::string& animation);
};

} // namespace scripts
