/*
 * Puts desktop GL calls into the form ES accepts, then hands them to the real functions. The
 * header's macros would turn those inner calls back into the wrappers and recurse without end,
 * hence the two #undefs.
 */
#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <vector>

#undef glShaderSource
#undef glTexImage2D

namespace engine::web {

namespace {

constexpr std::string_view kDesktopVersion = "#version 330 core";
constexpr std::string_view kEsHeader =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n";

std::string toEs(std::string source) {
    const size_t at = source.find(kDesktopVersion);
    if (at == std::string::npos) return source;
    size_t end = at + kDesktopVersion.size();
    // kEsHeader ends in its own newline, so the old one goes too.
    if (end < source.size() && source[end] == '\n') ++end;
    source.replace(at, end - at, kEsHeader);
    return source;
}

}  // namespace

void shaderSource(GLuint shader, GLsizei count, const GLchar* const* sources, const GLint* lengths) {
    std::string joined;
    // Pieces are joined before the search, so a version line split between two is still found; a
    // negative length marks a null-terminated piece.
    for (GLsizei i = 0; i < count; ++i)
        joined.append(sources[i], lengths && lengths[i] >= 0 ? size_t(lengths[i]) : std::string_view(sources[i]).size());
    const std::string es = toEs(std::move(joined));
    const GLchar* text = es.c_str();
    ::glShaderSource(shader, 1, &text, nullptr);
}

void drawBuffer(GLenum buffer) { glDrawBuffers(1, &buffer); }

void texImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                GLenum format, GLenum type, const void* pixels) {
    if (internalFormat == GL_DEPTH_COMPONENT24) type = GL_UNSIGNED_INT;
    ::glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}

}  // namespace engine::web
