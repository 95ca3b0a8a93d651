#pragma once

#include "build-content/Diagnostics.h"

#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>

namespace content {

using Json = nlohmann::ordered_json;

// One JSON source with the position of every value, so that a fault found later (an unknown field, a
// name that resolves to nothing) can name its line and column.
class JsonSource {
public:
    // Parses the text; malformed JSON throws a SourceError at the parser's position.
    JsonSource(std::string file, const std::string& text);

    const Json& root() const { return m_root; }
    const std::string& file() const { return m_file; }
    // The position of the value at the JSON pointer ("" is the root, "/snippets/0/id"); its nearest
    // enclosing value when the pointer names nothing.
    SourcePos at(const std::string& pointer) const;
    SourceError fault(const std::string& pointer, const std::string& message) const {
        return SourceError(at(pointer), message);
    }

private:
    void indexValues(const std::string& text);

    std::string m_file;
    Json m_root;
    std::vector<std::size_t> m_lineStarts;
    std::unordered_map<std::string, std::size_t> m_offsets;
};

// Line and column (from 1) of a byte offset, the column counted in bytes.
SourcePos positionOf(const std::string& file, const std::string& text, std::size_t offset);

} // namespace content
