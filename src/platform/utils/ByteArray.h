#pragma once

// The engine's name for bytes::ByteArray. The byte buffer lives on the platform's low floor (bytes/), below
// the display list that reads and writes it.
#include "platform/bytes/ByteArray.h"
#include "platform/utils/Endian.h"

namespace platform::utils {
using bytes::ByteArray;
} // namespace platform::utils
