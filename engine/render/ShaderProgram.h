#pragma once

#include <string>

namespace engine {

// A linked GLSL program. Sources are written once for both GLSL 3.30 core and GLSL ES 3.00: the
// version line (and ES's default precision) is put in front here.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // false and the compiler's message in error when it doesn't build.
    // vertexPrelude (declarations and functions several vertex shaders share, or "") goes before
    // vertexSource.
    bool Build(const char* vertexPrelude, const char* vertexSource, const char* fragmentSource, bool embedded,
               std::string& error);
    void Use() const;
    int Uniform(const char* name) const;
    unsigned id() const { return program_; }

private:
    unsigned program_ = 0;
};

}  // namespace engine
