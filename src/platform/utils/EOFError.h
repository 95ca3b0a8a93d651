#pragma once

// The engine's name for bytes::EOFError. The byte buffer lives on the platform's low floor (bytes/), below
// the display list that reads and writes it.
#include "platform/bytes/EOFError.h"

namespace platform::utils {
using bytes::EOFError;
} // namespace platform::utils
