#pragma once
// A linked GL program from vertex and fragment source; uniforms by name, cached.
#include <map>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // False with error() holding the compiler's log.
    bool build(const char* vertexSource, const char* fragmentSource);
    const std::string& error() const { return error_; }
    void use() const;
    unsigned id() const { return id_; }

    void set(const char* name, int v);
    void set(const char* name, float v);
    void set(const char* name, const Vec2& v);
    void set(const char* name, const Vec3& v);
    void set(const char* name, const Vec4& v);
    void set(const char* name, const Mat4& v);

private:
    int location(const char* name);

    unsigned id_ = 0;
    std::string error_;
    std::map<std::string, int> locations_;
};

}  // namespace engine
