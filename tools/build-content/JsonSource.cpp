#include "build-content/JsonSource.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

namespace content {

SourcePos positionOf(const std::string& file, const std::string& text, std::size_t offset) {
    offset = std::min(offset, text.size());
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return {file, line, static_cast<int>(offset - lineStart) + 1};
}

namespace {

// No source nests this deep; deeper text would only run the readers below out of stack.
constexpr int maxNesting = 512;

// The offset of the bracket that opens a value nested deeper than maxNesting, if any.
std::optional<std::size_t> tooDeep(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxNesting)
                return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// The DOM parser, with the library's faults (a syntax error, a number too large for a double) kept with
// the position the parser stopped at instead of thrown.
class Parser : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    explicit Parser(Json& root) : json_sax_dom_parser(root, false) {}
    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& error) {
        m_position = position;
        m_message = error.what();
        return false;
    }
    std::size_t position() const { return m_position; }
    // Without the library's "[json.exception.parse_error.101] " and "parse error at line 1, column 2: "
    // heads: the position is given by the caller's format.
    std::string message() const {
        std::string message = m_message;
        if (auto head = message.find("] "); head != std::string::npos)
            message = message.substr(head + 2);
        if (message.rfind("parse error", 0) == 0)
            if (auto colon = message.find(": "); colon != std::string::npos)
                message = message.substr(colon + 2);
        return message;
    }

private:
    std::size_t m_position = 0;
    std::string m_message;
};

} // namespace

JsonSource::JsonSource(std::string file, const std::string& text) : m_file(std::move(file)) {
    if (auto deep = tooDeep(text))
        throw SourceError(positionOf(m_file, text, *deep),
                          "values nested deeper than " + std::to_string(maxNesting));
    Parser parser(m_root);
    if (!Json::sax_parse(text, &parser)) {
        // The parser counts the byte at which it stopped from 1.
        std::size_t offset = parser.position() > 0 ? parser.position() - 1 : 0;
        throw SourceError(positionOf(m_file, text, offset), "malformed JSON: " + parser.message());
    }
    m_lineStarts.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n')
            m_lineStarts.push_back(i + 1);
    indexValues(text);
}

namespace {

// Walks text that the parser has accepted and notes where each value starts.
class Indexer {
public:
    Indexer(const std::string& text, std::unordered_map<std::string, std::size_t>& out)
        : m_text(text), m_out(out) {}
    void value(const std::string& pointer) {
        skipSpace();
        m_out[pointer] = m_pos;
        char c = m_text[m_pos];
        if (c == '{') {
            ++m_pos;
            skipSpace();
            if (m_text[m_pos] == '}') {
                ++m_pos;
                return;
            }
            while (true) {
                skipSpace();
                std::string key = string();
                skipSpace();
                ++m_pos; // ':'
                value(pointer + "/" + escape(key));
                skipSpace();
                if (m_text[m_pos++] == '}')
                    return;
            }
        } else if (c == '[') {
            ++m_pos;
            skipSpace();
            if (m_text[m_pos] == ']') {
                ++m_pos;
                return;
            }
            for (int index = 0;; ++index) {
                value(pointer + "/" + std::to_string(index));
                skipSpace();
                if (m_text[m_pos++] == ']')
                    return;
            }
        } else if (c == '"') {
            string();
        } else {
            while (m_pos < m_text.size() && !std::strchr(",]} \t\r\n", m_text[m_pos]))
                ++m_pos;
        }
    }

private:
    static std::string escape(const std::string& key) {
        std::string out;
        for (char c : key) {
            if (c == '~')
                out += "~0";
            else if (c == '/')
                out += "~1";
            else
                out += c;
        }
        return out;
    }
    void skipSpace() {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
    }
    // The key's text as written; escapes other than \" and \\ are kept raw, which only matters for
    // keys nobody uses.
    std::string string() {
        std::string out;
        ++m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != '"') {
            if (m_text[m_pos] == '\\')
                ++m_pos;
            out += m_text[m_pos++];
        }
        ++m_pos;
        return out;
    }

    const std::string& m_text;
    std::unordered_map<std::string, std::size_t>& m_out;
    std::size_t m_pos = 0;
};

} // namespace

void JsonSource::indexValues(const std::string& text) {
    Indexer(text, m_offsets).value("");
}

SourcePos JsonSource::at(const std::string& pointer) const {
    std::string key = pointer;
    while (true) {
        auto found = m_offsets.find(key);
        if (found != m_offsets.end()) {
            auto line = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), found->second) - 1;
            return {m_file, static_cast<int>(line - m_lineStarts.begin()) + 1,
                    static_cast<int>(found->second - *line) + 1};
        }
        if (key.empty())
            return {m_file, 0, 0};
        key = key.substr(0, key.rfind('/'));
    }
}

} // namespace content
