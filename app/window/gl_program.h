#pragma once

#include <string>

#include "app/window/gl.h"

namespace commando::window {

// A linked vertex and fragment shader pair; freed with the object.
class GlProgram {
public:
    // Compiles and links; a failure throws std::runtime_error with the driver's message.
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

}  // namespace commando::window
