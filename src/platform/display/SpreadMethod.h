#pragma once

namespace platform::display {

// How a gradient continues past its ends; only PAD is drawn.
enum class SpreadMethod { PAD, REFLECT, REPEAT };

} // namespace platform::display
