/*
 * Formats source positions and collects faults as text lines, with a limit on how many are listed.
 */
#include "build-content/Diagnostics.h"

namespace content {

std::string formatPos(const SourcePos& where) {
    std::string text = where.file;
    if (where.line > 0) {
        text += ":" + std::to_string(where.line);
        if (where.column > 0)
            text += ":" + std::to_string(where.column);
    }
    return text;
}

void Diagnostics::error(const SourcePos& where, const std::string& message) {
    // Faults beyond the limit still count: number 51 adds the closing line, number 52 adds none.
    ++m_count;
    if (m_count <= maxErrors)
        m_lines.push_back(formatPos(where) + ": error: " + message);
    else if (m_count == maxErrors + 1)
        m_lines.push_back("too many errors; the rest are not listed");
}

} // namespace content
