#pragma once
// The web build's stand-in for libepoxy: the engine's GL code is written for OpenGL 3.3
// core, and WebGL 2 is OpenGL ES 3.0. This header is first on the web build's include
// path, so the shared renderer compiles unchanged; the few calls that differ are routed
// to the translations in GlWeb.cpp.
#include <GLES3/gl3.h>

namespace engine::web {
// GLSL 3.30 core sources become GLSL ES 3.00 with default precisions.
void shaderSource(GLuint shader, GLsizei count, const GLchar* const* sources, const GLint* lengths);
// ES takes only a list of draw buffers.
void drawBuffer(GLenum buffer);
// ES wants an exact type for depth textures; desktop GL converts.
void texImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                GLenum format, GLenum type, const void* pixels);
}  // namespace engine::web

#define glShaderSource engine::web::shaderSource
#define glDrawBuffer engine::web::drawBuffer
#define glTexImage2D engine::web::texImage2D
