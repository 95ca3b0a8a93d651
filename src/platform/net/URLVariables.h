#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::net {

// Name=value pairs of a form, in the order given.
class URLVariables {
public:
    URLVariables() = default;
    // Reads "a=1&b=2", percent-decoding names and values ("+" is a space).
    explicit URLVariables(std::string_view source) { decode(source); }

    void decode(std::string_view source);
    void set(const std::string& name, const std::string& value);
    const std::string* get(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& pairs() const { return m_pairs; }
    // The form-encoded text, as a request body would carry it.
    std::string toString() const;

private:
    std::vector<std::pair<std::string, std::string>> m_pairs;
};

} // namespace platform::net
