/*
 * Compiles a vertex and a fragment source, links them into a program object and looks up its
 * uniforms. build() is the only way to get an instance, so a caller's program has linked, and it
 * deletes the GL program when destroyed. A GL context must be current for building, lookups and
 * destruction.
 */
#include "engine/render/ShaderProgram.h"

#include <epoxy/gl.h>

#include <vector>

namespace engine {

namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The GL length counts the closing zero and is 0 when there is no log; one zero byte is kept
    // so that the result is then an empty string.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.data();
}

GLuint compile(GLenum stage, const std::string& source, bool es, std::string& error) {
    const std::string header = es ? "#version 300 es\n" : "#version 330 core\n";
    // GLSL accepts the #version line only ahead of all other code, so it is joined on in front.
    const std::string full = header + source;
    const char* text = full.c_str();
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = infoLog(shader, false);
        glDeleteShader(shader);
        // 0 is never the name of a shader in GL, so build() can test it as failure.
        return 0;
    }
    return shader;
}

}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::build(const std::string& name, const std::string& vertexSource,
                                                    const std::string& fragmentSource, bool es, std::string& error) {
    std::string log;
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, es, log);
    if (!vs) {
        error = "shader '" + name + "': vertex stage: " + log;
        return nullptr;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, es, log);
    if (!fs) {
        glDeleteShader(vs);
        error = "shader '" + name + "': fragment stage: " + log;
        return nullptr;
    }
    // Owned from here on, so the early return on a link error also deletes the GL program.
    std::unique_ptr<ShaderProgram> program(new ShaderProgram());
    program->id_ = glCreateProgram();
    glAttachShader(program->id_, vs);
    glAttachShader(program->id_, fs);
    glLinkProgram(program->id_);
    // Attached shaders are only marked for deletion; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program->id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "shader '" + name + "': link: " + infoLog(program->id_, true);
        return nullptr;
    }
    return program;
}

ShaderProgram::~ShaderProgram() {
    if (id_) glDeleteProgram(id_);
}

int ShaderProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    int location = glGetUniformLocation(id_, name);
    // A -1 is stored as well, so a missing name asks GL only once.
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace engine
