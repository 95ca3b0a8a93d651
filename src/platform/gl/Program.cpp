/*
 * Compiles two GLSL stages, links them into a program and owns the resulting GL name. The
 * constructor either finishes with a linked program or frees what it made and throws with the
 * driver's log. Ownership moves between objects by zeroing the source's name, and release frees a
 * name only while the context generation it was made under still holds. Attribute locations are
 * fixed before the link, so attribute and uniform lookups are made on the linked result.
 */
#include "platform/gl/Program.h"

#include "platform/gl/Context3D.h"
#include "platform/gl/ShaderError.h"

#include <GLES2/gl2.h>
#include <algorithm>

namespace platform::gl {

std::string Program::shaderLog(unsigned shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating zero and is 0 when there is no log; at least
    // one byte keeps the buffer usable. The written count leaves the zero out, so resizing to it
    // trims the text exactly.
    std::string log(std::size_t(std::max(length, 1)), '\0');
    GLsizei written = 0;
    glGetShaderInfoLog(shader, GLsizei(log.size()), &written, log.data());
    log.resize(std::size_t(std::max(written, 0)));
    return log;
}

std::string Program::programLog(unsigned program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(std::size_t(std::max(length, 1)), '\0');
    GLsizei written = 0;
    glGetProgramInfoLog(program, GLsizei(log.size()), &written, log.data());
    log.resize(std::size_t(std::max(written, 0)));
    return log;
}

unsigned Program::compileShader(std::string_view source, unsigned type) {
    const char* stage = type == GL_FRAGMENT_SHADER ? "fragment" : "vertex";
    GLuint shader = glCreateShader(type);
    if (shader == 0) {
        throw ShaderError(std::string("gl: cannot create a ") + stage + " shader", "");
    }
    const GLchar* text = source.data();
    // A string_view need not end in a zero, so the length is passed explicitly.
    GLint length = GLint(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        // The log belongs to the shader object and has to be read before the delete.
        std::string log = shaderLog(shader);
        glDeleteShader(shader);
        throw ShaderError(std::string("gl: ") + stage + " shader does not compile: " + log, log);
    }
    return shader;
}

Program::Program(std::string_view vertexSource, std::string_view fragmentSource,
                 const AttributeBindings& attributes) {
    GLuint vertex = compileShader(vertexSource, GL_VERTEX_SHADER);
    GLuint fragment = 0;
    try {
        fragment = compileShader(fragmentSource, GL_FRAGMENT_SHADER);
    } catch (...) {
        // The vertex stage is not yet attached to anything, so nobody else would free it.
        glDeleteShader(vertex);
        throw;
    }
    m_program = glCreateProgram();
    // Stored before release can run on a failed link, as release compares it.
    m_generation = Context3D::generation();
    glAttachShader(m_program, vertex);
    glAttachShader(m_program, fragment);
    // Stages live as long as the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    bool vertexBound = false;
    for (const auto& [name, location] : attributes) {
        // A binding takes effect at the next link, so these calls must precede glLinkProgram.
        glBindAttribLocation(m_program, location, name.c_str());
        vertexBound = vertexBound || name == "aVertex";
    }
    if (!vertexBound) {
        glBindAttribLocation(m_program, 0, "aVertex");
    }
    glLinkProgram(m_program);
    GLint status = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        std::string log = programLog(m_program);
        // The destructor does not run for an object whose constructor throws, so the program is
        // freed here, after its log has been read.
        release();
        throw ShaderError("gl: program does not link: " + log, log);
    }
}

Program::~Program() {
    release();
}

Program::Program(Program&& other) noexcept
    : m_program(std::exchange(other.m_program, 0)), m_generation(other.m_generation) {}

Program& Program::operator=(Program&& other) noexcept {
    if (this != &other) {
        // Frees the program held so far before taking over the other one.
        release();
        m_program = std::exchange(other.m_program, 0);
        m_generation = other.m_generation;
    }
    return *this;
}

void Program::release() {
    // After a context change the same number may name a different program in the new context, so a
    // stale name is forgotten without a GL call.
    if (m_program != 0 && m_generation == Context3D::generation()) {
        glDeleteProgram(m_program);
    }
    m_program = 0;
}

int Program::attribute(const std::string& name) const {
    return glGetAttribLocation(m_program, name.c_str());
}

int Program::uniform(const std::string& name) const {
    return glGetUniformLocation(m_program, name.c_str());
}

void Program::bind() const {
    glUseProgram(m_program);
}

} // namespace platform::gl
