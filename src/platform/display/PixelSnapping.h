#pragma once

namespace platform::display {

// Whether a Bitmap's final translation is rounded to whole pixels. AUTO does so only when the
// concatenated matrix has no rotation or skew and a scale within 0.999..1.001.
enum class PixelSnapping { NEVER, ALWAYS, AUTO };

} // namespace platform::display
