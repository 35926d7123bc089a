#pragma once

#include <string>

#include "app/window/gl.h"

namespace commando::window {

// The dialects one shader source is written for: OpenGL 3.3 core on the desktop, GLSL ES 3.0 for
// WebGL2. A source starts without its #version line; shaderText() puts the dialect's lines before
// it. Sources keep to what both share (no default precision is assumed, no desktop-only calls).
enum class ShaderDialect { Desktop, Es };

#ifdef __EMSCRIPTEN__
inline constexpr ShaderDialect buildDialect = ShaderDialect::Es;
#else
inline constexpr ShaderDialect buildDialect = ShaderDialect::Desktop;
#endif

// The text a driver of that dialect compiles: the version line, the precisions GLSL ES asks for,
// then the source.
std::string shaderText(const char* source, ShaderDialect dialect);

// A program's two sources, named, as a renderer lists them for checking in both dialects.
struct ShaderSources {
    const char* name;
    std::string vertex, fragment;
};

// A linked vertex and fragment shader pair; freed with the object.
class GlProgram {
public:
    // Compiles and links the sources in the build's dialect; a failure throws std::runtime_error
    // with the driver's message.
    GlProgram(const char* vertexSource, const char* fragmentSource, ShaderDialect dialect = buildDialect);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

}  // namespace commando::window
