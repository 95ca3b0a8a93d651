/*
 * Turns stage sources into one GL program and answers lookups by name on it. The constructor
 * compiles and attaches the stages in order, links them and stores the outcome in m_linked, which
 * attribute() and uniform() consult before asking GL. The context generation noted at construction
 * decides in the destructor whether the program name may still be deleted. Building, binding and
 * deleting issue GL calls, so the context must be current.
 */
#include "com/vantrel/graphics/shaders/Shader.h"

#include "platform/gl/Context3D.h"
#include "platform/gl/Program.h"
#include "runtime/Trace.h"

#include <GLES2/gl2.h>

namespace com::vantrel::graphics::shaders {

Shader::Shader(const std::vector<ShaderSource>& sources)
    : program(glCreateProgram()), m_generation(platform::gl::Context3D::generation()) {
    for (const ShaderSource& source : sources) {
        const unsigned stage = compile(source.src, source.fragment ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER);
        // Returning here leaves m_linked false, so later lookups give -1, while the program name
        // stays for the destructor to delete.
        if (stage == 0) {
            return;
        }
        glAttachShader(program, stage);
        // Once attached, the stage is only marked for deletion; GL frees it when the program is
        // deleted.
        glDeleteShader(stage);
    }
    // The quad's corners always come in at location 0.
    glBindAttribLocation(program, 0, "aVertex");
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    m_linked = linked != GL_FALSE;
    if (linked == GL_FALSE) {
        GLint validated = GL_FALSE;
        glGetProgramiv(program, GL_VALIDATE_STATUS, &validated);
        runtime::trace(platform::gl::Program::programLog(program));
        runtime::trace(std::string("VALIDATE_STATUS: ") + (validated ? "true" : "false"));
        runtime::trace("ERROR: " + std::to_string(glGetError()));
    }
}

Shader::~Shader() {
    // Names of a context that is gone are not ours to free.
    if (program != 0 && m_generation == platform::gl::Context3D::generation()) {
        glDeleteProgram(program);
    }
}

unsigned Shader::compile(const std::string& source, unsigned type) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    // With an explicit length GL does not look for a terminating null in the source.
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_FALSE) {
        runtime::trace(platform::gl::Program::shaderLog(shader));
        runtime::trace("From source:\n" + source);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

int Shader::attribute(const std::string& name) const {
    // Asking an unlinked program is a GL error; it has no names.
    if (!m_linked) {
        return -1;
    }
    return glGetAttribLocation(program, name.c_str());
}

int Shader::uniform(const std::string& name) const {
    if (!m_linked) {
        return -1;
    }
    return glGetUniformLocation(program, name.c_str());
}

void Shader::bind() const {
    glUseProgram(program);
}

} // namespace com::vantrel::graphics::shaders
