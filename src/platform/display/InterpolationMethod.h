#pragma once

namespace platform::display {

// Colour space of gradient interpolation; stored only (RGB is drawn).
enum class InterpolationMethod { RGB, LINEAR_RGB };

} // namespace platform::display
