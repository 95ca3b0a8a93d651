#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::gl {

// A linked GL program from GLSL ES 1.00 sources (no #version line). Construction throws ShaderError
// with the compile or link log; the program is deleted with the object.
class Program {
public:
    // Attributes bound to fixed locations before linking; `aVertex` goes to 0 unless listed otherwise.
    using AttributeBindings = std::vector<std::pair<std::string, unsigned>>;

    Program(std::string_view vertexSource, std::string_view fragmentSource,
            const AttributeBindings& attributes = {});
    ~Program();
    Program(Program&& other) noexcept;
    Program& operator=(Program&& other) noexcept;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    unsigned glName() const { return m_program; }
    // -1 when the program has no such attribute or uniform.
    int attribute(const std::string& name) const;
    int uniform(const std::string& name) const;
    // Makes the program current.
    void bind() const;

    // Compiles one stage; throws ShaderError with the log and the source's stage name on failure.
    static unsigned compileShader(std::string_view source, unsigned type);
    // The info log of a shader stage or of a program, empty when there is none.
    static std::string shaderLog(unsigned shader);
    static std::string programLog(unsigned program);

private:
    void release();

    unsigned m_program = 0;
    unsigned long long m_generation = 0;
};

} // namespace platform::gl
