#pragma once

#include "com/vantrel/behavior/ActorScript.h"
#include "runtime/Dynamic.h"

#include <string>

namespace runtime {
class Registry;
}

namespace scripts {

// A button of the pause menu: its caption, its press with sound and flash, the volume and tilt sliders,
// the control-scheme and arrow-side selectors; any other press goes to "menu" as the event of its id.
class Design_42_42_button2 : public com::vantrel::behavior::ActorScript {
public:
    explicit Design_42_42_button2(runtime::Args args = {});

    void init() override;
    void forwardMessage(std::string_view message) override;

    static void registerClass(runtime::Registry& registry);

    std::string _id;
    bool _delay = true;
    runtime::Dynamic _buttontext;

private:
    std::string caption() const;
    bool hasCaption() const;
    bool isSlider() const;
    void showCaption();
    void onMouse(int state);
    void click();
    void slide();
    void pickScheme();
    void pickArrowSide();
    void onDraw(const runtime::Dynamic& g);
    // 120 ms after a slider change: rest again.
    void restLater();
};

} // namespace scripts
