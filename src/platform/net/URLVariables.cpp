/*
 * Keeps form variables as an ordered list with unique names, and converts them from and to
 * form-encoded text. decode splits the raw text first, unescapes each part and stores it through
 * set. toString escapes the parts again while joining them, so separators inside a name or value
 * survive the round trip.
 */
#include "platform/net/URLVariables.h"

namespace platform::net {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A broken escape is kept as it stands rather than refused.
std::string unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            // Must precede the copying branch; a literal plus arrives as "%2B".
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the letter A.
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string escape(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned bytes keep c >> 4 within 0 to 15: 0xE9 becomes "%E9".
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

} // namespace

// Adds to the pairs already held. "a=1&&b" skips the empty piece and gives b an empty value.
void URLVariables::decode(std::string_view source) {
    while (!source.empty()) {
        std::size_t amp = source.find('&');
        std::string_view pair = source.substr(0, amp);
        source = amp == std::string_view::npos ? std::string_view() : source.substr(amp + 1);
        if (pair.empty())
            continue;
        std::size_t eq = pair.find('=');
        std::string name = unescape(pair.substr(0, eq));
        // Only the first "=" separates, so "a=1=2" stores "1=2".
        std::string value = eq == std::string_view::npos ? std::string() : unescape(pair.substr(eq + 1));
        set(name, value);
    }
}

void URLVariables::set(const std::string& name, const std::string& value) {
    for (auto& [n, v] : m_pairs) {
        if (n == name) {
            // A repeated name keeps its first position and takes the last value.
            v = value;
            return;
        }
    }
    m_pairs.emplace_back(name, value);
}

const std::string* URLVariables::get(std::string_view name) const {
    for (const auto& [n, v] : m_pairs)
        if (n == name)
            return &v;
    return nullptr;
}

std::string URLVariables::toString() const {
    std::string out;
    for (const auto& [n, v] : m_pairs) {
        if (!out.empty())
            out += '&';
        out += escape(n) + '=' + escape(v);
    }
    return out;
}

} // namespace platform::net
