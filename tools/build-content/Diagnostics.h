#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace content {

// Where in a source a fault lies: line and column count from 1; 0 means not known.
struct SourcePos {
    std::string file;
    int line = 0;
    int column = 0;
};

// A fault of one source, thrown by the readers and caught by the builder, which files it and goes on.
class SourceError : public std::runtime_error {
public:
    SourceError(SourcePos where, const std::string& message)
        : std::runtime_error(message), m_where(std::move(where)) {}
    const SourcePos& where() const { return m_where; }

private:
    SourcePos m_where;
};

// The faults of one run, in the order found. The run lists every one, up to maxErrors.
class Diagnostics {
public:
    static constexpr int maxErrors = 50;

    void error(const SourcePos& where, const std::string& message);
    void error(const SourceError& fault) { error(fault.where(), fault.what()); }
    bool failed() const { return m_count > 0; }
    int count() const { return m_count; }
    bool full() const { return m_count >= maxErrors; }
    // "file:line:col: message" lines, the file relative to the sources' root.
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
    int m_count = 0;
};

std::string formatPos(const SourcePos& where);

} // namespace content
