#pragma once

namespace platform::display {

// Stored only: the platform never moves the stage; the engine places its own root.
enum class StageAlign { TOP, TOP_LEFT, TOP_RIGHT, LEFT, RIGHT, BOTTOM, BOTTOM_LEFT, BOTTOM_RIGHT, CENTER };

} // namespace platform::display
