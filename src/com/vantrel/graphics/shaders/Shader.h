#pragma once

#include <string>
#include <vector>

namespace com::vantrel::graphics::shaders {

// One stage's source for a Shader.
struct ShaderSource {
    std::string src;
    // False: a vertex stage.
    bool fragment = false;
};

// One GL program built from stage sources. Failures are traced, never raised: a stage that does not
// compile stops the build there, and a program that does not link is kept unlinked.
class Shader {
public:
    explicit Shader(const std::vector<ShaderSource>& sources);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // The compiled stage, or 0 when it failed (traced with its source).
    unsigned compile(const std::string& source, unsigned type);
    // -1 when the program has no such name.
    int attribute(const std::string& name) const;
    int uniform(const std::string& name) const;
    void bind() const;
    // Whether the program linked: one that did not can only draw nothing.
    bool linked() const { return m_linked; }

    unsigned program;

private:
    bool m_linked = false;
    unsigned long long m_generation;
};

} // namespace com::vantrel::graphics::shaders
