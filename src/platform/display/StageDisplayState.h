#pragma once

namespace platform::display {

// The stage's screen mode. The engine uses NORMAL and FULL_SCREEN_INTERACTIVE; FULL_SCREEN acts like the
// latter.
enum class StageDisplayState { NORMAL, FULL_SCREEN, FULL_SCREEN_INTERACTIVE };

} // namespace platform::display
