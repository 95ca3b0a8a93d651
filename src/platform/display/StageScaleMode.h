#pragma once

namespace platform::display {

// Stored only: the platform never scales the stage; the engine letterboxes itself.
enum class StageScaleMode { EXACT_FIT, NO_BORDER, NO_SCALE, SHOW_ALL };

} // namespace platform::display
