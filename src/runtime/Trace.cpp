/*
 * Turns a message and its source position into one line and hands it to the sink if one is set,
 * else to stderr. The switch and the sink are process-wide state, read at each trace call.
 */
#include "runtime/Trace.h"

#include <cstdio>

namespace runtime {
namespace {

bool enabled = true;
TraceSink sink;

std::string_view baseName(std::string_view path) {
    // "src/runtime/Trace.cpp" gives "Trace.cpp"; a path without a slash is kept whole.
    auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string formatTrace(std::string_view message, const SourceLocation& where) {
    std::string line(baseName(where.file_name()));
    line += ':';
    line += std::to_string(where.line());
    line += ": ";
    line += message;
    return line;
}

void trace(std::string_view message, SourceLocation where) {
    if (!enabled)
        return;
    std::string line = formatTrace(message, where);
    if (sink) {
        // The sink gets the line without the newline that stderr output adds.
        sink(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

bool traceEnabled() {
    return enabled;
}
void setTraceEnabled(bool on) {
    enabled = on;
}
void setTraceSink(TraceSink s) {
    sink = std::move(s);
}

} // namespace runtime
