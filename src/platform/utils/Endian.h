#pragma once

// The engine's name for bytes::Endian. The byte buffer lives on the platform's low floor (bytes/), below
// the display list that reads and writes it.
#include "platform/bytes/Endian.h"

namespace platform::utils {
using bytes::Endian;
} // namespace platform::utils
