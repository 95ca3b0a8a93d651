#pragma once

namespace platform::ui {

// The system cursor over the window.
class Mouse {
public:
    static void show();
    static void hide();
};

} // namespace platform::ui
