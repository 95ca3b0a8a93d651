#pragma once

#include "runtime/Dynamic.h"

namespace runtime {

// An independent copy of a value and of every array and map it reaches. A container reached twice is
// copied once, so shared sub-values stay shared in the copy, and cycles are reproduced, not followed
// forever. Texts are immutable and numbers are values; objects and functions keep their identity and are
// shared with the original, since an engine object (an actor, a sound) has no meaningful copy.
Dynamic deepCopy(const Dynamic& value);

} // namespace runtime
