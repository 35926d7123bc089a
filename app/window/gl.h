#pragma once

// OpenGL 3.3 core entry points, taken straight from the system's libGL (Mesa exports them all).
#ifdef __EMSCRIPTEN__
// In the browser: WebGL2, whose calls are OpenGL ES 3.0's.
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif
