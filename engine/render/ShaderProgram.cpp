/*
 * Compiles a vertex and a fragment shader, links them and keeps the program's handle until
 * destruction. The GL calls need a current context, the destructor's included once a program
 * exists. Build has to succeed before Use or Uniform is of use.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/render/GL.h"

namespace engine {
namespace {

GLuint Compile(GLenum kind, const char* prelude, const char* source, bool embedded, std::string& error) {
    // GLSL wants the version line before any other code, so the header is the first part.
    const char* header =
        embedded ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n" : "#version 330 core\n";
    const char* parts[3] = {header, prelude, source};
    GLuint shader = gl::CreateShader(kind);
    // Null lengths tell GL that each part ends at its terminating zero.
    gl::ShaderSource(shader, 3, parts, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
        gl::DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) gl::DeleteProgram(program_);
}

bool ShaderProgram::Build(const char* vertexPrelude, const char* vertexSource, const char* fragmentSource,
                          bool embedded, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexPrelude, vertexSource, embedded, error);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, "", fragmentSource, embedded, error);
    if (!fs) {
        // The vertex shader did compile, so it has to be released here.
        gl::DeleteShader(vs);
        return false;
    }
    program_ = gl::CreateProgram();
    gl::AttachShader(program_, vs);
    gl::AttachShader(program_, fs);
    gl::LinkProgram(program_);
    // Attached shaders are only marked for deletion; GL frees them when the program goes.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        // The unlinked program stays in program_, and the destructor deletes it.
        return false;
    }
    return true;
}

void ShaderProgram::Use() const { gl::UseProgram(program_); }

// GL gives -1 for a name that is not an active uniform, including one the compiler dropped as
// unused.
int ShaderProgram::Uniform(const char* name) const { return gl::GetUniformLocation(program_, name); }

}  // namespace engine
