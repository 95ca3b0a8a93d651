#pragma once

#include <stdexcept>
#include <string>

namespace platform::gl {

// A GLSL stage that did not compile or a program that did not link. `log` is the driver's own text.
class ShaderError : public std::runtime_error {
public:
    ShaderError(const std::string& what, std::string log) : std::runtime_error(what), m_log(std::move(log)) {}
    const std::string& log() const { return m_log; }

private:
    std::string m_log;
};

} // namespace platform::gl
