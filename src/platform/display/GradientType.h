#pragma once

namespace platform::display {

// Gradient kinds for Graphics::beginGradientFill; only LINEAR is drawn.
enum class GradientType { LINEAR, RADIAL };

} // namespace platform::display
