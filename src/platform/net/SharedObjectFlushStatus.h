#pragma once

namespace platform::net {

// What a flush achieved: written to disk, or not written (the previous file is kept).
enum class SharedObjectFlushStatus { FLUSHED = 0, PENDING = 1 };

} // namespace platform::net
