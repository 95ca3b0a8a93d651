#pragma once

#include <functional>
#include <source_location>
#include <string>
#include <string_view>

namespace runtime {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
// Where the standard library has no std::source_location for this compiler (clang 14 with libstdc++ 12,
// the fuzz build), the compiler's builtins give the same members.
class SourceLocation {
public:
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            unsigned line = __builtin_LINE(),
                                            const char* function = __builtin_FUNCTION()) noexcept {
        SourceLocation where;
        where.m_file = file;
        where.m_line = line;
        where.m_function = function;
        return where;
    }
    constexpr const char* file_name() const noexcept { return m_file; }
    constexpr const char* function_name() const noexcept { return m_function; }
    constexpr unsigned line() const noexcept { return m_line; }
    constexpr unsigned column() const noexcept { return 0; }

private:
    const char* m_file = "";
    const char* m_function = "";
    unsigned m_line = 0;
};
#endif

// Diagnostics with the source position of the caller. Off in release mode, switchable at run time.
void trace(std::string_view message, SourceLocation where = SourceLocation::current());

bool traceEnabled();
void setTraceEnabled(bool enabled);

// Where trace lines go (stderr by default); tests capture them. An empty sink restores stderr.
using TraceSink = std::function<void(const std::string& line)>;
void setTraceSink(TraceSink sink);

// "File.cpp:12: message", as every trace line reads.
std::string formatTrace(std::string_view message, const SourceLocation& where);

} // namespace runtime
