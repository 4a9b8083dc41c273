/*
 * Compiles, links and drives one GL program. build() compiles both stages and links them, leaving
 * the first failure's log in error_; after that use() binds the program and the set() overloads
 * write uniforms to whichever program is bound, so use() has to come before them. location()
 * remembers uniform locations by name to save asking the driver again.
 */
#include "engine/render/ShaderProgram.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {

GLuint compile(GLenum type, const char* src, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (id_) glDeleteProgram(id_);
}

bool ShaderProgram::build(const char* vs, const char* fs) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, error_);
    if (!v) return false;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, error_);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, v);
    glAttachShader(id_, f);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here; GL frees them together with the program,
    // so the destructor has just id_ to release.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        error_ = std::string("link: ") + log;
        glDeleteProgram(id_);
        // Back to zero, so the destructor does not delete the program again.
        id_ = 0;
        return false;
    }
    return true;
}

void ShaderProgram::use() const { glUseProgram(id_); }

int ShaderProgram::location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const int loc = glGetUniformLocation(id_, name);
    // A missing uniform is cached too, as -1, which the glUniform calls silently ignore.
    locations_[name] = loc;
    return loc;
}

void ShaderProgram::set(const char* n, int v) { glUniform1i(location(n), v); }
void ShaderProgram::set(const char* n, float v) { glUniform1f(location(n), v); }
void ShaderProgram::set(const char* n, const Vec2& v) { glUniform2fv(location(n), 1, glm::value_ptr(v)); }
void ShaderProgram::set(const char* n, const Vec3& v) { glUniform3fv(location(n), 1, glm::value_ptr(v)); }
void ShaderProgram::set(const char* n, const Vec4& v) { glUniform4fv(location(n), 1, glm::value_ptr(v)); }
// No transpose: glm already stores matrices column by column, as GL expects.
void ShaderProgram::set(const char* n, const Mat4& v) { glUniformMatrix4fv(location(n), 1, GL_FALSE, glm::value_ptr(v)); }

}  // namespace engine
