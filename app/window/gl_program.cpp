/*
 * Turns two shader bodies into a linked program. Each body gets its dialect's opening lines and is
 * compiled on its own, then both are linked under the id that the object holds until it is
 * destroyed. When a compile or the link fails, the shaders and program made so far are deleted and
 * the driver's log goes out in the exception.
 */
#include "app/window/gl_program.h"

#include <stdexcept>
#include <vector>

namespace commando::window {

namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing zero. With no log it is 0, and the single zeroed char
    // still gives a valid empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, text.data())
            : glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

GLuint compile(GLenum kind, const std::string& text) {
    GLuint shader = glCreateShader(kind);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::string message = infoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error("shader does not compile: " + message);
    }
    return shader;
}

}  // namespace

std::string shaderText(const char* source, ShaderDialect dialect) {
    if (dialect == ShaderDialect::Desktop) return std::string("#version 330 core\n") + source;
    // GLSL ES gives fragment shaders no default precision for float or sampler2DShadow, so a body
    // using them would not compile without these lines.
    return std::string("#version 300 es\nprecision highp float;\nprecision highp int;\n"
                       "precision highp sampler2D;\nprecision highp sampler2DShadow;\n") + source;
}

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource, ShaderDialect dialect) {
    GLuint vertex = compile(GL_VERTEX_SHADER, shaderText(vertexSource, dialect));
    GLuint fragment = 0;
    try {
        fragment = compile(GL_FRAGMENT_SHADER, shaderText(fragmentSource, dialect));
    } catch (...) {
        // A constructor that throws never reaches its destructor, so the vertex shader has to be
        // freed here.
        glDeleteShader(vertex);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vertex);
    glAttachShader(id_, fragment);
    glLinkProgram(id_);
    // An attached shader is only marked for deletion and goes when the program does.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string message = infoLog(id_, true);
        glDeleteProgram(id_);
        throw std::runtime_error("shaders do not link: " + message);
    }
}

GlProgram::~GlProgram() { glDeleteProgram(id_); }

}  // namespace commando::window
