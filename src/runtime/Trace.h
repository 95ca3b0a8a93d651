#pragma once

#include <functional>
#include <source_location>
#include <string>
#include <string_view>

namespace runtime {

// Diagnostics with the source position of the caller. Off in release mode, switchable at run time.
void trace(std::string_view message, std::source_location where = std::source_location::current());

bool traceEnabled();
void setTraceEnabled(bool enabled);

// Where trace lines go (stderr by default); tests capture them. An empty sink restores stderr.
using TraceSink = std::function<void(const std::string& line)>;
void setTraceSink(TraceSink sink);

// "File.cpp:12: message", as every trace line reads.
std::string formatTrace(std::string_view message, const std::source_location& where);

} // namespace runtime
